#pragma once

#include "tools/assetgen/Color.h"

#include <cairo.h>
#include <string>

// Drawing helpers shared by every picture: paths, fills with outlines, gradients and captions.
namespace assetgen::draw {

void setColor(cairo_t* cr, const Color& c);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void circle(cairo_t* cr, double cx, double cy, double r);
// Star with n points, outer radius r1 and inner radius r2, first point straight up.
void star(cairo_t* cr, double cx, double cy, double r1, double r2, int n = 5, double rotation = 0);
// Fills the current path with `fill`, then strokes it with `outline` (width 0: no stroke).
void fillStroke(cairo_t* cr, const Color& fill, const Color& outline, double width);
// Fills the current path with a vertical gradient from `top` at y0 to `bottom` at y1.
void fillVertical(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom,
                  bool preserve = false);
void fillRadial(cairo_t* cr, double cx, double cy, double r, const Color& inner, const Color& outer,
                bool preserve = false);
void stroke(cairo_t* cr, const Color& c, double width, bool preserve = false);
// A soft glossy highlight over the upper part of a rounded shape.
void gloss(cairo_t* cr, double x, double y, double w, double h, double r, double strength = 0.35);

enum class Align { Left, Center, Right };

struct TextStyle {
    double size = 20;
    Color fill = Color::hex(0xffffff);
    Color outline = Color::hex(0x2b2118);
    double outlineWidth = 0; // 0: no outline
    bool bold = false;       // thickens the glyphs with a stroke of the fill colour
    Color shadow = Color::hex(0x000000, 0);
    double shadowDy = 2;
};

// Width of a text at a size, and the font's ascent and descent at that size.
struct TextMetrics {
    double width = 0, ascent = 0, descent = 0, inkTop = 0, inkHeight = 0;
};
TextMetrics measure(cairo_t* cr, const std::string& text, double size);
// Draws a text whose box is centred vertically on y (by the glyphs' ink), aligned on x.
void text(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style,
          Align align = Align::Center);
// The largest size up to style.size at which the text fits maxWidth.
double fitSize(cairo_t* cr, const std::string& text, double size, double maxWidth);
// Text path only (the current font and size must be set by text()); used for glyph atlases.
void selectFont(cairo_t* cr, double size);

} // namespace assetgen::draw
