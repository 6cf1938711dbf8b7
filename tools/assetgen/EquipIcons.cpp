// Equipment icons "equip/TKQ.png": tier T (1-5, 9), kind K (1 weapon, 2 armour, 3 accessory,
// 4 rune), quality Q (1-4). The frame shows the quality colour, the glyph shows kind and tier,
// the corner badge the tier.
#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Generators.h"
#include "tools/assetgen/Palette.h"

#include <cmath>
#include <string>

namespace assetgen {
namespace {

using namespace draw;
namespace pal = palette;

// drawIcon scales the glyph by 0.0068 of the icon size, so at 60 pixels one unit is 0.408 pixels
// and this outline about 1.6.
constexpr double kLine = 4.0; // glyph outline width in glyph units (a 100 x 100 box)

void outlined(cairo_t* cr, const Color& fill) {
    fillStroke(cr, fill, pal::kOutline, kLine);
}

// --- weapons: the hero fights with a staff; each tier has its own head -------------------------

void shaft(cairo_t* cr, const Color& c, double len = 80, double w = 9) {
    // The staff stands upright around the origin, from y -40 to 40 at the default length; the
    // heads are painted later and cover its upper end.
    roundRect(cr, -w / 2, -len / 2, w, len, w / 2);
    outlined(cr, c);
    // grip wrapping
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, -w / 2, 8 + i * 6);
        cairo_line_to(cr, w / 2, 4 + i * 6);
    }
    stroke(cr, pal::kOutline.alpha(0.6), 2);
}

// Draws an upright weapon in a turned frame, so the shapes below can be laid out symmetrically
// about x = 0. Within each case the painting order matters, since later shapes hide the joints of
// earlier ones. Tiers without their own case, 1 and 9, get the club.
void weaponGlyph(cairo_t* cr, int tier) {
    cairo_save(cr);
    // With y pointing down a positive angle turns clockwise, so the head at negative y ends up at
    // the upper right.
    cairo_rotate(cr, M_PI / 4);
    cairo_scale(cr, 1.12, 1.12);
    switch (tier) {
    case 2: { // unicorn horn on a wooden staff
        shaft(cr, pal::kWoodLight);
        cairo_move_to(cr, -9, -28);
        cairo_line_to(cr, 0, -58);
        cairo_line_to(cr, 9, -28);
        cairo_close_path(cr);
        outlined(cr, Color::hex(0xf6e3f0));
        for (int i = 0; i < 4; ++i) {
            double y = -31 - i * 7;
            // The grooves shorten with the taper of the horn: half-width 8 at y -31, down to 2 at
            // y -52.
            double hw = 8 - i * 2;
            cairo_move_to(cr, -hw, y);
            cairo_line_to(cr, hw, y - 4);
        }
        stroke(cr, Color::hex(0xc98fb7), 2.2);
        break;
    }
    case 3: { // ice crystal staff
        shaft(cr, Color::hex(0x9fc8e6));
        cairo_move_to(cr, 0, -62);
        cairo_line_to(cr, 12, -40);
        cairo_line_to(cr, 0, -22);
        cairo_line_to(cr, -12, -40);
        cairo_close_path(cr);
        fillVertical(cr, -62, -22, Color::hex(0xe9fbff), Color::hex(0x6cc3f0), true);
        stroke(cr, pal::kOutline, kLine);
        // Two open shards in one path: the fill closes each by itself, while the stroke leaves the
        // closing edge without a line.
        cairo_move_to(cr, -14, -30);
        cairo_line_to(cr, -22, -44);
        cairo_line_to(cr, -10, -36);
        cairo_move_to(cr, 14, -30);
        cairo_line_to(cr, 22, -44);
        cairo_line_to(cr, 10, -36);
        outlined(cr, Color::hex(0xbfe9fb));
        break;
    }
    case 4: { // dragon fang spear
        shaft(cr, Color::hex(0x7a2a2a));
        cairo_move_to(cr, -7, -30);
        cairo_curve_to(cr, -14, -45, -4, -58, 8, -64);
        cairo_curve_to(cr, 2, -52, 8, -40, 7, -30);
        cairo_close_path(cr);
        outlined(cr, Color::hex(0xf3ecd8));
        roundRect(cr, -12, -32, 24, 7, 3);
        outlined(cr, pal::kGold);
        break;
    }
    case 5: { // fire god's horn
        shaft(cr, Color::hex(0x8a3b1c));
        cairo_move_to(cr, 0, -30);
        cairo_curve_to(cr, -22, -40, -14, -60, 0, -66);
        cairo_curve_to(cr, 14, -58, 20, -44, 0, -30);
        cairo_close_path(cr);
        fillVertical(cr, -66, -30, Color::hex(0xffe27a), Color::hex(0xf0561f), true);
        stroke(cr, pal::kOutline, kLine);
        cairo_move_to(cr, -8, -28);
        cairo_curve_to(cr, -18, -40, -22, -22, -14, -14);
        cairo_curve_to(cr, -10, -20, -6, -22, -8, -28);
        outlined(cr, pal::kGold);
        cairo_move_to(cr, 8, -28);
        cairo_curve_to(cr, 18, -40, 22, -22, 14, -14);
        cairo_curve_to(cr, 10, -20, 6, -22, 8, -28);
        outlined(cr, pal::kGold);
        break;
    }
    default: { // black eagle bone club (tier 1 and the special set)
        roundRect(cr, -6, -40, 12, 80, 6);
        outlined(cr, Color::hex(0xd8d2c4));
        // The two knobs at each end overlap by 2 units around x = 0. All four circles run the same
        // way round, so the winding rule fills the overlap instead of cutting it out.
        for (int s : {-1, 1}) {
            circle(cr, -8, s * 42, 9);
            circle(cr, 8, s * 42, 9);
        }
        outlined(cr, Color::hex(0xe9e4d8));
        // Painting the shaft again without an outline wipes out the knob lines that cross it, so
        // club and knobs look like one bone.
        roundRect(cr, -6, -40, 12, 80, 6);
        setColor(cr, Color::hex(0xd8d2c4));
        cairo_fill(cr);
        // a dark feather tied on
        cairo_move_to(cr, 5, 4);
        cairo_curve_to(cr, 26, 0, 30, 18, 24, 28);
        cairo_curve_to(cr, 16, 22, 10, 14, 5, 10);
        cairo_close_path(cr);
        outlined(cr, Color::hex(0x3b3540));
        roundRect(cr, -8, 2, 16, 8, 3);
        outlined(cr, pal::kRed);
        break;
    }
    }
    cairo_restore(cr);
}

// --- armour: a coat whose cut and colour follow the tier ----------------------------------------

void robePath(cairo_t* cr, double hem) {
    // Only builds the path, from the left of the neck down one side, along the hem and up the
    // other. Both halves mirror each other about x = 0, so a change to one needs the same change
    // opposite.
    cairo_move_to(cr, -14, -40);
    cairo_curve_to(cr, -24, -38, -34, -34, -40, -26);
    cairo_line_to(cr, -48, 4);
    cairo_line_to(cr, -34, 8);
    cairo_line_to(cr, -28, -6);
    // hem widens the skirt on each side: 8 puts this corner at x -38, and -2 draws it in to -28.
    cairo_line_to(cr, -30 - hem, 42);
    cairo_curve_to(cr, -10, 48, 10, 48, 30 + hem, 42);
    cairo_line_to(cr, 28, -6);
    cairo_line_to(cr, 34, 8);
    cairo_line_to(cr, 48, 4);
    cairo_line_to(cr, 40, -26);
    cairo_curve_to(cr, 34, -34, 24, -38, 14, -40);
    cairo_curve_to(cr, 8, -32, -8, -32, -14, -40);
    cairo_close_path(cr);
}

void armourGlyph(cairo_t* cr, int tier) {
    struct Look {
        Color main, trim;
        double hem;
    };
    // The table is indexed by tier, so slot 0 is only a filler equal to slot 1; the lookup below
    // sends tiers outside 1 to 5, such as 9, to slot 1.
    Look looks[6] = {
        {Color::hex(0xc9392f), Color::hex(0x7a4a25), 0},  {Color::hex(0xc9392f), Color::hex(0x7a4a25), 0},
        {Color::hex(0x3b2f4a), Color::hex(0x8f7bb0), 8},  {Color::hex(0xeaf4fb), Color::hex(0x6aa6d6), 4},
        {Color::hex(0xb9c2cc), Color::hex(0x7e4fb0), -2}, {Color::hex(0xf07a2a), pal::kGold, 6}};
    const Look& l = looks[tier >= 1 && tier <= 5 ? tier : 1];
    robePath(cr, l.hem);
    fillVertical(cr, -40, 46, l.main.lighter(0.25), l.main.darker(0.12), true);
    stroke(cr, pal::kOutline, kLine);
    // collar and belt
    cairo_move_to(cr, -14, -40);
    cairo_line_to(cr, 0, -14);
    cairo_line_to(cr, 14, -40);
    stroke(cr, l.trim, 6);
    // The belt fills y 4 to 14, and the tier details are placed around it: stripes start at 20,
    // the breast plate ends at 2.
    roundRect(cr, -29, 4, 58, 10, 3);
    outlined(cr, l.trim);
    switch (tier) {
    case 2: // crow feathers on the shoulders
        for (int s : {-1, 1})
            for (int i = 0; i < 3; ++i) {
                // Each feather sits 6 units further out and 5 lower than the last, from (24, -30)
                // to (36, -20), and is outlined at once so it overlaps the one before.
                ellipse(cr, s * (24 + i * 6), -30 + i * 5, 7, 4);
                outlined(cr, Color::hex(0x1f1a28));
            }
        break;
    case 3: // padded stripes
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, -26, 20 + i * 8);
            cairo_line_to(cr, 26, 20 + i * 8);
        }
        stroke(cr, l.trim.alpha(0.7), 2.5);
        break;
    case 4: // breast plate with a horn
        roundRect(cr, -18, -22, 36, 24, 6);
        outlined(cr, Color::hex(0xdfe6ee));
        cairo_move_to(cr, -4, -8);
        cairo_line_to(cr, 0, -24);
        cairo_line_to(cr, 4, -8);
        cairo_close_path(cr);
        outlined(cr, Color::hex(0xf1e7ff));
        break;
    case 5: // flame emblem
        cairo_move_to(cr, 0, -22);
        cairo_curve_to(cr, 12, -12, 10, 0, 0, 2);
        cairo_curve_to(cr, -10, 0, -12, -12, 0, -22);
        outlined(cr, pal::kGold);
        break;
    default: // rhino horn badge
        cairo_move_to(cr, -7, 0);
        cairo_curve_to(cr, -6, -14, 2, -22, 8, -24);
        cairo_curve_to(cr, 4, -16, 6, -6, 7, 0);
        cairo_close_path(cr);
        outlined(cr, pal::kCream);
        break;
    }
}

// --- accessories --------------------------------------------------------------------------------

void accessoryGlyph(cairo_t* cr, int tier) {
    // Tier picks the shape, with 1 and 9 falling to the gourd. Every case ends with a fill or
    // stroke that uses up its path, so nothing is left over for the badge that drawIcon paints
    // next.
    switch (tier) {
    case 2: { // bat charm
        cairo_move_to(cr, 0, -10);
        cairo_curve_to(cr, -14, -26, -36, -24, -46, -8);
        cairo_curve_to(cr, -36, -8, -32, 0, -30, 8);
        cairo_curve_to(cr, -22, 0, -16, 2, -12, 10);
        cairo_curve_to(cr, -6, 6, 6, 6, 12, 10);
        cairo_curve_to(cr, 16, 2, 22, 0, 30, 8);
        cairo_curve_to(cr, 32, 0, 36, -8, 46, -8);
        cairo_curve_to(cr, 36, -24, 14, -26, 0, -10);
        cairo_close_path(cr);
        outlined(cr, Color::hex(0x7a4fb0));
        circle(cr, -5, -2, 3);
        circle(cr, 5, -2, 3);
        setColor(cr, pal::kGold);
        cairo_fill(cr);
        cairo_move_to(cr, 0, -12);
        cairo_line_to(cr, 0, -40);
        stroke(cr, pal::kWoodDark, 3);
        circle(cr, 0, -42, 5);
        outlined(cr, pal::kGold);
        break;
    }
    case 3: { // dream catcher
        circle(cr, 0, -12, 26);
        // Two passes over one circle: the dark stroke of 9 stays visible for 2 units on either
        // side of the light stroke of 5.
        stroke(cr, pal::kOutline, 9, true);
        stroke(cr, pal::kWoodLight, 5);
        for (int i = 0; i < 6; ++i) {
            double a = i * M_PI / 3;
            cairo_move_to(cr, 0, -12);
            cairo_line_to(cr, 24 * std::cos(a), -12 + 24 * std::sin(a));
        }
        // circle starts its own sub-path, so this ring joins the six spokes and a single stroke
        // paints the whole web.
        circle(cr, 0, -12, 12);
        stroke(cr, pal::kCream, 2);
        for (int s : {-1, 0, 1}) {
            // The outer threads start at y 6 and the middle one at 10, because the hoop curves
            // upward away from its lowest point.
            cairo_move_to(cr, s * 16, 10 - std::abs(s) * 4);
            cairo_line_to(cr, s * 18, 26);
            stroke(cr, pal::kWoodDark, 2);
            ellipse(cr, s * 18, 36, 5, 11);
            outlined(cr, s == 0 ? Color::hex(0x6fc1e8) : Color::hex(0xf3f0e6));
        }
        break;
    }
    case 4: { // blood-red crystal
        cairo_move_to(cr, 0, -44);
        cairo_line_to(cr, 24, -18);
        cairo_line_to(cr, 16, 30);
        cairo_line_to(cr, 0, 44);
        cairo_line_to(cr, -16, 30);
        cairo_line_to(cr, -24, -18);
        cairo_close_path(cr);
        fillVertical(cr, -44, 44, Color::hex(0xff8a80), Color::hex(0x9a1020), true);
        stroke(cr, pal::kOutline, kLine);
        cairo_move_to(cr, 0, -44);
        cairo_line_to(cr, -8, -14);
        cairo_line_to(cr, 0, 44);
        cairo_move_to(cr, -24, -18);
        cairo_line_to(cr, -8, -14);
        cairo_line_to(cr, 24, -18);
        stroke(cr, Color::hex(0xffd0cc, 0.8), 2);
        break;
    }
    case 5: { // legendary rune amulet
        cairo_move_to(cr, -22, -40);
        cairo_curve_to(cr, -10, -20, 10, -20, 22, -40);
        stroke(cr, pal::kGoldDark, 3);
        circle(cr, 0, 6, 30);
        // The light's centre is set up and left of the disc's centre at (0, 6). The rim at the
        // lower right is more than 34 away, so it takes the plain dark gold.
        fillRadial(cr, -6, 0, 34, Color::hex(0xfff1a8), pal::kGoldDark, true);
        stroke(cr, pal::kOutline, kLine);
        circle(cr, 0, 6, 19);
        fillRadial(cr, 0, 6, 19, Color::hex(0xbff3ff), Color::hex(0x2f7fbf), true);
        stroke(cr, pal::kOutline, 3);
        cairo_move_to(cr, 0, -6);
        cairo_line_to(cr, 0, 18);
        cairo_move_to(cr, -8, 0);
        cairo_line_to(cr, 8, 12);
        cairo_move_to(cr, 8, 0);
        cairo_line_to(cr, -8, 12);
        stroke(cr, pal::kWhite, 3);
        break;
    }
    default: { // gourd
        cairo_move_to(cr, 0, -28);
        cairo_curve_to(cr, -18, -28, -18, -4, -6, -2);
        cairo_curve_to(cr, -32, 4, -32, 42, 0, 42);
        cairo_curve_to(cr, 32, 42, 32, 4, 6, -2);
        cairo_curve_to(cr, 18, -4, 18, -28, 0, -28);
        cairo_close_path(cr);
        fillVertical(cr, -28, 42, Color::hex(0xf7b54a), Color::hex(0xc9701c), true);
        stroke(cr, pal::kOutline, kLine);
        roundRect(cr, -5, -38, 10, 12, 3);
        outlined(cr, pal::kWoodDark);
        cairo_move_to(cr, -8, -2);
        cairo_curve_to(cr, -2, 2, 2, 2, 8, -2);
        stroke(cr, pal::kRed, 4);
        cairo_move_to(cr, 6, 0);
        cairo_curve_to(cr, 18, 8, 12, 16, 16, 22);
        stroke(cr, pal::kRed, 3);
        break;
    }
    }
}

// --- runes: a carved stone with the symbol of its element --------------------------------------

void runeGlyph(cairo_t* cr, int tier) {
    Color stones[6] = {Color::hex(0xa9c4e0), Color::hex(0xa9c4e0), Color::hex(0x5fbfc0),
                       Color::hex(0xe0664a), Color::hex(0x8fd06a), Color::hex(0xb08a5a)};
    Color stone = stones[tier >= 1 && tier <= 5 ? tier : 1];
    cairo_new_path(cr);
    for (int i = 0; i < 6; ++i) {
        // Starting at 30 degrees puts corners at the very top and bottom and upright edges at the
        // sides, x about 34.6 each way.
        double a = M_PI / 6 + i * M_PI / 3;
        double x = 40 * std::cos(a), y = 42 * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    fillRadial(cr, -10, -14, 56, stone.lighter(0.45), stone.darker(0.3), true);
    stroke(cr, pal::kOutline, kLine);
    Color mark = pal::kWhite;
    switch (tier) {
    case 2: // ocean waves
        for (int i = 0; i < 2; ++i) {
            double y = -6 + i * 16;
            cairo_move_to(cr, -22, y);
            cairo_curve_to(cr, -14, y - 10, -6, y - 10, 0, y);
            cairo_curve_to(cr, 6, y + 10, 14, y + 10, 22, y);
        }
        stroke(cr, mark, 5);
        break;
    case 3: // flame
        cairo_move_to(cr, 0, -26);
        cairo_curve_to(cr, 18, -8, 16, 20, 0, 22);
        cairo_curve_to(cr, -16, 20, -18, -2, -6, -10);
        cairo_curve_to(cr, -4, -2, -2, 0, 0, 2);
        cairo_curve_to(cr, 2, -8, -4, -16, 0, -26);
        fillStroke(cr, Color::hex(0xfff0a0), pal::kOutline, 2.5);
        break;
    case 4: // wind swirl
        cairo_move_to(cr, -24, -8);
        cairo_curve_to(cr, -10, -14, 10, -14, 14, -4);
        cairo_curve_to(cr, 18, 6, 6, 12, 0, 4);
        cairo_move_to(cr, -24, 8);
        cairo_curve_to(cr, -4, 6, 20, 10, 22, 20);
        stroke(cr, mark, 5);
        break;
    case 5: // earth: mountain
        cairo_move_to(cr, -26, 18);
        cairo_line_to(cr, -8, -14);
        cairo_line_to(cr, 2, 2);
        cairo_line_to(cr, 10, -8);
        cairo_line_to(cr, 26, 18);
        cairo_close_path(cr);
        fillStroke(cr, Color::hex(0xf3e6c4), pal::kOutline, 2.5);
        break;
    default: // moon crescent
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 22, M_PI * 0.3, M_PI * 1.7);
        // The second arc runs backward around a smaller circle shifted to the right, which carves
        // the crescent's hollow; cairo joins the arc ends with straight lines.
        cairo_arc_negative(cr, 9, -3, 17, M_PI * 1.55, M_PI * 0.45);
        cairo_close_path(cr);
        fillStroke(cr, Color::hex(0xfff6c8), pal::kOutline, 2.5);
        break;
    }
}

// Paints from back to front: frame, inner well, glow, glyph, badge, pips. quality is used directly
// as an index into the palette, so it must be a valid slot; addEquipmentJobs passes 1 to 4. Kinds
// other than 1 to 3 are drawn as runes.
void drawIcon(cairo_t* cr, int size, int tier, int kind, int quality) {
    const double s = size;
    Color q = pal::kQuality[quality];
    // frame in the quality colour, inner well slightly tinted with it
    roundRect(cr, 1.5, 1.5, s - 3, s - 3, s * 0.16);
    fillVertical(cr, 0, s, q.lighter(0.35), q.darker(0.25), true);
    stroke(cr, pal::kOutline, 2);
    roundRect(cr, s * 0.09, s * 0.09, s * 0.82, s * 0.82, s * 0.11);
    fillRadial(cr, s * 0.45, s * 0.38, s * 0.6, pal::kCream.mix(q, 0.18), pal::kCreamDark.mix(q, 0.35), true);
    stroke(cr, q.darker(0.4), 1.2);
    if (quality == 4) { // a faint golden glow behind legendary pieces
        // The gradient ends a little beyond the circle, at 0.36 against 0.34 of the size, so the
        // glow is down to about 0.05 alpha at its edge and shows no hard border.
        circle(cr, s / 2, s / 2, s * 0.34);
        fillRadial(cr, s / 2, s / 2, s * 0.36, Color::hex(0xfff3b0, 0.9), Color::hex(0xfff3b0, 0));
    }
    cairo_save(cr);
    cairo_translate(cr, s / 2, s * 0.52);
    // Maps the glyph box of 100 units to 0.68 of the icon, 40.8 pixels at size 60, which fits the
    // inner well of 49.2. The translate comes first so glyphs turn and scale about their own
    // origin.
    cairo_scale(cr, s * 0.0068, s * 0.0068);
    switch (kind) {
    case 1:
        weaponGlyph(cr, tier);
        break;
    case 2:
        armourGlyph(cr, tier);
        break;
    case 3:
        accessoryGlyph(cr, tier);
        break;
    default:
        runeGlyph(cr, tier);
        break;
    }
    cairo_restore(cr);
    // tier badge, top left; the special set shows a star
    double br = s * 0.135;
    // At size 60 the badge has radius 8.1 and its centre at 10.1, so it keeps 2 pixels from the
    // left and top edges.
    circle(cr, br + 2, br + 2, br);
    fillStroke(cr, tier == 9 ? pal::kRed : pal::kWood, pal::kOutline, 1.4);
    if (tier == 9) {
        star(cr, br + 2, br + 2, br * 0.7, br * 0.3);
        setColor(cr, pal::kGold);
        cairo_fill(cr);
    } else {
        TextStyle ts;
        ts.size = s * 0.2;
        ts.fill = pal::kWhite;
        ts.bold = true;
        text(cr, std::to_string(tier), br + 2, br + 2, ts);
    }
    // quality pips, bottom right
    for (int i = 0; i < quality; ++i) {
        // Pips run from right to left, at x 52, 45.4, 38.8 and 32.2 for an icon of 60.
        double x = s - 8 - i * s * 0.11, y = s - 7.5;
        star(cr, x, y, s * 0.055, s * 0.025);
        fillStroke(cr, q.lighter(0.5), pal::kOutline, 0.8);
    }
}

} // namespace

// Registers 96 pictures: six tiers by four kinds by four qualities.
void addEquipmentJobs(JobList& jobs) {
    for (int tier : {1, 2, 3, 4, 5, 9})
        for (int kind = 1; kind <= 4; ++kind)
            for (int quality = 1; quality <= 4; ++quality) {
                // Each number is one digit, so the name needs no separators: tier 9, kind 4,
                // quality 2 gives equip/942.png.
                std::string path =
                    "equip/" + std::to_string(tier) + std::to_string(kind) + std::to_string(quality) + ".png";
                // The closure takes copies, so each job keeps the values of its own round of the
                // loop.
                jobs.picture(path, 60, 60, [=](cairo_t* cr) { drawIcon(cr, 60, tier, kind, quality); });
            }
}

} // namespace assetgen
