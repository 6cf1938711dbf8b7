/*
 * Wraps a cairo image surface and its context for drawing, encodes surfaces to PNG bytes in
 * memory, and measures what a paint callback inks by replaying nothing but that callback into a
 * separate recording.
 */
#include "tools/assetgen/Canvas.h"

namespace assetgen {

// surface_ must stay declared before cr_ in the class: members initialise in declaration order,
// and the context is created from the surface.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GRAY);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

std::string Canvas::png() {
    cairo_surface_flush(surface_);
    return encodePng(surface_);
}

Canvas::Bounds Canvas::inkBounds(const std::function<void(cairo_t*)>& paint) {
    cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(rec);
    // Same joins and caps as the constructor sets, so measured strokes extend as far as drawn
    // ones.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    paint(cr);
    cairo_destroy(cr);
    Bounds b;
    cairo_recording_surface_ink_extents(rec, &b.x, &b.y, &b.w, &b.h);
    cairo_surface_destroy(rec);
    return b;
}

namespace {
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}
} // namespace

std::string encodePng(cairo_surface_t* surface) {
    std::string out;
    cairo_surface_write_to_png_stream(surface, appendBytes, &out);
    return out;
}

} // namespace assetgen
