/*
 * Builds Cairo paths and paints them. The shape helpers only append to the current path; the fill
 * and stroke helpers then consume it, unless asked to preserve it for a further pass, so a shape
 * comes before its paint. Text goes its own way: it measures the string, places it by its ink and
 * paints shadow, outline and fill from glyph paths. Measuring and drawing both go through the same
 * font selection, which keeps widths and glyphs in agreement.
 */
#include "tools/assetgen/Draw.h"

#include "tools/assetgen/Font.h"

#include <cmath>

namespace assetgen::draw {

void setColor(cairo_t* cr, const Color& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side so the corner arcs cannot overlap: w 60, h 20 and
    // r 16 give r 10, a pill.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A non-positive radius adds nothing to the path; a zero scale would also put the context into
    // an error state.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // The path survives the restore while the scale does not, so a later stroke has an even width
    // all round.
    cairo_restore(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double r1, double r2, int n, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * n; ++i) {
        // Outer and inner vertices alternate at half the point spacing: n = 5 steps by 36 degrees,
        // starting at -90, which is up because y points down.
        double a = -M_PI / 2 + rotation + i * M_PI / n;
        double r = (i % 2 == 0) ? r1 : r2;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void fillStroke(cairo_t* cr, const Color& fill, const Color& outline, double width) {
    setColor(cr, fill);
    if (width > 0) {
        cairo_fill_preserve(cr);
        stroke(cr, outline, width);
    } else {
        cairo_fill(cr);
    }
}

namespace {

// Fills the path with a two-stop gradient `p` from `from` to `to`, then lets the pattern go.
void fillGradient(cairo_t* cr, cairo_pattern_t* p, const Color& from, const Color& to, bool preserve) {
    cairo_pattern_add_color_stop_rgba(p, 0, from.r, from.g, from.b, from.a);
    cairo_pattern_add_color_stop_rgba(p, 1, to.r, to.g, to.b, to.a);
    cairo_set_source(cr, p);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    // The context holds its own reference to the pattern, so this drops only the one from its
    // creation.
    cairo_pattern_destroy(p);
}

} // namespace

void fillVertical(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom, bool preserve) {
    fillGradient(cr, cairo_pattern_create_linear(0, y0, 0, y1), top, bottom, preserve);
}

void fillRadial(cairo_t* cr, double cx, double cy, double r, const Color& inner, const Color& outer,
                bool preserve) {
    fillGradient(cr, cairo_pattern_create_radial(cx, cy, 0, cx, cy, r), inner, outer, preserve);
}

void stroke(cairo_t* cr, const Color& c, double width, bool preserve) {
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    if (preserve)
        cairo_stroke_preserve(cr);
    else
        cairo_stroke(cr);
}

void gloss(cairo_t* cr, double x, double y, double w, double h, double r, double strength) {
    cairo_save(cr);
    roundRect(cr, x + w * 0.08, y + h * 0.06, w * 0.84, h * 0.42, r * 0.8);
    fillVertical(cr, y, y + h * 0.5, Color{1, 1, 1, strength}, Color{1, 1, 1, 0.02});
    cairo_restore(cr);
}

void selectFont(cairo_t* cr, double size) {
    Font& font = Font::getInstance();
    if (font.ok()) cairo_set_font_face(cr, font.face());
    cairo_set_font_size(cr, size);
    cairo_font_options_t* opts = cairo_font_options_create();
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, opts);
    cairo_font_options_destroy(opts);
}

TextMetrics measure(cairo_t* cr, const std::string& text, double size) {
    cairo_save(cr);
    selectFont(cr, size);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    cairo_restore(cr);
    return TextMetrics{te.x_advance, fe.ascent, fe.descent, te.y_bearing, te.height};
}

double fitSize(cairo_t* cr, const std::string& text, double size, double maxWidth) {
    // Steps down by whole units and stops at 6 or just below, so a long text can still be wider
    // than maxWidth; a size of 7 that is too wide returns 6 unmeasured.
    while (size > 6 && measure(cr, text, size).width > maxWidth)
        size -= 1;
    return size;
}

void text(cairo_t* cr, const std::string& str, double x, double y, const TextStyle& style, Align align) {
    if (str.empty()) return;
    TextMetrics m = measure(cr, str, style.size);
    double left = align == Align::Left ? x : align == Align::Right ? x - m.width : x - m.width / 2;
    // Centre the ink of the glyphs on y; for digits and CJK alike this reads as centred.
    double baseline = y - (m.inkTop + m.inkHeight / 2);
    cairo_save(cr);
    selectFont(cr, style.size);
    auto path = [&](double dy) {
        cairo_new_path(cr);
        cairo_move_to(cr, left, baseline + dy);
        cairo_text_path(cr, str.c_str());
    };
    if (style.shadow.a > 0) {
        path(style.shadowDy);
        setColor(cr, style.shadow);
        if (style.outlineWidth > 0) {
            // Half of a centred stroke lies inside the glyph and is covered by the fill, so
            // doubling leaves outlineWidth visible outside.
            cairo_set_line_width(cr, style.outlineWidth * 2);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    path(0);
    if (style.outlineWidth > 0) {
        setColor(cr, style.outline);
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, style.fill);
    if (style.bold) {
        // Widens the glyph in the fill colour over the outline: size 20 gives 0.9, while size 12
        // would give 0.54 and is raised to 0.6.
        cairo_set_line_width(cr, std::max(0.6, style.size * 0.045));
        cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace assetgen::draw
