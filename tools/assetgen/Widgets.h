#pragma once

#include "tools/assetgen/Color.h"

#include <cairo.h>
#include <string>

// The game's recurring interface shapes, shared by the screens' pictures.
namespace assetgen::widgets {

// A cream panel in a wooden frame with rounded corners.
void panel(cairo_t* cr, double w, double h, double radius = 18);
// A translucent dark panel for tooltips and overlays.
void darkPanel(cairo_t* cr, double w, double h, double radius = 12);
// A glossy rounded button in `base` colour with an optional caption; pressed looks sunk.
void button(cairo_t* cr, double w, double h, const Color& base, const std::string& caption,
            bool pressed = false);
// A round button with a glossy face.
void roundButton(cairo_t* cr, double size, const Color& base);
// A named icon drawn into a box of the given size at (0, 0).
void icon(cairo_t* cr, const std::string& name, double size);
// A ribbon banner with a caption.
void ribbon(cairo_t* cr, double w, double h, const Color& base, const std::string& caption);
// A speech bubble with a caption, tail at the lower left.
// A speech bubble whose tail points down from its lower left corner, or its lower right one.
void bubble(cairo_t* cr, double w, double h, const std::string& caption, bool tailRight = false);

} // namespace assetgen::widgets
