"""The screen grammar shared by the dialogs and screens: dimmed backdrop, panel, title plate,
close button in the panel's top-right corner, buttons along the bottom."""

from theme import DIM, DIM_OPACITY, INK, TITLE_SIZE, WHITE
from ui import close_button, image, panel, text

PANEL_PICTURE = {"large": "ui/panel_large.png", "medium": "ui/panel_medium.png", "small": "ui/panel_small.png"}


def dim(name="dim", opacity=DIM_OPACITY, touch=True):
    """A full-screen dark panel that keeps touches off what lies beneath."""
    return panel(name, (0, 0), (800, 480), bg=DIM, bg_opacity=opacity, touchEnabled=touch)


def dialog(name, size, title, children, close_name=None, centre=(400, 240), picture="ui/panel_large.png"):
    """A panel centred on `centre`; children are placed in the panel's own coordinates (origin at
    its lower-left corner)."""
    w, h = size
    kids = [image("frame", (0, 0), picture, anchor=(0, 0), size=(w, h), scale9=True)]
    if title:
        kids.append(image("titlePlate", (w / 2, h - 4), "ui/title_plate.png"))
        kids.append(text("titleTxt", (w / 2, h - 4), title, size=TITLE_SIZE, color=WHITE))
    if close_name:
        kids.append(close_button(close_name, (w - 18, h - 18)))
    kids += children
    return panel(name, (centre[0] - w / 2, centre[1] - h / 2), (w, h), kids)


def label(name, pos, string, size=20, color=INK, anchor=(0, 0.5)):
    return text(name, pos, string, size=size, color=color, anchor=anchor)
