"""The look shared by every screen: colours, caption sizes and the screen grammar's measures.

Change a value here and rerun the generator to retune every layout at once.
"""

# Text colours (r, g, b).
INK = (66, 40, 22)          # dark brown: texts on the light panels
WHITE = (255, 255, 255)
GOLD = (255, 214, 80)       # gold figures
DEEP_GOLD = (190, 110, 20)  # gold figures on the light panels
GREEN = (96, 220, 96)       # gains
RED = (236, 80, 64)         # losses, warnings
PALE = (255, 244, 220)      # texts on dark bars

FONT_SIZE = 20              # ordinary captions
TITLE_SIZE = 28             # panel titles
SMALL_SIZE = 16             # notes and hints

# Screen grammar of the 800 x 480 design area.
W, H = 800, 480
TOPBAR_H = 70               # the title bar across the top
CLOSE_MARGIN = 34           # centre of the close button from the top-right corner
BOTTOM_Y = 48               # centre line of the bottom buttons
DIM = (0, 0, 0)             # colour of the dimming panels
DIM_OPACITY = 150
