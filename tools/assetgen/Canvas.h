#pragma once

#include <cairo.h>
#include <functional>
#include <string>

namespace assetgen {

// One picture being drawn: an ARGB image surface with its cairo context, encoded to PNG bytes.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::string png();

    // Draws with `paint` into an unbounded recording and reports the inked rectangle, so parts
    // can be cut out tightly around whatever they contain.
    struct Bounds {
        double x = 0, y = 0, w = 0, h = 0;
    };
    static Bounds inkBounds(const std::function<void(cairo_t*)>& paint);

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// PNG bytes of a cairo surface (cairo writes no time stamp, so equal pixels give equal bytes).
std::string encodePng(cairo_surface_t* surface);

} // namespace assetgen
