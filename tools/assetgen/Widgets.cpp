/*
 * Draws the interface's panels, buttons, banners and icons into the caller's cairo context, in a
 * box whose top-left corner is (0, 0). Shapes are built in layers, back to front: shadow or
 * backing, gradient fill, outline, then highlight or caption, so the order of the calls decides
 * what stays visible. The path helpers add to cairo's current path, which lets several pieces
 * share one fill or outline; a plain fill or stroke then uses the path up, while a fill that
 * passes true keeps it for the outline that follows. No state is held here between calls, but the
 * context carries colour, dash, clip and transform from step to step, so changes to the last three
 * are undone before an icon ends.
 */
#include "tools/assetgen/Widgets.h"

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Palette.h"

#include <cmath>

namespace assetgen::widgets {

using namespace draw;
namespace pal = palette;

// The shadow and the wooden frame have the same size, with the shadow 2 units lower, so only a
// thin strip of it shows below the frame. The frame must come second to cover the rest.
void panel(cairo_t* cr, double w, double h, double radius) {
    roundRect(cr, 2, 4, w - 4, h - 6, radius);
    setColor(cr, Color{0, 0, 0, 0.25});
    cairo_fill(cr);
    roundRect(cr, 2, 2, w - 4, h - 6, radius);
    fillVertical(cr, 0, h, pal::kWoodLight, pal::kWood, true);
    stroke(cr, pal::kOutline, 3);
    // The inset is 8% of the shorter side, capped at 12. A 100 by 60 panel gets 4.8, and the cap
    // takes over once the shorter side reaches 150.
    double m = std::min(12.0, std::min(w, h) * 0.08);
    // The extra 2 taken off the height makes up for the frame ending at h - 4, so the wood is m -
    // 2 wide on all four sides, or 10 at the full inset. The corner radius shrinks with the inset,
    // from 18 to 10.8 at m = 12, but never below 4.
    roundRect(cr, m, m, w - 2 * m, h - 2 * m - 2, std::max(4.0, radius - m * 0.6));
    fillVertical(cr, m, h - m, pal::kCream, pal::kCreamDark, true);
    stroke(cr, pal::kWoodDark, 2);
    // bamboo-knot studs in the corners
    for (auto [x, y] : {std::pair{m * 0.5 + 2, m * 0.5 + 2},
                        {w - m * 0.5 - 2, m * 0.5 + 2},
                        {m * 0.5 + 2, h - m * 0.5 - 4},
                        {w - m * 0.5 - 2, h - m * 0.5 - 4}}) {
        // Each stud is centred m / 2 in from the frame's edges; the lower pair uses 4 instead of 2
        // because the frame stops higher at the bottom. The radius floor of 2.5 keeps studs
        // visible on small panels, and the full inset gives 3.36.
        circle(cr, x, y, std::max(2.5, m * 0.28));
        fillStroke(cr, pal::kBambooLight, pal::kOutline, 1.2);
    }
}

void darkPanel(cairo_t* cr, double w, double h, double radius) {
    roundRect(cr, 1.5, 1.5, w - 3, h - 3, radius);
    setColor(cr, Color::hex(0x1e1a14, 0.82));
    // Preserving the path lets the border reuse the same rectangle; a plain cairo_fill would clear
    // it and leave the stroke nothing to draw.
    cairo_fill_preserve(cr);
    stroke(cr, pal::kWoodLight, 2);
}

// A dark slab stays fixed while the face above it moves down by dy. The slab ends at h - 2 and the
// face at h - 7 + dy, so 5 units of slab show below a raised button and 2 below a pressed one. The
// face, its gradient and the caption must all shift by the same dy to stay together.
void button(cairo_t* cr, double w, double h, const Color& base, const std::string& caption, bool pressed) {
    double r = h * 0.32, dy = pressed ? 3 : 0;
    roundRect(cr, 2, 5, w - 4, h - 7, r);
    fillStroke(cr, base.darker(0.45), pal::kOutline, 2.5);
    roundRect(cr, 2, 2 + dy, w - 4, h - 9, r);
    fillVertical(cr, 2 + dy, h - 7 + dy, base.lighter(pressed ? 0.1 : 0.3),
                 base.darker(pressed ? 0.15 : 0.05), true);
    stroke(cr, pal::kOutline, 2.5);
    // The gloss is placed at the raised position without dy, which fits because a pressed button
    // skips it.
    if (!pressed) gloss(cr, 2, 2, w - 4, h - 9, r, 0.4);
    if (!caption.empty()) {
        TextStyle ts;
        ts.size = fitSize(cr, caption, h * 0.46, w - h * 0.5);
        ts.fill = pal::kWhite;
        ts.outline = base.darker(0.55);
        ts.outlineWidth = 2.2;
        ts.bold = true;
        // This is the exact middle of the face. With h = 60 the raised face runs from 2 to 53 and
        // the caption sits at 27.5; pressed, both move down by 3.
        text(cr, caption, w / 2, (h - 7) / 2 + 1 + dy, ts);
    }
}

void roundButton(cairo_t* cr, double size, const Color& base) {
    double c = size / 2;
    // The shadow is shifted down by 2 and its radius is cut by 2, so its lowest point lands
    // exactly on the box edge at 2c.
    circle(cr, c, c + 2, c - 2);
    setColor(cr, Color{0, 0, 0, 0.3});
    cairo_fill(cr);
    circle(cr, c, c, c - 2.5);
    // The gradient's centre lies up and to the left of the button's centre, so the light seems to
    // fall from that side.
    fillRadial(cr, c * 0.8, c * 0.7, c * 1.3, base.lighter(0.35), base.darker(0.2), true);
    stroke(cr, pal::kOutline, 2.5);
    circle(cr, c, c, c - 6);
    stroke(cr, base.lighter(0.5).alpha(0.6), 1.5);
    cairo_save(cr);
    // The highlight spans from 0.28c to 0.96c vertically, which keeps it within the upper half of
    // the face.
    ellipse(cr, c, c * 0.62, c * 0.62, c * 0.34);
    setColor(cr, Color{1, 1, 1, 0.25});
    cairo_fill(cr);
    cairo_restore(cr);
}

// The tails go down first and the band is painted over their inner ends. The tails reach 2.2t in
// from the sides and the band starts at 1.2t, so they overlap by t, and a change to one factor
// needs a look at the other.
void ribbon(cairo_t* cr, double w, double h, const Color& base, const std::string& caption) {
    double t = h * 0.28;
    for (int s : {0, 1}) { // folded tails
        double x0 = s ? w - t * 2.2 : 1, x1 = s ? w - 1 : t * 2.2;
        cairo_move_to(cr, x0, h * 0.25);
        cairo_line_to(cr, x1, h * 0.25);
        cairo_line_to(cr, x1, h - 2);
        cairo_line_to(cr, x0, h - 2);
        cairo_line_to(cr, s ? w - t * 0.9 : t * 0.9, h * 0.62);
        cairo_close_path(cr);
        fillStroke(cr, base.darker(0.3), pal::kOutline, 2);
    }
    roundRect(cr, t * 1.2, 2, w - t * 2.4, h - h * 0.22, 5);
    fillVertical(cr, 2, h * 0.8, base.lighter(0.25), base.darker(0.1), true);
    stroke(cr, pal::kOutline, 2.2);
    TextStyle ts;
    // The band is w - 2.4t wide, so a caption limited to w - 3.4t keeps at least t / 2 free on
    // each side.
    ts.size = fitSize(cr, caption, h * 0.46, w - t * 3.4);
    ts.fill = pal::kCream;
    ts.outline = base.darker(0.6);
    ts.outlineWidth = 2;
    ts.bold = true;
    text(cr, caption, w / 2, h * 0.39 + 1, ts);
}

// The body and tail are filled together, then outlined separately, and finally the border line
// between them is painted over so they read as one shape. The 16 units taken from the height make
// room for the tail, whose tip is at h - 2.
void bubble(cairo_t* cr, double w, double h, const std::string& caption, bool tailRight) {
    double bh = h - 16;
    // The tail: 30 wide, 18 to 48 in from the side it points down from.
    const double t0 = tailRight ? w - 48 : 28, tip = tailRight ? w - 18 : 18, t1 = tailRight ? w - 28 : 48;
    // In both variants t0 is the left end of the tail's root and t1 the right end, so the small
    // insets below work unchanged. For w = 200 the root runs from 28 to 48 with the tip at 18, or
    // from 152 to 172 with the tip at 182.
    roundRect(cr, 2, 2, w - 4, bh, 14);
    cairo_move_to(cr, t0, bh);
    cairo_line_to(cr, tip, h - 2);
    cairo_line_to(cr, t1, bh);
    setColor(cr, pal::kCream);
    cairo_fill(cr);
    roundRect(cr, 2, 2, w - 4, bh, 14);
    stroke(cr, pal::kWoodDark, 3);
    cairo_move_to(cr, t0 + 1, bh + 1.5);
    cairo_line_to(cr, tip, h - 2);
    cairo_line_to(cr, t1 - 1, bh + 1.5);
    stroke(cr, pal::kWoodDark, 3);
    // This cream line hides the stretch of the body's lower border that crosses the tail's root.
    // It has to come after both outlines, and it stops 2 units short of each end so the tail's own
    // edges are not cut away.
    cairo_move_to(cr, t0 + 2, bh - 1);
    cairo_line_to(cr, t1 - 2, bh - 1);
    stroke(cr, pal::kCream, 3);
    TextStyle ts;
    ts.size = fitSize(cr, caption, 22, w - 28);
    ts.fill = pal::kInk;
    ts.bold = true;
    text(cr, caption, w / 2, bh / 2 + 2, ts);
}

namespace {

// Centred on (x, y) with radius r, and slightly flattened to 0.92r in height. The line widths have
// lower limits, so the outline stays at 1.2 for coins with r below about 8.6. The square in the
// middle is painted in dark gold, not cut out, so whatever lies behind does not show through.
void coin(cairo_t* cr, double x, double y, double r) {
    ellipse(cr, x, y, r, r * 0.92);
    fillRadial(cr, x - r * 0.3, y - r * 0.3, r * 1.4, Color::hex(0xfff3a0), pal::kGoldDark, true);
    stroke(cr, pal::kOutline, std::max(1.2, r * 0.14));
    ellipse(cr, x, y, r * 0.62, r * 0.56);
    stroke(cr, pal::kGoldDark, std::max(1.0, r * 0.1));
    roundRect(cr, x - r * 0.16, y - r * 0.16, r * 0.32, r * 0.32, r * 0.05);
    setColor(cr, pal::kGoldDark);
    cairo_fill(cr);
}

void bottle(cairo_t* cr, double x, double y, double s) {
    // s = height; a round red potion with a cork
    double r = s * 0.3;
    roundRect(cr, x - s * 0.1, y - s * 0.46, s * 0.2, s * 0.22, s * 0.04);
    fillStroke(cr, Color::hex(0xf3eee2), pal::kOutline, std::max(1.2, s * 0.035));
    roundRect(cr, x - s * 0.09, y - s * 0.52, s * 0.18, s * 0.09, s * 0.03);
    fillStroke(cr, pal::kWood, pal::kOutline, std::max(1.2, s * 0.03));
    circle(cr, x, y + s * 0.1, r);
    fillStroke(cr, Color::hex(0xf3eee2), pal::kOutline, std::max(1.2, s * 0.035));
    // The liquid is a plain rectangle clipped to a circle slightly smaller than the glass, which
    // gives it a flat surface at y + 0.02s and a rim of glass around it. The save and restore
    // confine the clip; without them everything drawn later would be cut to this circle.
    cairo_save(cr);
    circle(cr, x, y + s * 0.1, r - s * 0.035);
    cairo_clip(cr);
    cairo_rectangle(cr, x - r, y + s * 0.02, 2 * r, 2 * r);
    fillVertical(cr, y, y + s * 0.42, Color::hex(0xff6a5a), Color::hex(0xb81e2a));
    cairo_restore(cr);
    // cairo_restore does not bring back an earlier path, so the liquid's rectangle must already be
    // used up by its fill here, or it would be painted white along with this highlight.
    ellipse(cr, x - r * 0.35, y + s * 0.0, r * 0.18, r * 0.28);
    setColor(cr, Color{1, 1, 1, 0.7});
    cairo_fill(cr);
}

// The same line is stroked twice, dark at 0.2s and then green at 0.11s, leaving a dark edge of
// 0.045s on each side. The points are repeated because the first stroke consumes the path, so both
// copies must be changed together.
void check(cairo_t* cr, double s) {
    cairo_move_to(cr, s * 0.18, s * 0.52);
    cairo_line_to(cr, s * 0.42, s * 0.76);
    cairo_line_to(cr, s * 0.84, s * 0.24);
    stroke(cr, pal::kOutline, s * 0.2);
    cairo_move_to(cr, s * 0.18, s * 0.52);
    cairo_line_to(cr, s * 0.42, s * 0.76);
    cairo_line_to(cr, s * 0.84, s * 0.24);
    stroke(cr, pal::kHpGreen, s * 0.11);
}

void speaker(cairo_t* cr, double s, bool on) {
    cairo_move_to(cr, s * 0.18, s * 0.4);
    cairo_line_to(cr, s * 0.32, s * 0.4);
    cairo_line_to(cr, s * 0.5, s * 0.22);
    cairo_line_to(cr, s * 0.5, s * 0.78);
    cairo_line_to(cr, s * 0.32, s * 0.6);
    cairo_line_to(cr, s * 0.18, s * 0.6);
    cairo_close_path(cr);
    fillStroke(cr, pal::kCream, pal::kOutline, s * 0.05);
    if (on) {
        for (int i = 0; i < 2; ++i) {
            // cairo_arc draws a line from the current point to the start of the arc if there is
            // one, so the path is cleared first. The two waves have radii 0.14s and 0.26s and open
            // to the right, 0.8 radians either side of horizontal.
            cairo_new_path(cr);
            cairo_arc(cr, s * 0.5, s * 0.5, s * (0.14 + i * 0.12), -0.8, 0.8);
            stroke(cr, pal::kCream, s * 0.06);
        }
    } else {
        cairo_move_to(cr, s * 0.6, s * 0.36);
        cairo_line_to(cr, s * 0.84, s * 0.64);
        cairo_move_to(cr, s * 0.84, s * 0.36);
        cairo_line_to(cr, s * 0.6, s * 0.64);
        stroke(cr, pal::kRed, s * 0.08);
    }
}

// The stems and beam form one open line, and the two heads are then filled together over the
// stems' lower ends. The red slash for the off state goes last so that it crosses the whole
// symbol.
void note(cairo_t* cr, double s, bool on) {
    cairo_move_to(cr, s * 0.42, s * 0.7);
    cairo_line_to(cr, s * 0.42, s * 0.24);
    cairo_line_to(cr, s * 0.74, s * 0.18);
    cairo_line_to(cr, s * 0.74, s * 0.62);
    stroke(cr, pal::kCream, s * 0.07);
    ellipse(cr, s * 0.34, s * 0.72, s * 0.1, s * 0.08);
    ellipse(cr, s * 0.66, s * 0.64, s * 0.1, s * 0.08);
    setColor(cr, pal::kCream);
    cairo_fill(cr);
    if (!on) {
        cairo_move_to(cr, s * 0.2, s * 0.2);
        cairo_line_to(cr, s * 0.82, s * 0.82);
        stroke(cr, pal::kRed, s * 0.08);
    }
}

} // namespace

// Picks the drawing by exact, case-sensitive name. Nearly all measures are fractions of s, so
// icons scale with the box, but a few insets and line widths are fixed units and weigh more at
// small sizes.
void icon(cairo_t* cr, const std::string& n, double s) {
    double c = s / 2;
    // The shared outline width is 5% of the size but at least 1.5, a floor that applies below s =
    // 30.
    double lw = std::max(1.5, s * 0.05);
    if (n == "gold") {
        coin(cr, s * 0.38, s * 0.62, s * 0.26);
        coin(cr, s * 0.62, s * 0.56, s * 0.26);
        // Drawn last and slightly larger, so this coin lies in front of the two lower ones.
        coin(cr, s * 0.5, s * 0.38, s * 0.28);
    } else if (n == "coin") {
        coin(cr, c, c, s * 0.42);
    } else if (n == "bottle") {
        bottle(cr, c, c, s * 0.9);
    } else if (n == "bottle3") {
        bottle(cr, s * 0.3, s * 0.58, s * 0.62);
        bottle(cr, s * 0.7, s * 0.58, s * 0.62);
        bottle(cr, s * 0.5, s * 0.48, s * 0.66);
    } else if (n == "exp") {
        star(cr, c, c, s * 0.44, s * 0.2);
        fillRadial(cr, c, c, s * 0.44, Color::hex(0xd0f0ff), pal::kExpBlue, true);
        stroke(cr, pal::kOutline, lw);
        TextStyle ts;
        ts.size = s * 0.26;
        ts.fill = pal::kWhite;
        ts.outlineWidth = 1.5;
        ts.bold = true;
        text(cr, "EXP", c, c + s * 0.02, ts);
    } else if (n == "star_on" || n == "star_off") {
        star(cr, c, c + s * 0.03, s * 0.46, s * 0.21);
        // Only the fill depends on the state; outline and position are shared, so one picture can
        // replace the other without a shift.
        if (n == "star_on")
            fillRadial(cr, c * 0.8, c * 0.7, s * 0.6, Color::hex(0xfff4a0), pal::kGoldDark, true);
        else
            fillRadial(cr, c, c, s * 0.5, Color::hex(0x8a8a8a), Color::hex(0x4a4a4a), true);
        stroke(cr, pal::kOutline, lw);
    } else if (n == "lock") {
        cairo_new_path(cr);
        // With y pointing down, the angles from pi to 2 pi give the upper half of the circle. The
        // shackle is stroked wide and dark, then narrower and light, and the body drawn next
        // covers its ends.
        cairo_arc(cr, c, s * 0.42, s * 0.2, M_PI, 2 * M_PI);
        stroke(cr, pal::kOutline, s * 0.14);
        cairo_new_path(cr);
        cairo_arc(cr, c, s * 0.42, s * 0.2, M_PI, 2 * M_PI);
        stroke(cr, Color::hex(0xc9d2dc), s * 0.07);
        roundRect(cr, s * 0.2, s * 0.42, s * 0.6, s * 0.46, s * 0.08);
        fillVertical(cr, s * 0.42, s * 0.88, pal::kGold, pal::kGoldDark, true);
        stroke(cr, pal::kOutline, lw);
        circle(cr, c, s * 0.62, s * 0.07);
        setColor(cr, pal::kOutline);
        cairo_fill(cr);
    } else if (n == "check") {
        check(cr, s);
    } else if (n == "close") {
        circle(cr, c, c, c - 2);
        fillVertical(cr, 0, s, Color::hex(0xf07a6a), pal::kRedDark, true);
        stroke(cr, pal::kOutline, lw);
        // Both diagonals are collected in one path and stroked once: k = -1 runs from lower left
        // to upper right, k = 1 from upper left to lower right.
        for (int k : {-1, 1}) {
            cairo_move_to(cr, c - s * 0.18, c - k * s * 0.18);
            cairo_line_to(cr, c + s * 0.18, c + k * s * 0.18);
        }
        stroke(cr, pal::kWhite, s * 0.1);
    } else if (n == "sound_on" || n == "sound_off") {
        circle(cr, c, c, c - 2);
        fillVertical(cr, 0, s, pal::kBamboo, pal::kBambooDark, true);
        stroke(cr, pal::kOutline, lw);
        speaker(cr, s, n == "sound_on");
    } else if (n == "music_on" || n == "music_off") {
        circle(cr, c, c, c - 2);
        fillVertical(cr, 0, s, pal::kBamboo, pal::kBambooDark, true);
        stroke(cr, pal::kOutline, lw);
        note(cr, s, n == "music_on");
    } else if (n == "pause") {
        circle(cr, c, c, c - 2);
        fillVertical(cr, 0, s, pal::kWoodLight, pal::kWood, true);
        stroke(cr, pal::kOutline, lw);
        roundRect(cr, s * 0.32, s * 0.28, s * 0.12, s * 0.44, s * 0.04);
        roundRect(cr, s * 0.56, s * 0.28, s * 0.12, s * 0.44, s * 0.04);
        fillStroke(cr, pal::kCream, pal::kOutline, lw * 0.6);
    } else if (n == "arrow_left" || n == "arrow_right") {
        cairo_save(cr);
        // Only the right-pointing arrow is defined; the left one is mirrored by mapping x to s -
        // x, so the tip at 0.8s lands at 0.2s. The translation must come before the scaling, or
        // the arrow would end up outside the box.
        if (n == "arrow_left") {
            cairo_translate(cr, s, 0);
            cairo_scale(cr, -1, 1);
        }
        cairo_move_to(cr, s * 0.25, s * 0.15);
        cairo_line_to(cr, s * 0.8, c);
        cairo_line_to(cr, s * 0.25, s * 0.85);
        cairo_close_path(cr);
        fillVertical(cr, 0, s, pal::kGold, pal::kOrange, true);
        stroke(cr, pal::kOutline, lw);
        cairo_restore(cr);
    } else if (n == "plus") {
        circle(cr, c, c, c - 2);
        fillVertical(cr, 0, s, pal::kHpGreen.lighter(0.2), pal::kBambooDark, true);
        stroke(cr, pal::kOutline, lw);
        roundRect(cr, c - s * 0.07, s * 0.24, s * 0.14, s * 0.52, s * 0.04);
        roundRect(cr, s * 0.24, c - s * 0.07, s * 0.52, s * 0.14, s * 0.04);
        setColor(cr, pal::kWhite);
        cairo_fill(cr);
    } else if (n == "hp") {
        // The heart starts at its bottom point, climbs the left side to the notch at 0.3s and
        // returns down the right. The control points of the two curves mirror each other around c,
        // such as 0.05s and 0.95s, so edit them in pairs.
        cairo_move_to(cr, c, s * 0.85);
        cairo_curve_to(cr, s * 0.05, s * 0.45, s * 0.2, s * 0.08, c, s * 0.3);
        cairo_curve_to(cr, s * 0.8, s * 0.08, s * 0.95, s * 0.45, c, s * 0.85);
        fillVertical(cr, 0, s, Color::hex(0xff7a70), pal::kRedDark, true);
        stroke(cr, pal::kOutline, lw);
    } else if (n == "attack") {
        cairo_save(cr);
        // Moving the origin to the centre first makes the rotation turn the sword about the middle
        // of the box. The parts are laid out upright, with the blade at negative y, and the
        // quarter-pi turn points it to the upper right.
        cairo_translate(cr, c, c);
        cairo_rotate(cr, M_PI / 4);
        roundRect(cr, -s * 0.07, -s * 0.44, s * 0.14, s * 0.6, s * 0.05);
        fillStroke(cr, Color::hex(0xdfe6ee), pal::kOutline, lw);
        roundRect(cr, -s * 0.22, s * 0.14, s * 0.44, s * 0.08, s * 0.03);
        fillStroke(cr, pal::kGold, pal::kOutline, lw);
        roundRect(cr, -s * 0.05, s * 0.22, s * 0.1, s * 0.2, s * 0.03);
        fillStroke(cr, pal::kWood, pal::kOutline, lw);
        cairo_restore(cr);
    } else if (n == "defence") {
        cairo_move_to(cr, s * 0.18, s * 0.16);
        cairo_line_to(cr, s * 0.82, s * 0.16);
        cairo_curve_to(cr, s * 0.84, s * 0.56, s * 0.7, s * 0.78, c, s * 0.9);
        cairo_curve_to(cr, s * 0.3, s * 0.78, s * 0.16, s * 0.56, s * 0.18, s * 0.16);
        cairo_close_path(cr);
        fillVertical(cr, 0, s, Color::hex(0x8fc0ea), pal::kBlueDark, true);
        stroke(cr, pal::kOutline, lw);
        cairo_move_to(cr, c, s * 0.24);
        cairo_line_to(cr, c, s * 0.78);
        stroke(cr, Color{1, 1, 1, 0.6}, lw);
    } else if (n == "level") {
        roundRect(cr, 2, s * 0.2, s - 4, s * 0.6, s * 0.16);
        fillVertical(cr, s * 0.2, s * 0.8, pal::kBlue.lighter(0.2), pal::kBlueDark, true);
        stroke(cr, pal::kOutline, lw);
        TextStyle ts;
        ts.size = s * 0.36;
        ts.fill = pal::kWhite;
        ts.bold = true;
        text(cr, "LV", c, c, ts);
    } else if (n == "task") {
        roundRect(cr, s * 0.18, s * 0.12, s * 0.64, s * 0.78, s * 0.06);
        fillStroke(cr, pal::kParchment, pal::kOutline, lw);
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, s * 0.3, s * (0.32 + i * 0.17));
            cairo_line_to(cr, s * 0.7, s * (0.32 + i * 0.17));
        }
        stroke(cr, pal::kWoodDark, lw * 0.8);
        // The clip is drawn after the page because it straddles the page's top edge, from 0.06s to
        // 0.18s with the edge at 0.12s.
        roundRect(cr, s * 0.36, s * 0.06, s * 0.28, s * 0.12, s * 0.04);
        fillStroke(cr, pal::kRed, pal::kOutline, lw * 0.7);
    } else if (n == "achievement") {
        cairo_move_to(cr, s * 0.28, s * 0.16);
        cairo_line_to(cr, s * 0.72, s * 0.16);
        cairo_curve_to(cr, s * 0.72, s * 0.52, s * 0.6, s * 0.6, c, s * 0.6);
        cairo_curve_to(cr, s * 0.4, s * 0.6, s * 0.28, s * 0.52, s * 0.28, s * 0.16);
        cairo_close_path(cr);
        fillVertical(cr, 0, s * 0.6, Color::hex(0xfff3a0), pal::kGoldDark, true);
        stroke(cr, pal::kOutline, lw);
        roundRect(cr, s * 0.44, s * 0.6, s * 0.12, s * 0.16, 2);
        roundRect(cr, s * 0.3, s * 0.74, s * 0.4, s * 0.12, 3);
        fillStroke(cr, pal::kGoldDark, pal::kOutline, lw * 0.8);
        for (int k : {-1, 1}) {
            cairo_new_path(cr);
            // Each handle is the half circle facing away from the cup: -pi/2 to pi/2 on the right,
            // pi/2 to 3pi/2 on the left. Clearing the path beforehand keeps the two from being
            // joined by a line.
            cairo_arc(cr, c + k * s * 0.24, s * 0.3, s * 0.1, k > 0 ? -M_PI / 2 : M_PI / 2,
                      k > 0 ? M_PI / 2 : 3 * M_PI / 2);
            stroke(cr, pal::kOutline, lw);
        }
    } else if (n == "daily") {
        roundRect(cr, s * 0.14, s * 0.2, s * 0.72, s * 0.66, s * 0.08);
        fillStroke(cr, pal::kCream, pal::kOutline, lw);
        roundRect(cr, s * 0.14, s * 0.2, s * 0.72, s * 0.2, s * 0.06);
        fillStroke(cr, pal::kRed, pal::kOutline, lw);
        TextStyle ts;
        ts.size = s * 0.32;
        ts.fill = pal::kRed;
        ts.bold = true;
        text(cr, "签", c, s * 0.63, ts);
    } else if (n == "gift") {
        roundRect(cr, s * 0.16, s * 0.4, s * 0.68, s * 0.48, s * 0.05);
        fillStroke(cr, pal::kRed, pal::kOutline, lw);
        roundRect(cr, s * 0.1, s * 0.28, s * 0.8, s * 0.16, s * 0.05);
        fillStroke(cr, pal::kRed.lighter(0.15), pal::kOutline, lw);
        // The vertical band runs from the lid's top at 0.28s to the box's bottom at 0.88s, so it
        // has to follow both.
        cairo_rectangle(cr, s * 0.44, s * 0.28, s * 0.12, s * 0.6);
        fillStroke(cr, pal::kGold, pal::kOutline, lw * 0.7);
        for (int k : {-1, 1}) {
            ellipse(cr, c + k * s * 0.13, s * 0.2, s * 0.13, s * 0.08);
            fillStroke(cr, pal::kGold, pal::kOutline, lw * 0.7);
        }
    } else if (n == "shop") {
        cairo_move_to(cr, s * 0.2, s * 0.34);
        cairo_line_to(cr, s * 0.8, s * 0.34);
        cairo_line_to(cr, s * 0.74, s * 0.88);
        cairo_line_to(cr, s * 0.26, s * 0.88);
        cairo_close_path(cr);
        fillVertical(cr, s * 0.34, s * 0.88, pal::kOrange.lighter(0.2), pal::kOrange.darker(0.2), true);
        stroke(cr, pal::kOutline, lw);
        cairo_new_path(cr);
        cairo_arc(cr, c, s * 0.34, s * 0.16, M_PI, 2 * M_PI);
        stroke(cr, pal::kOutline, lw * 1.4);
        coin(cr, c, s * 0.6, s * 0.14);
    } else if (n == "formation") {
        for (int i = 0; i < 9; ++i) {
            // The remainder gives the column and the integer division the row, so i = 5 lands in
            // column 2, row 1, at (0.64s, 0.39s). A step of 0.25s with cells of 0.22s leaves gaps
            // of 0.03s.
            roundRect(cr, s * (0.14 + (i % 3) * 0.25), s * (0.14 + (i / 3) * 0.25), s * 0.22, s * 0.22,
                      s * 0.04);
            fillStroke(cr, i == 4 ? pal::kGold : pal::kCream, pal::kOutline, lw * 0.7);
        }
    } else if (n == "partner" || n == "hero") {
        // a paw print (partners) or a panda face (hero)
        if (n == "partner") {
            ellipse(cr, c, s * 0.64, s * 0.22, s * 0.18);
            // The comparison counts as 1 for the two middle toes, lifting them from 0.36s to 0.28s
            // to form an arch above the pad.
            for (int i = 0; i < 4; ++i)
                circle(cr, s * (0.24 + i * 0.17), s * (0.36 - (i == 1 || i == 2) * 0.08), s * 0.09);
            fillStroke(cr, pal::kWoodDark, pal::kOutline, lw * 0.6);
        } else {
            // The ears come before the head so that its outline covers their lower parts.
            for (int k : {-1, 1})
                circle(cr, c + k * s * 0.28, s * 0.26, s * 0.12);
            fillStroke(cr, pal::kPandaBlack, pal::kOutline, lw * 0.6);
            ellipse(cr, c, s * 0.55, s * 0.38, s * 0.33);
            fillStroke(cr, pal::kPandaWhite, pal::kOutline, lw);
            for (int k : {-1, 1}) {
                ellipse(cr, c + k * s * 0.15, s * 0.5, s * 0.09, s * 0.12);
                setColor(cr, pal::kPandaBlack);
                cairo_fill(cr);
            }
            // The nose sets no colour of its own and relies on the black left by the eye loop, so
            // nothing that changes the colour may be put in between.
            ellipse(cr, c, s * 0.66, s * 0.06, s * 0.04);
            cairo_fill(cr);
        }
    } else if (n == "map") {
        roundRect(cr, s * 0.12, s * 0.18, s * 0.76, s * 0.64, s * 0.05);
        fillStroke(cr, pal::kParchment, pal::kOutline, lw);
        cairo_move_to(cr, s * 0.22, s * 0.68);
        cairo_curve_to(cr, s * 0.4, s * 0.4, s * 0.5, s * 0.7, s * 0.74, s * 0.34);
        double dash[2] = {s * 0.05, s * 0.04};
        cairo_set_dash(cr, dash, 2, 0);
        stroke(cr, pal::kRed, lw * 0.8);
        // The dash pattern stays in the context until it is changed. Without this reset the star's
        // outline, and whatever the caller strokes next, would be dashed too.
        cairo_set_dash(cr, nullptr, 0, 0);
        star(cr, s * 0.74, s * 0.32, s * 0.09, s * 0.04);
        fillStroke(cr, pal::kGold, pal::kOutline, lw * 0.5);
    } else if (n == "combat") {
        circle(cr, c, c, c - 2);
        fillVertical(cr, 0, s, pal::kOrange, pal::kRedDark, true);
        stroke(cr, pal::kOutline, lw);
        TextStyle ts;
        ts.size = s * 0.46;
        ts.fill = pal::kWhite;
        ts.outlineWidth = 1.5;
        ts.bold = true;
        text(cr, "战", c, c, ts);
    } else if (n == "battle") {
        for (int k : {-1, 1}) {
            // Each sword needs its own save and restore because transforms accumulate: otherwise
            // the second turn would cancel the first and the origin would move by c twice.
            cairo_save(cr);
            cairo_translate(cr, c, c);
            cairo_rotate(cr, k * M_PI / 4);
            roundRect(cr, -s * 0.06, -s * 0.42, s * 0.12, s * 0.64, s * 0.04);
            fillStroke(cr, Color::hex(0xdfe6ee), pal::kOutline, lw);
            roundRect(cr, -s * 0.18, s * 0.18, s * 0.36, s * 0.07, s * 0.03);
            fillStroke(cr, pal::kGold, pal::kOutline, lw * 0.8);
            cairo_restore(cr);
        }
    } else {
        // An unknown name is not reported; it yields this grey disc, so a misspelt name shows up
        // only in the picture.
        circle(cr, c, c, c - 2);
        fillStroke(cr, pal::kGrey, pal::kOutline, lw);
    }
}

} // namespace assetgen::widgets
