// Interface pictures: battle controls, loot and reward icons, skill icons, tutorial pointers,
// store items, title badges, partner skill icons, buttons, panels and the screens' backdrops.
#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Generators.h"
#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Rng.h"
#include "tools/assetgen/Widgets.h"

#include <cmath>
#include <string>
#include <vector>

namespace assetgen {
namespace {

using namespace draw;
using namespace widgets;
namespace pal = palette;

// --- skill symbols, drawn in a 100 x 100 box centred on the origin ------------------------------

void swirl(cairo_t* cr, const Color& c, double r, double w) {
    // Three arcs start 120 degrees apart and each spans 1.5 radians, about 86 degrees, which
    // leaves gaps of about 34 degrees. Each arc is drawn twice, first in the outline colour at w +
    // 3 and then in c at w, so a rim of 1.5 units shows on either side.
    for (int i = 0; i < 3; ++i) {
        // cairo_arc draws a straight line from the current point, if there is one, to the start of
        // the arc, so each arc begins on an empty path.
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, r, i * 2 * M_PI / 3, i * 2 * M_PI / 3 + 1.5);
        stroke(cr, pal::kOutline, w + 3);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, r, i * 2 * M_PI / 3, i * 2 * M_PI / 3 + 1.5);
        stroke(cr, c, w);
    }
}

// The rod is centred on the origin, so angle turns it about its middle. The gold caps are centred
// on its two ends and add 6 units to each: the default len of 80 runs from -40 to 40, or from -46
// to 46 with the caps.
void staff(cairo_t* cr, double angle, double len = 80) {
    cairo_save(cr);
    cairo_rotate(cr, angle);
    roundRect(cr, -len / 2, -5, len, 10, 5);
    fillStroke(cr, pal::kWoodLight, pal::kOutline, 3);
    for (int k : {-1, 1}) {
        roundRect(cr, k * len / 2 - 6, -6, 12, 12, 3);
        fillStroke(cr, pal::kGold, pal::kOutline, 2.5);
    }
    cairo_restore(cr);
}

// The point (x, y) is the middle of the bolt's height and k scales it. It spans 60 * k by 22 * k,
// so k = 0.6 gives 36 by 13.2 units, while the outline stays 2.5 wide whatever k is.
void bolt(cairo_t* cr, double x, double y, double k) {
    cairo_move_to(cr, x + 4 * k, y - 30 * k);
    cairo_line_to(cr, x - 10 * k, y + 2 * k);
    cairo_line_to(cr, x, y + 2 * k);
    cairo_line_to(cr, x - 6 * k, y + 30 * k);
    cairo_line_to(cr, x + 12 * k, y - 6 * k);
    cairo_line_to(cr, x + 2 * k, y - 6 * k);
    cairo_line_to(cr, x + 10 * k, y - 30 * k);
    cairo_close_path(cr);
    fillStroke(cr, Color::hex(0xfff27a), pal::kOutline, 2.5);
}

// The foot lies at y + 26 * k and the taller tip at y - 30 * k. The gradient runs between the same
// two heights, so the colours follow the flame at each size.
void flame(cairo_t* cr, double x, double y, double k) {
    cairo_move_to(cr, x, y + 26 * k);
    cairo_curve_to(cr, x - 26 * k, y + 24 * k, x - 22 * k, y - 8 * k, x - 6 * k, y - 30 * k);
    cairo_curve_to(cr, x - 4 * k, y - 12 * k, x + 4 * k, y - 12 * k, x + 6 * k, y - 20 * k);
    cairo_curve_to(cr, x + 24 * k, y - 4 * k, x + 26 * k, y + 24 * k, x, y + 26 * k);
    cairo_close_path(cr);
    // The last argument keeps the path after the fill, because the stroke that follows needs it.
    // The flag is set wherever a gradient shape is outlined or reused as a clip.
    fillVertical(cr, y - 30 * k, y + 26 * k, Color::hex(0xfff2a0), Color::hex(0xf0501a), true);
    stroke(cr, pal::kOutline, 2.5);
}

// Five flat rings are stacked 11 * k apart, with half-widths of 28, 23, 18, 13 and 8 times k, so
// the funnel narrows downwards. Odd rings shift right by 3 * k to make it sway. Each ring gets its
// outline and colour before the next is drawn, so a lower ring lies over the one above it.
void tornado(cairo_t* cr, double x, double y, double k) {
    for (int i = 0; i < 5; ++i) {
        ellipse(cr, x + (i % 2) * 3 * k, y - 24 * k + i * 11 * k, (28 - i * 5) * k, 5 * k);
        stroke(cr, pal::kOutline, 6);
        ellipse(cr, x + (i % 2) * 3 * k, y - 24 * k + i * 11 * k, (28 - i * 5) * k, 5 * k);
        stroke(cr, Color::hex(0xe0f6f0), 3.5);
    }
}

// Three equal curves stand 16 units apart. Each is stroked at 9 in the outline colour and again at
// 5 in white, which leaves a dark rim of 2 units on both sides.
void claws(cairo_t* cr) {
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, -26 + i * 16, -32);
        cairo_curve_to(cr, -8 + i * 16, -10, -8 + i * 16, 10, -24 + i * 16, 32);
        stroke(cr, pal::kOutline, 9);
        cairo_move_to(cr, -26 + i * 16, -32);
        cairo_curve_to(cr, -8 + i * 16, -10, -8 + i * 16, 10, -24 + i * 16, 32);
        stroke(cr, pal::kWhite, 5);
    }
}

void upArrow(cairo_t* cr, const Color& c) {
    cairo_move_to(cr, 0, -34);
    cairo_line_to(cr, 24, -6);
    cairo_line_to(cr, 10, -6);
    cairo_line_to(cr, 10, 30);
    cairo_line_to(cr, -10, 30);
    cairo_line_to(cr, -10, -6);
    cairo_line_to(cr, -24, -6);
    cairo_close_path(cr);
    fillVertical(cr, -34, 30, c.lighter(0.3), c.darker(0.2), true);
    stroke(cr, pal::kOutline, 3);
}

// The two lower curves mirror each other about x = 0 and meet in the point at y 34. A change to
// one needs the same change in the other to keep the shield even.
void shieldShape(cairo_t* cr, const Color& c) {
    cairo_move_to(cr, -26, -30);
    cairo_line_to(cr, 26, -30);
    cairo_curve_to(cr, 28, 8, 12, 26, 0, 34);
    cairo_curve_to(cr, -12, 26, -28, 8, -26, -30);
    cairo_close_path(cr);
    fillVertical(cr, -30, 34, c.lighter(0.3), c.darker(0.2), true);
    stroke(cr, pal::kOutline, 3);
}

// The second curve runs through the control points of the first in reverse order, with the sign of
// x flipped. The halves meet in the notch at y -14 and the point at y 30.
void heartShape(cairo_t* cr) {
    cairo_move_to(cr, 0, 30);
    cairo_curve_to(cr, -40, 4, -30, -34, 0, -14);
    cairo_curve_to(cr, 30, -34, 40, 4, 0, 30);
    fillVertical(cr, -30, 30, Color::hex(0xff8a80), pal::kRedDark, true);
    stroke(cr, pal::kOutline, 3);
}

void crossShape(cairo_t* cr) {
    roundRect(cr, -9, -28, 18, 56, 5);
    roundRect(cr, -28, -9, 56, 18, 5);
    fillStroke(cr, pal::kHpGreen, pal::kOutline, 3);
}

void rocks(cairo_t* cr) {
    // The loop takes its element type from the first entry, which therefore has to hold doubles;
    // the bare braces after it are converted to that type. The third rock is drawn last and lies
    // over the tops of the other two.
    for (auto [x, y, r] : {std::tuple{-16.0, 10.0, 14.0}, {14.0, 14.0, 12.0}, {2.0, -14.0, 16.0}}) {
        cairo_move_to(cr, x - r, y);
        cairo_line_to(cr, x - r * 0.5, y - r);
        cairo_line_to(cr, x + r * 0.7, y - r * 0.8);
        cairo_line_to(cr, x + r, y + r * 0.3);
        cairo_line_to(cr, x, y + r);
        cairo_close_path(cr);
        fillVertical(cr, y - r, y + r, Color::hex(0xc8b8a0), Color::hex(0x6a5a48), true);
        stroke(cr, pal::kOutline, 3);
    }
}

void eye(cairo_t* cr) {
    cairo_move_to(cr, -34, 0);
    cairo_curve_to(cr, -14, -24, 14, -24, 34, 0);
    cairo_curve_to(cr, 14, 24, -14, 24, -34, 0);
    fillStroke(cr, pal::kWhite, pal::kOutline, 3);
    circle(cr, 0, 0, 12);
    fillStroke(cr, Color::hex(0xd03ad8), pal::kOutline, 2);
    circle(cr, 0, 0, 5);
    setColor(cr, pal::kOutline);
    cairo_fill(cr);
    // The beam starts at x 30, inside the corner of the eye at 34, so no gap shows between them.
    // It ends at 48, within the symbol box, whose right edge is at 50.
    cairo_move_to(cr, 30, 0);
    cairo_line_to(cr, 48, -6);
    cairo_line_to(cr, 48, 6);
    cairo_close_path(cr);
    setColor(cr, Color::hex(0xff9af8));
    cairo_fill(cr);
}

// A round skill button face with a symbol.
void skillFace(cairo_t* cr, double size, const Color& base, const std::function<void(cairo_t*)>& symbol) {
    // The face is drawn in picture coordinates, before the origin moves to the centre for the
    // symbol.
    roundButton(cr, size, base);
    cairo_save(cr);
    cairo_translate(cr, size / 2, size / 2);
    // Dividing by 125 instead of 100 leaves a margin around the symbol's box: at size 80 the scale
    // is 0.64, so the box covers 64 pixels and 8 stay free on each side.
    cairo_scale(cr, size / 125.0, size / 125.0);
    symbol(cr);
    cairo_restore(cr);
}

// A rounded-square partner skill icon.
void partnerSkill(cairo_t* cr, double size, const Color& base, const std::function<void(cairo_t*)>& symbol) {
    // The inset of 2 leaves room for the outer half of the 2.5 wide outline, which would otherwise
    // be cut off at the picture's edge.
    roundRect(cr, 2, 2, size - 4, size - 4, size * 0.2);
    fillRadial(cr, size * 0.4, size * 0.35, size * 0.8, base.lighter(0.4), base.darker(0.3), true);
    stroke(cr, pal::kOutline, 2.5);
    // A second, lighter line just inside the outline gives the tile a raised rim. Its corner
    // radius is smaller because it runs inside the first one.
    roundRect(cr, 5, 5, size - 10, size - 10, size * 0.16);
    stroke(cr, base.lighter(0.6).alpha(0.7), 1.5);
    cairo_save(cr);
    cairo_translate(cr, size / 2, size / 2);
    // The margin is tighter than on a round face, since a square has usable corners: at size 64
    // the scale is about 0.58, so the symbol's box covers about 58 pixels.
    cairo_scale(cr, size / 110.0, size / 110.0);
    symbol(cr);
    cairo_restore(cr);
}

// --- the blinking tutorial frames ---------------------------------------------------------------

void glowFrame(cairo_t* cr, double w, double h, bool round) {
    // The three passes follow the same line, from wide and faint to narrow and bright, so they
    // build up a glow. The order matters: a wide stroke drawn last would cover the thin bright
    // core.
    for (int pass = 0; pass < 3; ++pass) {
        double inset = 4 + pass * 0.0;
        double width = pass == 0 ? 10 : pass == 1 ? 6 : 2.5;
        Color c = pass == 0   ? Color::hex(0xffe14a, 0.35)
                  : pass == 1 ? Color::hex(0xffd21a)
                              : Color::hex(0xfffbe0);
        // The ellipse is drawn 2 pixels further in than the rectangle, so that the widest stroke
        // stays inside: at width 220 its radius is 104 and the 10 wide stroke reaches 109 of the
        // 110 available.
        if (round)
            ellipse(cr, w / 2, h / 2, w / 2 - inset - 2, h / 2 - inset - 2);
        else
            roundRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, std::min(w, h) * 0.18);
        stroke(cr, c, width);
    }
    // corner sparkles
    for (auto [x, y] : {std::pair{8.0, 8.0}, {w - 8, h - 8}}) {
        // The sparkles sit 8 pixels in from the top left and bottom right corners. With points 7
        // long they stay just inside the picture.
        star(cr, x, y, 7, 2.2, 4);
        setColor(cr, pal::kWhite);
        cairo_fill(cr);
    }
}

// s is the side of a square picture, and its half serves as both the centre and the length of the
// rays.
void winLight(cairo_t* cr, double s) {
    double c = s / 2;
    for (int i = 0; i < 16; ++i) {
        // Rays start every 22.5 degrees and are about 8.2 degrees wide, so the gaps are wider than
        // the rays.
        double a0 = i * 2 * M_PI / 16, a1 = a0 + M_PI / 22;
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + c * std::cos(a0), c + c * std::sin(a0));
        cairo_line_to(cr, c + c * std::cos(a1), c + c * std::sin(a1));
        cairo_close_path(cr);
    }
    // All 16 triangles are still in one path here, so a single gradient lights them from the
    // shared centre. It reaches zero opacity at radius c, which hides where the rays end at the
    // picture's edge.
    fillRadial(cr, c, c, c, Color::hex(0xfff6c0, 0.95), Color::hex(0xffd040, 0));
    // A second glow, 0.45 of the radius, covers the spot where the narrow ends of the rays meet.
    circle(cr, c, c, c * 0.45);
    fillRadial(cr, c, c, c * 0.45, Color::hex(0xffffff, 0.8), Color::hex(0xfff0a0, 0));
}

void joystickBase(cairo_t* cr, double s) {
    double c = s / 2;
    // The radius stops 3 short of the edge because the 4 wide rim adds 2 outside it: for s = 170
    // the rim ends at 84 of 85.
    circle(cr, c, c, c - 3);
    fillRadial(cr, c, c, c, Color::hex(0x2b2118, 0.15), Color::hex(0x2b2118, 0.5), true);
    stroke(cr, Color::hex(0xf7eed5, 0.85), 4);
    circle(cr, c, c, c * 0.55);
    stroke(cr, Color::hex(0xf7eed5, 0.35), 2);
    // One arrowhead pointing right is drawn four times, turned by a quarter each time. Since y
    // grows downwards, the order is right, down, left, up. Save and restore keep each turn
    // separate, so that the angles do not add up.
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, c, c);
        cairo_rotate(cr, i * M_PI / 2);
        cairo_move_to(cr, c * 0.72, -c * 0.12);
        cairo_line_to(cr, c * 0.86, 0);
        cairo_line_to(cr, c * 0.72, c * 0.12);
        cairo_close_path(cr);
        setColor(cr, Color::hex(0xf7eed5, 0.9));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// Draws a pill with a gloss stripe between 12% and 38% of its height. At height 24 that is roughly
// from y 2.9 to 9.1.
void bar(cairo_t* cr, double w, double h, const Color& c) {
    roundRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2 - 0.5);
    fillVertical(cr, 0, h, c.lighter(0.35), c.darker(0.15), true);
    // The pill is still the current path, since cairo_save does not touch the path, and it becomes
    // the clip that keeps the stripe within the rounded ends. The restore lifts the clip, without
    // which later drawing in this picture would be cut to the pill.
    cairo_save(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, h * 0.12, w, h * 0.26);
    setColor(cr, Color{1, 1, 1, 0.35});
    cairo_fill(cr);
    cairo_restore(cr);
}

void barFrame(cairo_t* cr, double w, double h) {
    // The inset of 1.5 is a little more than half the 2.5 wide line, so the frame is not cut at
    // the picture's edge.
    roundRect(cr, 1.5, 1.5, w - 3, h - 3, h / 2 - 1.5);
    fillStroke(cr, Color::hex(0x2b2118, 0.8), pal::kWoodLight, 2.5);
}

// --- screen backdrops ---------------------------------------------------------------------------

void bambooStalk(cairo_t* cr, double x, double top, double bottom, double w, const Color& c) {
    cairo_rectangle(cr, x - w / 2, top, w, bottom - top);
    fillVertical(cr, top, bottom, c.lighter(0.15), c.darker(0.1), true);
    stroke(cr, c.darker(0.45), 1.5);
    // The joints are spaced from the top of the stalk, not from the picture: with top at -10 they
    // fall at y 30, 76, 122 and so on. They stick out by 1 on both sides so that they read as
    // thickened rings.
    for (double y = top + 40; y < bottom; y += 46) {
        cairo_move_to(cr, x - w / 2 - 1, y);
        cairo_line_to(cr, x + w / 2 + 1, y);
        stroke(cr, c.darker(0.45), 2.5);
    }
}

void backdrop(cairo_t* cr, const std::string& kind) {
    // These have to match the size given where the job is registered, since everything below is
    // placed in relation to them.
    const double w = 800, h = 480;
    // The generator is built from the screen's name, so each screen has its own sequence. The
    // stalks depend on the order of the draws: an extra call ahead of them would move them all.
    Rng rng(kind);
    // One path serves both branches below; whichever runs fills it with its own sky.
    cairo_rectangle(cr, 0, 0, w, h);
    if (kind == "loading")
        fillVertical(cr, 0, h, Color::hex(0x2f4a2a), Color::hex(0x16241a));
    else
        fillVertical(cr, 0, h, Color::hex(0xbfe6f0), Color::hex(0xe8f4d8));
    // far hills
    for (int layer = 0; layer < 2; ++layer) {
        // The far, paler layer comes first, and the darker layer, which sits lower, covers its
        // foot.
        Color c = layer == 0 ? Color::hex(0x9cc98a) : Color::hex(0x6fae5a);
        if (kind == "loading") c = c.darker(0.6);
        cairo_move_to(cr, 0, h);
        // The ridge is a sine wave sampled every 20 pixels, 30 high either way, around y 264 for
        // the first layer and about 322 for the second. The length of the name shifts the wave, so
        // menu (4), start (5), select (6) and loading (7) get different hills. The outline starts
        // and ends at the bottom corners to close the area under the ridge.
        for (int x = 0; x <= 800; x += 20)
            cairo_line_to(cr, x,
                          h * (0.55 + layer * 0.12) - 30 * std::sin(x * 0.011 + layer * 2 + kind.size()));
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        setColor(cr, c);
        cairo_fill(cr);
    }
    // Position and width take two draws for each stalk. The shade takes a third except on the
    // loading screen, where that side of the choice is not evaluated, so adding a draw there would
    // change the loading stalks alone.
    for (int i = 0; i < 14; ++i) {
        double x = rng.range(0, w), ww = rng.range(14, 24);
        // The top lies 10 above the picture, so the cut end and its outline are out of sight.
        bambooStalk(cr, x, -10, h, ww,
                    kind == "loading" ? pal::kBambooDark.darker(0.4)
                                      : pal::kBamboo.darker(rng.range(0, 0.3)));
    }
    // The ground begins at y 393.6 and is drawn after the stalks to cover their feet. Anything
    // that stands on it has to be drawn later still.
    cairo_rectangle(cr, 0, h * 0.82, w, h * 0.18);
    fillVertical(cr, h * 0.82, h, Color::hex(0x8fbf5a), Color::hex(0x5f8f3a));
    // The start screen's title plate is its own picture (start/logo.png) on top of this one.
    if (kind == "menu") {
        // a bamboo house on the right
        cairo_move_to(cr, 520, 300);
        cairo_line_to(cr, 640, 210);
        cairo_line_to(cr, 760, 300);
        cairo_close_path(cr);
        fillStroke(cr, pal::kRed.darker(0.1), pal::kOutline, 3);
        // The walls run from x 545 to 735, so the roof overhangs them by 25 on each side. Walls
        // and door both end at y 410, below the start of the ground at 393.6, which makes the
        // house stand on the grass.
        cairo_rectangle(cr, 545, 300, 190, 110);
        fillStroke(cr, pal::kWoodLight, pal::kOutline, 3);
        cairo_rectangle(cr, 620, 335, 40, 75);
        fillStroke(cr, pal::kWoodDark, pal::kOutline, 2.5);
    }
    if (kind == "loading") {
        // This caption becomes part of the backdrop's pixels, so changing the wording means
        // drawing the picture again.
        TextStyle ts;
        ts.size = 34;
        ts.fill = pal::kCream;
        ts.outlineWidth = 3;
        ts.bold = true;
        text(cr, "加载中…", w / 2, h * 0.45, ts);
    }
}

void stageMap(cairo_t* cr, int chapter) {
    const Color tints[6] = {pal::kBamboo,         Color::hex(0x8fcf6a), Color::hex(0x6fc0e0),
                            Color::hex(0xc8a070), Color::hex(0xcfe6f2), Color::hex(0x9a7ac0)};
    // Entry 0 is the fallback: chapters 1 to 5 use the entry of the same number, and a value
    // outside that range, such as 6, gets the first tint instead of reading past the array.
    Color t = tints[chapter >= 1 && chapter <= 5 ? chapter : 0];
    roundRect(cr, 0, 0, 700, 360, 20);
    fillVertical(cr, 0, 360, pal::kParchment, pal::kCreamDark, true);
    stroke(cr, pal::kWoodDark, 4);
    // The chapter is part of the seed text, so chapter 3 uses "map3" and its patches lie in other
    // places than those of chapter 2.
    Rng rng("map" + std::to_string(chapter));
    for (int i = 0; i < 12; ++i) {
        // The patches are drawn at 0.35 opacity, so they darken where they overlap and the
        // parchment shows through.
        double x = rng.range(40, 660), y = rng.range(40, 320), r = rng.range(20, 46);
        circle(cr, x, y, r);
        setColor(cr, t.alpha(0.35));
        cairo_fill(cr);
    }
    // The trail climbs from the lower left to the upper right. The second curve starts where the
    // first ends, at (420, 180), and leaves in nearly the same direction, so there is no visible
    // kink.
    cairo_move_to(cr, 60, 300);
    cairo_curve_to(cr, 200, 120, 320, 320, 420, 180);
    cairo_curve_to(cr, 500, 80, 600, 200, 650, 70);
    // The pattern is 14 on and 10 off. It has to be set before the stroke, because cairo reads it
    // at that moment.
    double dash[2] = {14, 10};
    cairo_set_dash(cr, dash, 2, 0);
    stroke(cr, pal::kWoodDark.alpha(0.7), 5);
    // The dash pattern stays in the context until it is changed, so it is cleared here; a line
    // added after this point would otherwise come out dashed.
    cairo_set_dash(cr, nullptr, 0, 0);
}

// Serves both the captioned buttons and the hub buttons. The id becomes part of the file name. The
// pointers may be copied freely into drawing functions because the tables below fill them with
// string literals, which live as long as the program.
struct Caption {
    const char* id;
    const char* text;
    Color color;
};

} // namespace

// Each picture() call gives a file name, a size and the function that draws it. The size is often
// written again inside the function, and the two have to be changed together. Functions that use
// loop data capture it by value, so they do not depend on the tables and loop variables here,
// which are gone when this function returns.
void addInterfaceJobs(JobList& jobs) {
    // battle controls and bars
    jobs.picture("battle_bar_hp.png", 400, 24, [](cairo_t* cr) { bar(cr, 400, 24, pal::kHpRed); });
    // The disc is as large as the attack button's picture, 124, with a margin of 2. At 0.85
    // opacity it darkens what is under it without hiding it fully.
    jobs.picture("battle_skill_mark.png", 124, 124, [](cairo_t* cr) {
        circle(cr, 62, 62, 60);
        setColor(cr, Color::hex(0x141018, 0.85));
        cairo_fill(cr);
    });
    jobs.picture("img_joystick_bg.png", 170, 170, [](cairo_t* cr) { joystickBase(cr, 170); });
    // At 76 across the knob fits inside the base's inner ring, which has a radius of 85 * 0.55,
    // about 47.
    jobs.picture("img_joystick.png", 76, 76, [](cairo_t* cr) {
        roundButton(cr, 76, pal::kCream);
        circle(cr, 38, 38, 14);
        stroke(cr, pal::kWoodDark.alpha(0.5), 3);
    });
    jobs.picture("battle/btn_attack.png", 124, 124, [](cairo_t* cr) {
        skillFace(cr, 124, pal::kRed, [](cairo_t* c) {
            // A negative angle tips the right end upwards, since y grows downwards. The rod's
            // upper end lies near (32.5, -32.5), so the star at (26, -26) sits on the rod just
            // below its cap.
            staff(c, -M_PI / 4, 92);
            star(c, 26, -26, 14, 6, 4);
            setColor(c, pal::kWhite);
            cairo_fill(c);
        });
    });
    jobs.picture("battle/btn_heal.png", 84, 84, [](cairo_t* cr) {
        // The button comes first because the icon is drawn over the same 84 pixel square.
        roundButton(cr, 84, pal::kHpGreen);
        icon(cr, "bottle", 84);
    });
    jobs.picture("battle/btn_pause.png", 56, 56, [](cairo_t* cr) { icon(cr, "pause", 56); });
    jobs.picture("battle/btn_aid.png", 84, 84, [](cairo_t* cr) {
        roundButton(cr, 84, pal::kPurple);
        cairo_save(cr);
        // The arrow is moved up and shrunk to make room for the caption: it covers y 17.6 to 56,
        // and the text of size 16 is placed at y 66.
        cairo_translate(cr, 42, 38);
        cairo_scale(cr, 0.6, 0.6);
        upArrow(cr, pal::kGold);
        cairo_restore(cr);
        TextStyle ts;
        ts.size = 16;
        ts.fill = pal::kWhite;
        ts.outlineWidth = 2;
        ts.bold = true;
        text(cr, "辅助", 42, 66, ts);
    });
    // Each frame is larger than the bar that goes in it by an equal border: 224 by 28 against 216
    // by 20 leaves 4 on every side. The boss bar has the same border and the partner bar has 3.
    // Resizing one picture of a pair means resizing the other.
    jobs.picture("battle/bar_frame.png", 224, 28, [](cairo_t* cr) { barFrame(cr, 224, 28); });
    jobs.picture("battle/bar_hp.png", 216, 20, [](cairo_t* cr) { bar(cr, 216, 20, pal::kHpRed); });
    jobs.picture("battle/bar_exp.png", 216, 12, [](cairo_t* cr) { bar(cr, 216, 12, pal::kExpBlue); });
    jobs.picture("battle/bar_boss.png", 300, 22, [](cairo_t* cr) { bar(cr, 300, 22, pal::kPurple); });
    jobs.picture("battle/bar_boss_frame.png", 308, 30, [](cairo_t* cr) { barFrame(cr, 308, 30); });
    jobs.picture("battle/bar_partner.png", 60, 8, [](cairo_t* cr) { bar(cr, 60, 8, pal::kHpGreen); });
    jobs.picture("battle/bar_partner_frame.png", 66, 14, [](cairo_t* cr) { barFrame(cr, 66, 14); });
    jobs.picture("battle/partner_frame.png", 74, 74, [](cairo_t* cr) {
        roundRect(cr, 2, 2, 70, 70, 14);
        // The fill is partly transparent, so what lies behind the frame still shows through.
        fillStroke(cr, Color::hex(0x2b2118, 0.45), pal::kWoodLight, 3);
    });
    jobs.picture("battle/boss_panel.png", 300, 84, [](cairo_t* cr) { darkPanel(cr, 300, 84, 16); });
    jobs.picture("battle/hero_panel.png", 320, 96, [](cairo_t* cr) { darkPanel(cr, 320, 96, 18); });
    jobs.picture("battle/salve_box.png", 96, 96, [](cairo_t* cr) {
        roundRect(cr, 3, 3, 90, 90, 20);
        fillStroke(cr, Color::hex(0x2b2118, 0.35), pal::kWoodLight, 3);
    });
    jobs.picture("battle/go_arrow.png", 130, 74, [](cairo_t* cr) {
        // The outline is symmetrical about y 37, half of the height of 74. The shaft runs from y
        // 18 to 56 and the head from 3 to 71.
        cairo_move_to(cr, 4, 18);
        cairo_line_to(cr, 80, 18);
        cairo_line_to(cr, 80, 3);
        cairo_line_to(cr, 126, 37);
        cairo_line_to(cr, 80, 71);
        cairo_line_to(cr, 80, 56);
        cairo_line_to(cr, 4, 56);
        cairo_close_path(cr);
        fillVertical(cr, 0, 74, Color::hex(0xffe27a), pal::kOrange, true);
        stroke(cr, pal::kOutline, 3.5);
        TextStyle ts;
        ts.size = 28;
        ts.fill = pal::kWhite;
        ts.outline = pal::kRedDark;
        ts.outlineWidth = 2.5;
        ts.bold = true;
        // The text is centred at x 52, left of the picture's middle at 65, because the wide shaft
        // ends at x 80 and the head narrows from there.
        text(cr, "GO", 52, 37, ts);
    });
    jobs.picture("battle/transfer_point.png", 130, 170, [](cairo_t* cr) {
        // The pool of light is drawn first. The portal above it reaches down to y 161 and so
        // covers the middle of the pool, which makes it seem to stand there.
        ellipse(cr, 65, 150, 60, 16);
        fillRadial(cr, 65, 150, 60, Color::hex(0xb0f0ff, 0.9), Color::hex(0x3fa0ff, 0.1));
        ellipse(cr, 65, 85, 46, 76);
        // The gradient's radius of 76 matches the portal's taller half, so the colour fades all
        // the way to the top and bottom.
        fillRadial(cr, 65, 85, 76, Color::hex(0xf0ffff, 0.95), Color::hex(0x4a8aff, 0.35), true);
        stroke(cr, Color::hex(0x2a5ac0), 4);
        swirl(cr, pal::kWhite, 0, 0);
        // The rings shrink towards the centre, from half-sizes of 30 by 52 to 21 by 37 and 12 by
        // 22, which suggests depth.
        for (int i = 0; i < 3; ++i) {
            ellipse(cr, 65, 85, 30 - i * 9, 52 - i * 15);
            stroke(cr, Color::hex(0xffffff, 0.6), 2.5);
        }
    });
    jobs.picture("battle/treasure_box.png", 64, 54, [](cairo_t* cr) {
        roundRect(cr, 4, 20, 56, 30, 4);
        fillVertical(cr, 20, 50, pal::kWoodLight, pal::kWoodDark, true);
        stroke(cr, pal::kOutline, 2.5);
        // The lid overlaps the chest's top edge by 2. Its control points lie at y 2 but only pull
        // the curve, whose highest point is 0.25 * 22 + 0.75 * 2 = 7.
        cairo_move_to(cr, 4, 22);
        cairo_curve_to(cr, 4, 2, 60, 2, 60, 22);
        cairo_close_path(cr);
        fillVertical(cr, 4, 22, pal::kWoodLight.lighter(0.1), pal::kWood, true);
        stroke(cr, pal::kOutline, 2.5);
        // The gold band and then the lock come last, because they run across both the lid and the
        // chest.
        cairo_rectangle(cr, 28, 14, 8, 36);
        fillStroke(cr, pal::kGold, pal::kOutline, 1.5);
        roundRect(cr, 26, 20, 12, 12, 2);
        fillStroke(cr, pal::kGold, pal::kOutline, 1.5);
    });
    jobs.picture("win_light.png", 420, 420, [](cairo_t* cr) { winLight(cr, 420); });

    // loot and reward icons
    jobs.picture("gold_icon.png", 80, 80, [](cairo_t* cr) { icon(cr, "gold", 80); });
    jobs.picture("salve_icon.png", 80, 80, [](cairo_t* cr) { icon(cr, "bottle", 80); });
    jobs.picture("salve3_icon.png", 80, 80, [](cairo_t* cr) { icon(cr, "bottle3", 80); });
    jobs.picture("battle_salve_1.png", 48, 48, [](cairo_t* cr) { icon(cr, "bottle", 48); });
    jobs.picture("check.png", 48, 48, [](cairo_t* cr) { icon(cr, "check", 48); });
    jobs.picture("select_frame.png", 100, 100, [](cairo_t* cr) { glowFrame(cr, 100, 100, false); });
    jobs.picture("select_frame2.png", 70, 70, [](cairo_t* cr) { glowFrame(cr, 70, 70, false); });
    jobs.picture("moregame.png", 170, 64, [](cairo_t* cr) { button(cr, 170, 64, pal::kBlue, "更多游戏"); });
    jobs.picture("accept.png", 140, 56, [](cairo_t* cr) { button(cr, 140, 56, pal::kBamboo, "领取"); });

    // the hero's skills
    struct Skill {
        // The name has to contain "_1.png", since the name of the grey picture is made from it
        // below.
        const char* file;
        Color base;
        std::function<void(cairo_t*)> symbol;
    };
    std::vector<Skill> skills = {
        {"battle_skill1_1.png", pal::kBamboo,
         [](cairo_t* c) {
             // The swirl goes under the staff, so the rod stays whole where they cross.
             swirl(c, pal::kCream, 34, 6);
             staff(c, -0.6, 70);
         }},
        {"battle_skill2_1.png", pal::kBlue,
         [](cairo_t* c) {
             // Three speed lines are gathered in one path and stroked together. They run in under
             // the left end of the staff, which is drawn after them.
             for (int i = 0; i < 3; ++i) {
                 cairo_move_to(c, -44, -16 + i * 16);
                 cairo_line_to(c, -16, -16 + i * 16);
             }
             stroke(c, pal::kCream, 5);
             staff(c, 0, 76);
         }},
        {"battle_skill3_1.png", pal::kOrange,
         [](cairo_t* c) {
             staff(c, M_PI / 2, 62);
             // The cracked ground is stroked over the foot of the upright staff, whose cap reaches
             // y 37, so the staff seems to be driven into it.
             cairo_move_to(c, -40, 36);
             cairo_line_to(c, -18, 28);
             cairo_line_to(c, -6, 38);
             cairo_line_to(c, 10, 26);
             cairo_line_to(c, 22, 36);
             cairo_line_to(c, 40, 28);
             stroke(c, pal::kOutline, 5);
             for (int k : {-1, 1}) {
                 star(c, k * 28, 10, 9, 3, 4);
                 setColor(c, pal::kWhite);
                 cairo_fill(c);
             }
         }},
        {"battle_dazhao_1.png", pal::kRed,
         [](cairo_t* c) {
             // At 1.4 the flame reaches from y -48 to about 30 and nearly fills the symbol's
             // height, so it shows around the smaller figure in front of it.
             flame(c, 0, -6, 1.4);
             cairo_save(c);
             cairo_scale(c, 0.6, 0.6);
             // icon() draws from its top left corner, so the origin moves back by half of 100 in
             // x. The shift happens in scaled units: the figure covers x -30 to 30 and, being set
             // a little lower, y -24 to 36.
             cairo_translate(c, -50, -40);
             icon(c, "hero", 100);
             cairo_restore(c);
         }},
        {"battle_skill5_1.png", Color::hex(0x3fb6a8), [](cairo_t* c) { swirl(c, pal::kWhite, 30, 7); }},
        {"battle_skill6_1.png", pal::kHpGreen,
         [](cairo_t* c) {
             cairo_save(c);
             cairo_scale(c, 0.9, 0.9);
             heartShape(c);
             cairo_restore(c);
             // The leaf is added after the restore, so the heart's scale of 0.9 does not apply to
             // it.
             cairo_move_to(c, 0, -24);
             cairo_curve_to(c, 16, -44, 34, -36, 34, -36);
             cairo_curve_to(c, 26, -20, 12, -18, 0, -24);
             fillStroke(c, pal::kBambooLight, pal::kOutline, 2.5);
         }},
    };
    for (const Skill& s : skills) {
        // A copy for the drawing functions to capture, because the table is destroyed when this
        // function returns.
        Skill copy = s;
        jobs.picture(s.file, 80, 80, [copy](cairo_t* cr) { skillFace(cr, 80, copy.base, copy.symbol); });
        std::string grey = std::string(s.file);
        // Turns battle_skill1_1.png into battle_skill1_2.png. For a name without "_1.png" find()
        // returns npos and replace() throws std::out_of_range.
        grey.replace(grey.find("_1.png"), 6, "_2.png");
        // Only the base colour changes to grey; the symbol is drawn in its usual colours.
        jobs.picture(grey, 80, 80, [copy](cairo_t* cr) { skillFace(cr, 80, pal::kGrey, copy.symbol); });
    }

    // partner skills, numbered by partner and skill
    struct PSkill {
        // The id becomes the file name, so 111 is written as partnerSkillIcon/111.png.
        int id;
        Color base;
        std::function<void(cairo_t*)> symbol;
    };
    // The waves share a centre at x -24 and have radii of 18, 32 and 46. Each spans 0.8 radians
    // above and below the x axis, so they open to the right, and the last one reaches x 22.
    auto soundwave = [](cairo_t* c) {
        for (int i = 0; i < 3; ++i) {
            cairo_new_path(c);
            cairo_arc(c, -24, 0, 18 + i * 14, -0.8, 0.8);
            stroke(c, pal::kOutline, 8);
            cairo_new_path(c);
            cairo_arc(c, -24, 0, 18 + i * 14, -0.8, 0.8);
            stroke(c, pal::kCream, 4.5);
        }
    };
    auto thorns = [](cairo_t* c) {
        for (int i = 0; i < 4; ++i) {
            // The thorns stand at x -30, -10, 10 and 30. Odd ones are 10 taller, so the tips
            // alternate between y -26 and -36.
            double x = -30 + i * 20;
            cairo_move_to(c, x - 9, 30);
            cairo_line_to(c, x + 2, -26 - (i % 2) * 10);
            cairo_line_to(c, x + 9, 30);
            cairo_close_path(c);
            fillStroke(c, Color::hex(0x7ab04a), pal::kOutline, 2.5);
        }
    };
    auto ball = [](cairo_t* c) {
        circle(c, 0, 0, 26);
        // The gradient is centred up and to the left of the ball's middle, so the bright spot
        // looks like light from that side.
        fillRadial(c, -8, -8, 32, pal::kWhite, Color::hex(0x3f8aff), true);
        stroke(c, pal::kOutline, 3);
        bolt(c, 0, 0, 0.6);
    };
    auto rain = [](cairo_t* c) {
        // The second bolt sits 4 higher than the first, which keeps the pair from looking like a
        // copied stamp.
        bolt(c, -18, 0, 0.8);
        bolt(c, 18, -4, 0.8);
    };
    auto stomp = [](cairo_t* c) {
        ellipse(c, 0, -4, 22, 18);
        // The toes are centred at x -16, 0 and 16. The middle one reaches down to y -19, past the
        // pad's top edge at -22, so the two join.
        for (int i = 0; i < 3; ++i)
            circle(c, -16 + i * 16, -26, 7);
        fillStroke(c, Color::hex(0x7aa84a), pal::kOutline, 3);
        cairo_move_to(c, -36, 28);
        cairo_line_to(c, 36, 28);
        stroke(c, pal::kOutline, 4);
    };
    // The crack is drawn first and the rocks cover its middle. Its ends at x -36 and 36 stay
    // visible beyond them.
    auto quake = [](cairo_t* c) {
        cairo_move_to(c, -36, 8);
        cairo_line_to(c, -12, -6);
        cairo_line_to(c, 0, 10);
        cairo_line_to(c, 14, -8);
        cairo_line_to(c, 36, 6);
        stroke(c, pal::kOutline, 6);
        rocks(c);
    };
    auto dash = [](cairo_t* c) {
        circle(c, 10, 0, 22);
        fillStroke(c, Color::hex(0xb08a5a), pal::kOutline, 3);
        // The speed lines end at x -18, which leaves a gap of 6 before the ball's left edge at
        // -12.
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(c, -40, -14 + i * 14);
            cairo_line_to(c, -18, -14 + i * 14);
        }
        stroke(c, pal::kCream, 5);
    };
    auto shieldUp = [](cairo_t* c) {
        shieldShape(c, pal::kBlue);
        cairo_save(c);
        // At 0.45 the arrow covers about y -15 to 14, well inside the shield, which runs from -30
        // to 34.
        cairo_scale(c, 0.45, 0.45);
        upArrow(c, pal::kGold);
        cairo_restore(c);
    };
    auto fireballs = [](cairo_t* c) {
        flame(c, -14, 8, 0.7);
        // The second fireball is drawn over the first where they meet, so it appears to be in
        // front.
        flame(c, 14, -8, 0.7);
    };
    auto critUp = [](cairo_t* c) {
        // The star is wide enough to keep a coloured field behind the single character, which is
        // drawn last.
        star(c, 0, 0, 32, 14, 8);
        fillStroke(c, pal::kOrange, pal::kOutline, 3);
        TextStyle ts;
        ts.size = 22;
        ts.fill = pal::kWhite;
        ts.outlineWidth = 2;
        ts.bold = true;
        text(c, "暴", 0, 0, ts);
    };
    auto smallTornado = [](cairo_t* c) { tornado(c, 0, 0, 0.8); };
    auto bigTornado = [](cairo_t* c) {
        // The smaller funnel goes first, so the larger one stands in front of it.
        tornado(c, -14, 4, 0.7);
        tornado(c, 16, -4, 0.9);
    };
    auto attackUp = [](cairo_t* c) {
        cairo_save(c);
        // The icon is 100 wide and drawn from its corner, so moving back by 50 both ways centres
        // it on the symbol's origin.
        cairo_translate(c, -50, -50);
        icon(c, "attack", 100);
        // This undoes the shift before the arrow is placed. Without it the arrow would land at
        // (-30, -32) instead of (20, 18).
        cairo_restore(c);
        cairo_save(c);
        cairo_translate(c, 20, 18);
        cairo_scale(c, 0.4, 0.4);
        upArrow(c, pal::kGold);
        cairo_restore(c);
    };
    auto shieldBash = [](cairo_t* c) {
        shieldShape(c, Color::hex(0x9aa6b2));
        star(c, 0, 0, 12, 5);
        fillStroke(c, pal::kGold, pal::kOutline, 2);
        // The impact lines start at x 32, to the right of the shield, whose top corner is at 26.
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(c, 32, -14 + i * 14);
            cairo_line_to(c, 46, -14 + i * 14);
        }
        stroke(c, pal::kWhite, 4);
    };
    auto teamShield = [](cairo_t* c) {
        cairo_save(c);
        cairo_translate(c, -12, 4);
        cairo_scale(c, 0.8, 0.8);
        // The darker shield has to be drawn first, because the brighter one covers part of it and
        // so reads as the nearer.
        shieldShape(c, pal::kBlue.darker(0.2));
        cairo_restore(c);
        cairo_save(c);
        cairo_translate(c, 12, -4);
        cairo_scale(c, 0.8, 0.8);
        shieldShape(c, pal::kBlue);
        cairo_restore(c);
    };
    auto beam = [](cairo_t* c) { eye(c); };
    // The same claws serve for 111 and 421, which differ in base colour alone. Ids have to be
    // unique, as two equal ones would give two jobs the same file name.
    std::vector<PSkill> pskills = {
        {111, pal::kOrange, [](cairo_t* c) { claws(c); }},
        {112, pal::kGold, soundwave},
        {121, pal::kBamboo, thorns},
        {122, pal::kHpGreen, [](cairo_t* c) { crossShape(c); }},
        {211, pal::kBlue, ball},
        {212, pal::kBlueDark, rain},
        {221, Color::hex(0x7aa84a), stomp},
        {222, pal::kWood, quake},
        {311, Color::hex(0xb08a5a), dash},
        {312, pal::kBlue, shieldUp},
        {321, pal::kRed, fireballs},
        {322, pal::kOrange, critUp},
        {411, Color::hex(0x3fb6a8), smallTornado},
        {412, Color::hex(0x2f8a80), bigTornado},
        {421, pal::kWoodDark, [](cairo_t* c) { claws(c); }},
        {422, pal::kRed, attackUp},
        {511, Color::hex(0x7e8a96), shieldBash},
        {512, pal::kBlueDark, teamShield},
        {521, pal::kPurple,
         [](cairo_t* c) {
             rocks(c);
             // The bolt comes after the rocks so that it strikes over them. At 0.5 it is 30 units
             // high.
             bolt(c, 24, -14, 0.5);
         }},
        {522, Color::hex(0x6a3a8a), beam},
    };
    for (const PSkill& s : pskills) {
        PSkill copy = s;
        jobs.picture("partnerSkillIcon/" + std::to_string(s.id) + ".png", 64, 64,
                     [copy](cairo_t* cr) { partnerSkill(cr, 64, copy.base, copy.symbol); });
    }

    // title badges: the achievement that earns each title, on a ribbon coloured by its group
    struct Title {
        // The first two digits of the id choose the ribbon's colour, and the whole id is the file
        // name.
        int id;
        const char* name;
    };
    // The array size has to match the number of entries. A shorter list would leave entries with a
    // null name, and building a std::string from null is undefined.
    const Title titles[16] = {
        {1104, "金币掠夺者"}, {1404, "不朽英雄"}, {1704, "神鬼战士"}, {2002, "初试拳脚"},
        {1105, "脑袋只有钱"}, {1603, "活灵活现"}, {2003, "勇闯异域"}, {2004, "穿梭寰宇"},
        {1003, "初露锋芒"},   {1502, "武具大师"}, {2005, "无惧寒冰"}, {1004, "身经百战"},
        {1205, "无尽的愤怒"}, {1902, "不死之身"}, {2006, "终极之战"}, {2101, "时代英雄"}};
    for (const Title& t : titles) {
        // Integer division drops the last two digits: 1104 gives group 11 and 2101 gives 21. Ids
        // 1003 and 1004 give 10, which has no colour of its own below and falls through to grey.
        int group = t.id / 100;
        Color c = group == 11   ? pal::kGoldDark
                  : group == 12 ? pal::kRed
                  : group == 14 ? pal::kBlue
                  : group == 15 ? pal::kWood
                  : group == 16 ? Color::hex(0x3fb6a8)
                  : group == 17 ? pal::kOrange
                  : group == 19 ? pal::kPurple
                  : group == 21 ? pal::kRedDark
                  : group == 20 ? pal::kBamboo
                                : pal::kGrey;
        std::string name = t.name;
        jobs.picture("title_img/" + std::to_string(t.id) + ".png", 160, 46,
                     [c, name](cairo_t* cr) { ribbon(cr, 160, 46, c, name); });
    }

    // tutorial pointers: blinking frames sized for their targets, and the hint bubbles
    struct Frame {
        // round selects the shape: an ellipse that fits the picture, or a rectangle with rounded
        // corners.
        const char* file;
        int w, h;
        bool round;
    };
    const Frame frames[] = {
        {"newHandGuide_frame.png", 220, 220, true}, {"newHandGuide_frame2.png", 130, 130, true},
        {"newHandGuide_frame3.png", 92, 92, true},  {"newHandGuide_frame4.png", 150, 110, false},
        {"newHandGuide_frame5.png", 72, 72, false}, {"newHandGuide_frame6.png", 170, 74, false},
        {"newHandGuide_frame7.png", 72, 72, true},  {"newHandGuide_frame8.png", 180, 74, false}};
    for (const Frame& f : frames) {
        Frame copy = f;
        // The picture and the drawing take their size from the same entry, so here the two cannot
        // drift apart.
        jobs.picture(f.file, f.w, f.h, [copy](cairo_t* cr) { glowFrame(cr, copy.w, copy.h, copy.round); });
    }
    struct Hint {
        const char* file;
        const char* text;
    };
    const Hint hints[] = {
        {"newHandGuide/1.png", "拖动摇杆，控制熊猫移动"},   {"newHandGuide/2.png", "点击这里，挥棍攻击！"},
        {"newHandGuide/3.png", "点击释放技能！"},           {"newHandGuide/4.png", "点击装备，把它穿上吧"},
        {"newHandGuide/5.png", "点击强化，提升装备"},       {"newHandGuide/6.png", "生命不足时，点击喝血瓶"},
        {"newHandGuide/7.png", "选择伙伴，放入阵型"},       {"newHandGuide/8.png", "点击出战，开始冒险"},
        {"newHandGuide/9.png", "点击伙伴头像，为伙伴补血"}, {"newHandGuide/10.png", "拖动滑块，设置自动补血"},
        {"newHandGuide/rising.png", "免费复活一次！"},      {"newHandGuide/skillopen.png", "新技能开启！"}};
    for (const Hint& h : hints) {
        // The drawing function gets its own copy of the text and does not need the table.
        std::string t = h.text;
        // The attack hint stands at the right edge (the battle moves it in to fit the screen):
        // its tail points down from its right end, at the attack button.
        const bool tailRight = std::string(h.file) == "newHandGuide/2.png";
        jobs.picture(h.file, 280, 78, [t, tailRight](cairo_t* cr) { bubble(cr, 280, 78, t, tailRight); });
    }

    // the pointing hand of the finger pointers: a white glove whose index finger points up,
    // its tip at the top centre of the picture
    jobs.picture("newHandGuide/finger.png", 80, 100, [](cairo_t* cr) {
        // Round joins stay set for the rest of this picture, so corners in the outlines are not
        // pointed.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // the three folded fingers and the thumb
        for (int i = 0; i < 3; ++i) {
            // The fingers are 13 wide but only 11 apart, so neighbours overlap by 2 and share an
            // edge. Their lower ends, at y 70 to 74, are covered by the palm, which is drawn
            // later.
            roundRect(cr, 40 + i * 11, 44 + i * 2, 13, 26, 6.5);
            fillStroke(cr, pal::kWhite, pal::kOutline, 3);
        }
        roundRect(cr, 12, 52, 26, 14, 7);
        fillStroke(cr, pal::kWhite, pal::kOutline, 3);
        // the palm and the cuff
        roundRect(cr, 22, 52, 50, 34, 14);
        // The palm hides the inner ends of the fingers and the thumb. Drawn any earlier, it would
        // show their outlines across the hand.
        fillStroke(cr, pal::kWhite, pal::kOutline, 3);
        // The cuff starts at y 82, 4 above the palm's lower edge, and covers that edge so that no
        // gap is left.
        roundRect(cr, 26, 82, 42, 14, 5);
        fillStroke(cr, pal::kCreamDark, pal::kOutline, 3);
        // the pointing finger
        roundRect(cr, 27, 4, 15, 58, 7.5);
        // This finger comes after the palm because it should lie on it: its lower end, at y 62,
        // overlaps the palm's top at 52.
        fillStroke(cr, pal::kWhite, pal::kOutline, 3);
        roundRect(cr, 30, 8, 9, 7, 3.5);
        setColor(cr, pal::kCream);
        cairo_fill(cr);
    });

    // store items
    jobs.picture("store/9005.png", 100, 100, [](cairo_t* cr) {
        // The partner skill tile is reused at 100 pixels. Symbols are scaled to fit the tile, so
        // the coordinates stay those of the usual box.
        partnerSkill(cr, 100, Color::hex(0x3fb6a8), [](cairo_t* c) { swirl(c, pal::kWhite, 30, 8); });
    });
    jobs.picture("store/9006.png", 100, 100, [](cairo_t* cr) {
        partnerSkill(cr, 100, pal::kHpGreen, [](cairo_t* c) { heartShape(c); });
    });
    jobs.picture("store/bought.png", 110, 52, [](cairo_t* cr) {
        cairo_save(cr);
        // The origin moves to the picture's centre before the turn, so the stamp tilts about its
        // own middle. In the other order the centre itself would swing away.
        cairo_translate(cr, 55, 26);
        cairo_rotate(cr, -0.15);
        roundRect(cr, -50, -20, 100, 40, 8);
        // The frame is stroked but not filled, so whatever is under the stamp stays visible inside
        // it.
        stroke(cr, pal::kRed, 4);
        TextStyle ts;
        ts.size = 24;
        ts.fill = pal::kRed;
        ts.bold = true;
        text(cr, "已购买", 0, 0, ts);
        cairo_restore(cr);
    });

    // buttons: plain faces in five colours, pressed looks, and captioned ones
    struct Face {
        const char* name;
        Color color;
    };
    const Face faces[] = {{"green", pal::kBamboo}, {"orange", pal::kOrange}, {"red", pal::kRed},
                          {"blue", pal::kBlue},    {"grey", pal::kGrey},     {"purple", pal::kPurple}};
    // Each colour gives two files of equal size, the normal face and one ending in _p for the
    // pressed look, which the last argument of button() selects.
    for (const Face& f : faces) {
        Color c = f.color;
        jobs.picture(std::string("ui/btn_") + f.name + ".png", 160, 60,
                     [c](cairo_t* cr) { button(cr, 160, 60, c, ""); });
        jobs.picture(std::string("ui/btn_") + f.name + "_p.png", 160, 60,
                     [c](cairo_t* cr) { button(cr, 160, 60, c, "", true); });
    }
    // The colour word in an id is just part of the file name. The face is painted from the third
    // field, so both have to be changed when a button gets another colour. Ids also have to differ
    // from each other.
    const Caption captions[] = {
        {"green_start", "开始游戏", pal::kBamboo},
        {"green_newgame", "新的游戏", pal::kBamboo},
        {"green_continue", "继续游戏", pal::kBamboo},
        {"green_confirm", "确定", pal::kBamboo},
        {"red_cancel", "取消", pal::kRed},
        {"orange_back", "返回", pal::kOrange},
        {"orange_strengthen", "强化", pal::kOrange},
        {"orange_strongmax", "一键满级", pal::kOrange},
        {"red_sell", "出售", pal::kRed},
        {"green_buy", "购买", pal::kBamboo},
        {"green_equip", "装备", pal::kBamboo},
        {"orange_unequip", "卸下", pal::kOrange},
        {"green_claim", "领取", pal::kBamboo},
        {"orange_levelup", "升级", pal::kOrange},
        {"orange_unlock", "解锁", pal::kOrange},
        {"red_fight", "出战", pal::kRed},
        {"red_battle", "战斗", pal::kRed},
        {"orange_replay", "重新挑战", pal::kOrange},
        {"green_next", "下一关", pal::kBamboo},
        {"blue_home", "返回主城", pal::kBlue},
        {"blue_shop", "商店", pal::kBlue},
        {"blue_help", "帮助", pal::kBlue},
        {"blue_about", "关于", pal::kBlue},
        {"grey_exit", "退出游戏", pal::kGrey},
        {"red_delete", "删除", pal::kRed},
        {"green_revive", "复活", pal::kBamboo},
        {"grey_giveup", "放弃", pal::kGrey},
        {"green_resume", "继续战斗", pal::kBamboo},
        {"blue_selectstage", "选择关卡", pal::kBlue},
        {"blue_formation", "阵型", pal::kBlue},
        {"blue_herohouse", "英雄小屋", pal::kBlue},
        {"blue_partnerhouse", "伙伴之家", pal::kBlue},
        {"purple_title", "称号", pal::kPurple},
        {"purple_raid", "精英副本", pal::kPurple},
        {"green_flip", "翻牌", pal::kBamboo},
        {"orange_upgrade_skill", "技能升级", pal::kOrange},
        {"orange_restart", "重新开始", pal::kOrange},
        {"blue_task", "任务", pal::kBlue},
        {"blue_achievement", "成就", pal::kBlue},
        {"green_gift", "领取礼包", pal::kBamboo},
    };
    for (const Caption& c : captions) {
        Caption copy = c;
        // The id is placed between a fixed prefix and suffix, so green_start gives
        // ui/btn_green_start.png and ui/btn_green_start_p.png.
        jobs.picture(std::string("ui/btn_") + c.id + ".png", 160, 60,
                     [copy](cairo_t* cr) { button(cr, 160, 60, copy.color, copy.text); });
        jobs.picture(std::string("ui/btn_") + c.id + "_p.png", 160, 60,
                     [copy](cairo_t* cr) { button(cr, 160, 60, copy.color, copy.text, true); });
    }
    jobs.picture("ui/btn_close.png", 56, 56, [](cairo_t* cr) { icon(cr, "close", 56); });

    // icons
    for (const char* n :
         {"gold",  "coin",     "bottle",    "exp",      "star_on",   "star_off", "lock",        "check",
          "close", "sound_on", "sound_off", "music_on", "music_off", "pause",    "arrow_left",  "arrow_right",
          "plus",  "hp",       "attack",    "defence",  "level",     "task",     "achievement", "daily",
          "gift",  "shop",     "formation", "partner",  "hero",      "map",      "combat",      "battle"}) {
        // One string serves as both the icon's name and part of the file name, so each entry has
        // to be a name that icon() knows.
        std::string name = n;
        jobs.picture("ui/icon_" + name + ".png", 48, 48, [name](cairo_t* cr) { icon(cr, name, 48); });
    }
    jobs.picture("ui/star_big_on.png", 72, 72, [](cairo_t* cr) { icon(cr, "star_on", 72); });
    jobs.picture("ui/star_big_off.png", 72, 72, [](cairo_t* cr) { icon(cr, "star_off", 72); });

    // hub buttons: a round badge with an icon and a caption plate
    const Caption hub[] = {{"heroHouse", "英雄小屋", pal::kRed}, {"partnerHouse", "伙伴之家", pal::kOrange},
                           {"setFighting", "阵型", pal::kBlue},  {"shop", "商店", pal::kPurple},
                           {"task", "任务", pal::kWood},         {"achievement", "成就", pal::kGoldDark},
                           {"daily", "每日奖励", pal::kRed},     {"login_gift", "登录礼包", pal::kOrange},
                           {"battle", "战斗", pal::kRed},        {"title", "称号", pal::kPurple}};
    // Matched to the hub table by position: the second entry, partner, belongs to partnerHouse.
    // The loop counts the hub table alone, so a button added there without an icon here would read
    // past the end of this array.
    const char* hubIcons[] = {"hero",        "partner", "formation", "shop",   "task",
                              "achievement", "daily",   "gift",      "battle", "level"};
    for (size_t i = 0; i < std::size(hub); ++i) {
        Caption copy = hub[i];
        std::string ic = hubIcons[i];
        jobs.picture(std::string("menu/btn_") + copy.id + ".png", 120, 120, [copy, ic](cairo_t* cr) {
            cairo_save(cr);
            // This shift and the next one add up. The 88 wide button is centred at (60, 46), and
            // the 56 wide icon starts at (32, 16), which puts its centre at (60, 44), directly
            // above.
            cairo_translate(cr, 16, 2);
            roundButton(cr, 88, copy.color);
            cairo_translate(cr, 16, 14);
            icon(cr, ic, 56);
            // Back to the picture's own origin, so the ribbon's position does not build on the two
            // shifts.
            cairo_restore(cr);
            cairo_save(cr);
            // The ribbon starts at y 84 while the button's square ends at 90, so it is drawn last
            // to overlap the lower rim.
            cairo_translate(cr, 4, 84);
            ribbon(cr, 112, 34, pal::kWood, copy.text);
            cairo_restore(cr);
        });
    }

    // panels and frames
    jobs.picture("ui/panel_large.png", 660, 420, [](cairo_t* cr) { panel(cr, 660, 420, 24); });
    jobs.picture("ui/panel_medium.png", 440, 300, [](cairo_t* cr) { panel(cr, 440, 300, 20); });
    jobs.picture("ui/panel_small.png", 320, 200, [](cairo_t* cr) { panel(cr, 320, 200, 18); });
    jobs.picture("ui/panel_tooltip.png", 280, 130, [](cairo_t* cr) { darkPanel(cr, 280, 130, 12); });
    jobs.picture("ui/panel_topbar.png", 800, 70, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, 800, 62);
        fillVertical(cr, 0, 62, pal::kWoodLight, pal::kWood);
        // The dark edge starts 2 above the end of the plank at y 62, so the two overlap without a
        // seam. It ends at 66, and the last 4 rows of the picture stay empty.
        cairo_rectangle(cr, 0, 60, 800, 6);
        setColor(cr, pal::kWoodDark);
        cairo_fill(cr);
        // The seams between planks fall every 100 pixels from 0 to 700. They are collected in one
        // path, stroked once and stop where the dark edge begins.
        for (int x = 0; x < 800; x += 100) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, 60);
        }
        stroke(cr, pal::kWoodDark.alpha(0.5), 2);
    });
    jobs.picture("ui/title_plate.png", 300, 62, [](cairo_t* cr) { ribbon(cr, 300, 62, pal::kRed, ""); });
    jobs.picture("ui/slot_item.png", 72, 72, [](cairo_t* cr) {
        roundRect(cr, 2, 2, 68, 68, 12);
        fillStroke(cr, pal::kCreamDark.darker(0.08), pal::kWoodDark, 2.5);
        roundRect(cr, 7, 7, 58, 58, 9);
        stroke(cr, pal::kWood.alpha(0.5), 1.5);
    });
    for (const char* kind : {"weapon", "armour", "accessory", "rune"}) {
        std::string k = kind;
        jobs.picture("ui/slot_" + k + ".png", 84, 84, [k](cairo_t* cr) {
            roundRect(cr, 2, 2, 80, 80, 14);
            fillStroke(cr, pal::kCreamDark.darker(0.1), pal::kWoodDark, 3);
            // The order has to match the indices chosen on the next line.
            static const char* label[] = {"武器", "护甲", "饰品", "符石"};
            // rune has no test of its own: it is what remains, so a new kind added to the list
            // would also get the fourth label unless it is given a case here.
            int i = k == "weapon" ? 0 : k == "armour" ? 1 : k == "accessory" ? 2 : 3;
            TextStyle ts;
            ts.size = 20;
            ts.fill = pal::kWood.alpha(0.8);
            ts.bold = true;
            text(cr, label[i], 42, 42, ts);
        });
    }
    jobs.picture("ui/list_row.png", 580, 86, [](cairo_t* cr) {
        roundRect(cr, 2, 2, 576, 82, 14);
        fillVertical(cr, 0, 86, pal::kCream, pal::kParchment, true);
        stroke(cr, pal::kWood, 2.5);
    });
    jobs.picture("ui/tab_on.png", 140, 50, [](cairo_t* cr) { button(cr, 140, 50, pal::kOrange, ""); });
    // An inactive tab uses the pressed look as well as a duller colour, and has the same size as
    // the active one.
    jobs.picture("ui/tab_off.png", 140, 50, [](cairo_t* cr) { button(cr, 140, 50, pal::kWood, "", true); });
    jobs.picture("ui/page_dot_on.png", 16, 16, [](cairo_t* cr) {
        circle(cr, 8, 8, 6);
        fillStroke(cr, pal::kGold, pal::kOutline, 1.5);
    });
    // Same circle as the lit dot with another fill, so exchanging the two pictures does not move
    // anything.
    jobs.picture("ui/page_dot_off.png", 16, 16, [](cairo_t* cr) {
        circle(cr, 8, 8, 6);
        fillStroke(cr, pal::kCreamDark, pal::kOutline, 1.5);
    });
    // The loading bar is 500 by 26, which leaves a border of 4 inside this frame. The slider's
    // fill leaves 3 inside its track.
    jobs.picture("ui/bar_frame.png", 508, 34, [](cairo_t* cr) { barFrame(cr, 508, 34); });
    jobs.picture("ui/bar_loading.png", 500, 26, [](cairo_t* cr) { bar(cr, 500, 26, pal::kBamboo); });
    jobs.picture("ui/slider_track.png", 220, 18, [](cairo_t* cr) { barFrame(cr, 220, 18); });
    jobs.picture("ui/slider_fill.png", 214, 12, [](cairo_t* cr) { bar(cr, 214, 12, pal::kHpRed); });
    jobs.picture("ui/slider_thumb.png", 36, 36, [](cairo_t* cr) {
        // The button has to come first, as the bottle covers the same 36 pixel square.
        roundButton(cr, 36, pal::kCream);
        icon(cr, "bottle", 36);
    });
    jobs.picture("ui/mask.png", 16, 16, [](cairo_t* cr) {
        setColor(cr, Color{0, 0, 0, 0.6});
        // cairo_paint covers the whole surface without a path. Every pixel is the same black at
        // 0.6 opacity, so the small picture can be stretched to any size.
        cairo_paint(cr);
    });
    // Front and back have the same size, outline and inner border position, so the card keeps its
    // shape when one replaces the other.
    jobs.picture("ui/card_back.png", 120, 160, [](cairo_t* cr) {
        roundRect(cr, 3, 3, 114, 154, 14);
        fillVertical(cr, 0, 160, pal::kRed.lighter(0.1), pal::kRedDark, true);
        stroke(cr, pal::kOutline, 3);
        roundRect(cr, 12, 12, 96, 136, 10);
        stroke(cr, pal::kGold, 3);
        cairo_save(cr);
        // Centres the 60 pixel icon: it covers x 30 to 90 of 120 and y 50 to 110 of 160.
        cairo_translate(cr, 30, 50);
        icon(cr, "hero", 60);
        cairo_restore(cr);
    });
    jobs.picture("ui/card_front.png", 120, 160, [](cairo_t* cr) {
        roundRect(cr, 3, 3, 114, 154, 14);
        fillVertical(cr, 0, 160, pal::kCream, pal::kCreamDark, true);
        stroke(cr, pal::kOutline, 3);
        roundRect(cr, 12, 12, 96, 136, 10);
        stroke(cr, pal::kWoodLight, 2);
    });
    jobs.picture("ui/result_win.png", 320, 110, [](cairo_t* cr) { ribbon(cr, 320, 110, pal::kRed, "胜利"); });
    jobs.picture("ui/result_lose.png", 320, 110,
                 [](cairo_t* cr) { ribbon(cr, 320, 110, pal::kGrey, "失败"); });
    jobs.picture("ui/stage_node.png", 84, 84, [](cairo_t* cr) {
        roundButton(cr, 84, pal::kOrange);
        // The star is centred 2 above the button's middle at y 42. The lock of the closed node is
        // centred on the same point, (42, 40).
        star(cr, 42, 40, 20, 9);
        fillStroke(cr, pal::kGold, pal::kOutline, 2);
    });
    jobs.picture("ui/stage_node_lock.png", 84, 84, [](cairo_t* cr) {
        roundButton(cr, 84, pal::kGrey);
        cairo_save(cr);
        // Half of 48 is 24, so starting at (18, 16) puts the lock's centre at (42, 40).
        cairo_translate(cr, 18, 16);
        icon(cr, "lock", 48);
        cairo_restore(cr);
    });
    // The chapters match the range for which stageMap has its own tints. The number is captured by
    // value, because c changes with each round and ends with the loop.
    for (int c = 1; c <= 5; ++c)
        jobs.picture("select/map_" + std::to_string(c) + ".png", 700, 360,
                     [c](cairo_t* cr) { stageMap(cr, c); });
    // The kind is the folder, the seed of the backdrop and the switch for its extras. start and
    // select get just the common scenery, menu adds the house, and loading has dark colours and a
    // caption.
    for (const char* kind : {"start", "menu", "loading", "select"}) {
        std::string k = kind;
        jobs.picture(k + "/bg.png", 800, 480, [k](cairo_t* cr) { backdrop(cr, k); });
    }
    jobs.picture("start/logo.png", 420, 140, [](cairo_t* cr) { ribbon(cr, 420, 140, pal::kRed, "熊猫人"); });
}

} // namespace assetgen
