// Battle backgrounds, one look per story chapter (1-5), raid (6-8) and the tutorial field (9).
// Each look is one panorama cut into four 800 x 480 segments that join seamlessly
// ("battleView/bg_<look>_<n>.png", n = 1 to 4, transparent where the sky shows) and a static
// backdrop with the sky and the far hills ("battleView/bg_<look>_back.png").
#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Generators.h"
#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Rng.h"

#include <cmath>
#include <string>
#include <vector>

namespace assetgen {
namespace {

using namespace draw;
namespace pal = palette;

constexpr double kW = 800, kH = 480, kGround = 226; // the ground meets the scenery at y = kGround
constexpr int kSegments = 4;
// 3200 wide. The scenery is laid out in these coordinates and then cut: segment 3 shows x from
// 1600 to 2400.
constexpr double kPanorama = kW * kSegments;

enum class Prop {
    Bamboo,
    Palm,
    Rock,
    Stalactite,
    Crystal,
    Pine,
    Mushroom,
    DeadTree,
    Tomb,
    Lantern,
    Pagoda,
    House,
    Fence
};

// What sets one background apart. Some colours do double duty: far1 also tints stalactites, far2
// the cave ceiling and the hills below the snow, and detail colours rocks as well as tufts and
// pebbles.
struct Look {
    Color skyTop, skyBottom, far1, far2, groundTop, groundBottom, path, detail;
    bool moon = false, stars = false, sea = false, cave = false, snow = false, lava = false;
    // Needs at least one entry, because placeProps picks an index from 0 to size - 1. The order
    // counts too: a random index is looked up here, so rearranging the list changes the picture.
    std::vector<Prop> props;
    double density = 1.0;
};

// Fills in the colours and leaves flags, props and density at their defaults. lookOf therefore
// calls it before it sets those, since the assignment replaces the whole Look.
Look make(Color skyTop, Color skyBottom, Color far1, Color far2, Color groundTop, Color groundBottom,
          Color path, Color detail) {
    Look l;
    l.skyTop = skyTop;
    l.skyBottom = skyBottom;
    l.far1 = far1;
    l.far2 = far2;
    l.groundTop = groundTop;
    l.groundBottom = groundBottom;
    l.path = path;
    l.detail = detail;
    return l;
}

// Look 1 has no case of its own and comes out of default, as does a number outside 2 to 9.
Look lookOf(int n) {
    Look l;
    switch (n) {
    case 2:
        l = make(Color::hex(0x7cc4ee), Color::hex(0xd8f0f8), Color::hex(0x9bd0e0), Color::hex(0x5fb0c8),
                 Color::hex(0xf0dca0), Color::hex(0xd8b878), Color::hex(0xe8d096), Color::hex(0xc89a5a));
        l.sea = true;
        l.props = {Prop::Palm, Prop::Rock};
        break;
    case 3:
        l = make(Color::hex(0x2a2038), Color::hex(0x4a3a58), Color::hex(0x3a2e4a), Color::hex(0x2e2440),
                 Color::hex(0x6a5a5a), Color::hex(0x3a3036), Color::hex(0x7a6a62), Color::hex(0x4a3e40));
        l.cave = true;
        l.props = {Prop::Stalactite, Prop::Crystal, Prop::Rock};
        break;
    case 4:
        l = make(Color::hex(0xa8cde8), Color::hex(0xeaf4fa), Color::hex(0xc8dcec), Color::hex(0x9ab8d0),
                 Color::hex(0xf4f8fc), Color::hex(0xcad8e6), Color::hex(0xe2ecf4), Color::hex(0xa8bccc));
        l.snow = true;
        l.props = {Prop::Pine, Prop::Mushroom};
        break;
    case 5:
        l = make(Color::hex(0x1e1838), Color::hex(0x5a3a6a), Color::hex(0x3a2a4e), Color::hex(0x2a1e3a),
                 Color::hex(0x4a5a3e), Color::hex(0x2a3222), Color::hex(0x5a5a48), Color::hex(0x3a3a2e));
        l.moon = true;
        l.stars = true;
        l.props = {Prop::DeadTree, Prop::Tomb};
        break;
    case 6:
        l = make(Color::hex(0xf0945a), Color::hex(0xfbd8a0), Color::hex(0xd88a5a), Color::hex(0xb06a44),
                 Color::hex(0xc8a050), Color::hex(0x8a6a34), Color::hex(0xd8b070), Color::hex(0x9a7a3a));
        l.props = {Prop::Bamboo, Prop::Lantern};
        break;
    case 7:
        l = make(Color::hex(0x3a1410), Color::hex(0x8a2a18), Color::hex(0x5a2218), Color::hex(0x401812),
                 Color::hex(0x4a3430), Color::hex(0x2a1c1a), Color::hex(0x5a4038), Color::hex(0x3a2a26));
        // Being a cave keeps sun, clouds and grass tufts out; lava adds the strip along the bottom
        // edge and a glow on the ground below the stalactites.
        l.cave = true;
        l.lava = true;
        l.props = {Prop::Stalactite, Prop::Rock};
        break;
    case 8:
        l = make(Color::hex(0x0e1838), Color::hex(0x2a3a6a), Color::hex(0x24305a), Color::hex(0x1a2448),
                 Color::hex(0x3a4a5a), Color::hex(0x222c38), Color::hex(0x4a5666), Color::hex(0x2e3844));
        l.stars = true;
        l.moon = true;
        l.props = {Prop::Pagoda, Prop::Lantern, Prop::Bamboo};
        break;
    case 9:
        l = make(Color::hex(0x9ad6f0), Color::hex(0xeaf8e8), Color::hex(0xa8d890), Color::hex(0x7cbc6a),
                 Color::hex(0x9ccf62), Color::hex(0x6a9a3e), Color::hex(0xd8c08a), Color::hex(0x5a8a34));
        l.props = {Prop::House, Prop::Fence, Prop::Bamboo};
        break;
    default:
        l = make(Color::hex(0xa6dcea), Color::hex(0xe6f6dc), Color::hex(0xa6d49a), Color::hex(0x74b46a),
                 Color::hex(0x8fc45a), Color::hex(0x5a8e34), Color::hex(0xcfb47e), Color::hex(0x4a7a2a));
        l.props = {Prop::Bamboo, Prop::Rock};
        // Gaps between props shrink from 90 to 210 down to about 64 to 150.
        l.density = 1.4;
        break;
    }
    return l;
}

// Height of a hill line at x. The weights add up to 1, so the result stays within amp of base:
// base 166 and amp 48 give 118 to 214. Multiplying seed differently in each wave shifts them
// against each other, so looks get different outlines rather than one outline moved sideways.
double ridge(double x, double base, double amp, double seed) {
    return base - amp * (0.55 * std::sin(x * 0.0045 + seed) + 0.3 * std::sin(x * 0.011 + seed * 2.3) +
                         0.15 * std::sin(x * 0.027 + seed * 4.1));
}

// Paints from back to front, so the order of the blocks matters: sky, stars, moon or sun, hills,
// sea, cave ceiling. One generator serves stars, clouds and sea glints; an extra draw in an
// earlier block changes what the later ones get.
void drawBack(cairo_t* cr, int n, const Look& l) {
    cairo_rectangle(cr, 0, 0, kW, kH);
    fillVertical(cr, 0, kGround + 30, l.skyTop, l.skyBottom);
    Rng rng("sky" + std::to_string(n));
    if (l.stars)
        for (int i = 0; i < 90; ++i) {
            circle(cr, rng.range(0, kW), rng.range(0, kGround - 40), rng.range(0.6, 1.8));
            setColor(cr, Color{1, 1, 0.9, rng.range(0.4, 0.95)});
            cairo_fill(cr);
        }
    // A moon rules out the sun, and so does a cave. The glow fades to zero alpha at its own
    // radius, which leaves no visible rim.
    if (l.moon) {
        circle(cr, 620, 80, 70);
        fillRadial(cr, 620, 80, 70, Color::hex(0xfff6d0, 0.35), Color::hex(0xfff6d0, 0));
        circle(cr, 620, 80, 34);
        fillStroke(cr, Color::hex(0xfff6d8), Color::hex(0xe8dcb0), 2);
    } else if (!l.cave) {
        circle(cr, 130, 70, 80);
        fillRadial(cr, 130, 70, 80, Color::hex(0xfffbe0, 0.8), Color::hex(0xfffbe0, 0));
        if (!l.snow)
            for (int i = 0; i < 5; ++i) { // clouds
                double cx = rng.range(60, 760), cy = rng.range(30, 130), s = rng.range(0.7, 1.3);
                // Four overlapping puffs at offsets -33, -11, 11 and 33 times s, the odd ones
                // raised by 8 s. They go into one path with a single fill, so the overlaps don't
                // turn more opaque than 0.75.
                for (int k = 0; k < 4; ++k) {
                    ellipse(cr, cx + (k - 1.5) * 22 * s, cy - (k % 2) * 8 * s, 26 * s, 16 * s);
                }
                setColor(cr, Color{1, 1, 1, 0.75});
                cairo_fill(cr);
            }
    }
    // far hills in two layers
    for (int layer = 0; layer < 2; ++layer) {
        // The near layer lies lower and is flatter: base 200 and amp 34 against 166 and 48. It is
        // painted second, over the far one.
        Color c = layer == 0 ? l.far1 : l.far2;
        cairo_move_to(cr, 0, kH);
        for (double x = 0; x <= kW; x += 8)
            cairo_line_to(cr, x, ridge(x, kGround - 60 + layer * 34, 48 - layer * 14, n * 1.7 + layer * 3.1));
        cairo_line_to(cr, kW, kH);
        cairo_close_path(cr);
        setColor(cr, c);
        cairo_fill(cr);
        if (l.snow && layer == 0) { // snow caps
            cairo_move_to(cr, 0, kH);
            // The same ridge 10 lower, filled with far2, leaves a strip of the paler far1 along
            // the crest as snow. The arguments have to match those of layer 0 above, or the strip
            // would vary in width.
            for (double x = 0; x <= kW; x += 8)
                cairo_line_to(cr, x, ridge(x, kGround - 60, 48, n * 1.7) + 10);
            cairo_line_to(cr, kW, kH);
            cairo_close_path(cr);
            setColor(cr, l.far2);
            cairo_fill(cr);
        }
    }
    // A band from y = 186 to 246 laid over the foot of the hills, so just their tops rise above
    // the water.
    if (l.sea) {
        cairo_rectangle(cr, 0, kGround - 40, kW, 60);
        fillVertical(cr, kGround - 40, kGround + 20, Color::hex(0x4aa8d0), Color::hex(0x2a88b8));
        for (int i = 0; i < 30; ++i) {
            double x = rng.range(0, kW), y = rng.range(kGround - 36, kGround + 10);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + rng.range(10, 30), y);
            stroke(cr, Color{1, 1, 1, 0.5}, 2);
        }
    }
    if (l.cave) { // a rock ceiling
        cairo_move_to(cr, 0, 0);
        // The waves swing by 20 and 12 around 40, so the rock hangs down to between y = 8 and 72.
        // Adding n shifts one wave and gives the cave looks different edges.
        for (double x = 0; x <= kW; x += 10)
            cairo_line_to(cr, x, 40 + 20 * std::sin(x * 0.02 + n) + 12 * std::sin(x * 0.05));
        cairo_line_to(cr, kW, 0);
        cairo_close_path(cr);
        setColor(cr, l.far2.darker(0.3));
        cairo_fill(cr);
    }
}

// A prop with its place in the panorama, not in a segment. variant is 0 to 3, and the prop's
// drawing code decides what to make of it.
struct Placed {
    Prop prop;
    double x, scale;
    int variant;
};

// Lays props over the whole panorama, with 120 to spare at both ends. drawSegment calls this again
// for each segment and counts on getting the same list back, so that a prop cut by a seam
// continues in the next picture. A draw that depended on the segment would break that.
std::vector<Placed> placeProps(int n, const Look& l) {
    Rng rng("props" + std::to_string(n));
    std::vector<Placed> out;
    double x = -120;
    while (x < kPanorama + 120) {
        Prop p = l.props[rng.irange(0, int(l.props.size()) - 1)];
        out.push_back({p, x, rng.range(0.75, 1.2), rng.irange(0, 3)});
        x += rng.range(90, 210) / l.density;
    }
    return out;
}

// Sizes are multiplied by s from the point (x, g), so a scaled prop keeps its foot in place. g is
// 232, while the ground line, painted afterwards, dips to 233 at most; the base of a rock at g + 4
// = 236 is therefore buried.
void drawProp(cairo_t* cr, const Placed& p, const Look& l, int look) {
    const Color ink = pal::kOutline;
    double x = p.x, g = kGround + 6, s = p.scale;
    switch (p.prop) {
    case Prop::Bamboo: {
        Color c = look == 6 ? Color::hex(0xc89a3a) : look == 8 ? Color::hex(0x2a4a4a) : pal::kBamboo;
        // Three stalks, 26 s apart, each darker and a little wider than the last. The k * 17
        // offset staggers the joints so they don't line up across the stalks.
        for (int k = 0; k < 3; ++k) {
            double bx = x + k * 26 * s, w = (12 + k * 2) * s;
            Color cc = c.darker(0.08 * k);
            cairo_rectangle(cr, bx - w / 2, -10, w, g + 10);
            fillVertical(cr, 0, g, cc.lighter(0.15), cc.darker(0.1), true);
            stroke(cr, cc.darker(0.45), 1.5);
            for (double y = 30 + k * 17; y < g; y += 52 * s) {
                cairo_move_to(cr, bx - w / 2 - 1, y);
                cairo_line_to(cr, bx + w / 2 + 1, y);
                stroke(cr, cc.darker(0.45), 2.5);
            }
            for (int leaf = 0; leaf < 3; ++leaf) {
                double ly = 40 + leaf * 55 + k * 20;
                // Sides alternate with leaf and with k, so neighbouring stalks have their leaves
                // turned opposite ways.
                double dir = (leaf + k) % 2 ? 1 : -1;
                cairo_move_to(cr, bx, ly);
                cairo_curve_to(cr, bx + dir * 20 * s, ly - 14, bx + dir * 40 * s, ly - 6, bx + dir * 50 * s,
                               ly + 4);
                cairo_curve_to(cr, bx + dir * 34 * s, ly + 6, bx + dir * 18 * s, ly + 6, bx, ly);
                setColor(cr, (look == 6 ? Color::hex(0xe86a2a) : pal::kLeaf).darker(0.1 * k));
                cairo_fill(cr);
            }
        }
        break;
    }
    case Prop::Palm: {
        cairo_move_to(cr, x - 6 * s, g);
        cairo_curve_to(cr, x - 4 * s, g - 80 * s, x + 20 * s, g - 130 * s, x + 26 * s, g - 170 * s);
        cairo_line_to(cr, x + 36 * s, g - 168 * s);
        cairo_curve_to(cr, x + 30 * s, g - 130 * s, x + 8 * s, g - 80 * s, x + 8 * s, g);
        cairo_close_path(cr);
        fillStroke(cr, Color::hex(0xb08a5a), ink, 2);
        for (int i = 0; i < 6; ++i) {
            // Six angles from about -pi to 0.1; y grows downward, so negative angles point up and
            // the fronds fan over the crown. The 30 s added to the end point makes the tips droop.
            double a = -M_PI + i * M_PI / 5 + 0.1;
            double tx = x + 31 * s, ty = g - 170 * s;
            cairo_move_to(cr, tx, ty);
            cairo_curve_to(cr, tx + 40 * s * std::cos(a), ty + 40 * s * std::sin(a) - 20 * s,
                           tx + 70 * s * std::cos(a), ty + 60 * s * std::sin(a), tx + 80 * s * std::cos(a),
                           ty + 70 * s * std::sin(a) + 30 * s);
            stroke(cr, Color::hex(0x3f8a3a), 9 * s);
        }
        break;
    }
    case Prop::Rock: {
        Color c = l.detail;
        cairo_move_to(cr, x - 40 * s, g + 4);
        cairo_line_to(cr, x - 30 * s, g - 26 * s);
        cairo_line_to(cr, x - 4 * s, g - 40 * s);
        cairo_line_to(cr, x + 28 * s, g - 28 * s);
        cairo_line_to(cr, x + 42 * s, g + 4);
        cairo_close_path(cr);
        fillVertical(cr, g - 40 * s, g, c.lighter(0.3), c.darker(0.2), true);
        stroke(cr, ink, 2.5);
        break;
    }
    case Prop::Stalactite: {
        Color c = l.far1.lighter(0.1);
        for (int k = 0; k < 3; ++k) {
            // variant rotates the lengths: 0 gives 60, 100, 140 and 1 gives 100, 140, 60, times s;
            // 3 repeats 0.
            double bx = x + k * 24 * s, len = (60 + 40 * ((p.variant + k) % 3)) * s;
            cairo_move_to(cr, bx - 12 * s, 30);
            cairo_line_to(cr, bx, 30 + len);
            cairo_line_to(cr, bx + 12 * s, 30);
            cairo_close_path(cr);
            fillVertical(cr, 30, 30 + len, c.lighter(0.2), c.darker(0.2), true);
            stroke(cr, ink, 2);
        }
        // a stalagmite below
        cairo_move_to(cr, x + 30 * s, g + 4);
        cairo_line_to(cr, x + 44 * s, g - 60 * s);
        cairo_line_to(cr, x + 58 * s, g + 4);
        cairo_close_path(cr);
        fillVertical(cr, g - 60 * s, g, c.lighter(0.2), c.darker(0.2), true);
        stroke(cr, ink, 2);
        if (l.lava) {
            ellipse(cr, x + 10 * s, g + 2, 60 * s, 10 * s);
            fillRadial(cr, x + 10 * s, g + 2, 60 * s, Color::hex(0xffb030, 0.8), Color::hex(0xff4010, 0));
        }
        break;
    }
    case Prop::Crystal: {
        Color c = p.variant % 2 ? Color::hex(0x9a6ad8) : Color::hex(0x5ad0e0);
        circle(cr, x, g - 30 * s, 60 * s);
        fillRadial(cr, x, g - 30 * s, 60 * s, c.alpha(0.35), c.alpha(0));
        // Offset, height and tilt of three shards. The first entry spells out the tuple type,
        // which lets the bare braces after it convert to it.
        for (auto [dx, h, a] : {std::tuple{-16.0, 46.0, -0.35}, {0.0, 70.0, 0.0}, {18.0, 50.0, 0.3}}) {
            // Saved and restored per shard, or the shifts and tilts would add up. Translating
            // before rotating makes the shard tilt about its base.
            cairo_save(cr);
            cairo_translate(cr, x + dx * s, g + 2);
            cairo_rotate(cr, a);
            cairo_move_to(cr, -9 * s, 0);
            cairo_line_to(cr, -7 * s, -h * s + 12 * s);
            cairo_line_to(cr, 0, -h * s);
            cairo_line_to(cr, 7 * s, -h * s + 12 * s);
            cairo_line_to(cr, 9 * s, 0);
            cairo_close_path(cr);
            fillVertical(cr, -h * s, 0, c.lighter(0.5), c.darker(0.2), true);
            stroke(cr, ink, 2);
            cairo_restore(cr);
        }
        break;
    }
    case Prop::Pine: {
        Color c = Color::hex(0x3a7a6a);
        cairo_rectangle(cr, x - 6 * s, g - 30 * s, 12 * s, 34 * s);
        fillStroke(cr, pal::kWoodDark, ink, 2);
        // Tiers go from the bottom up. Tops are 42 s apart but a tier is 56 s tall, so the upper
        // one overlaps the one below by 14 s.
        for (int k = 0; k < 3; ++k) {
            double top = g - (80 + k * 42) * s, w = (54 - k * 14) * s;
            cairo_move_to(cr, x - w, top + 56 * s);
            cairo_line_to(cr, x, top);
            cairo_line_to(cr, x + w, top + 56 * s);
            cairo_close_path(cr);
            fillVertical(cr, top, top + 56 * s, c.lighter(0.1), c.darker(0.15), true);
            stroke(cr, ink, 2);
            cairo_move_to(cr, x - w * 0.5, top + 28 * s);
            cairo_line_to(cr, x, top + 2);
            cairo_line_to(cr, x + w * 0.5, top + 28 * s);
            cairo_curve_to(cr, x + w * 0.2, top + 22 * s, x - w * 0.2, top + 34 * s, x - w * 0.5,
                           top + 28 * s);
            setColor(cr, pal::kWhite);
            cairo_fill(cr);
        }
        break;
    }
    case Prop::Mushroom: {
        Color cap = p.variant % 2 ? Color::hex(0xd8403a) : Color::hex(0x8a5ac8);
        // The stem's top at g - 80 s lies just inside the cap, which is painted next, so no gap
        // shows between them.
        roundRect(cr, x - 10 * s, g - 80 * s, 20 * s, 84 * s, 8 * s);
        fillStroke(cr, pal::kCream, ink, 2.5);
        cairo_move_to(cr, x - 56 * s, g - 70 * s);
        cairo_curve_to(cr, x - 56 * s, g - 140 * s, x + 56 * s, g - 140 * s, x + 56 * s, g - 70 * s);
        cairo_curve_to(cr, x + 20 * s, g - 80 * s, x - 20 * s, g - 80 * s, x - 56 * s, g - 70 * s);
        fillVertical(cr, g - 130 * s, g - 70 * s, cap.lighter(0.2), cap.darker(0.15), true);
        stroke(cr, ink, 2.5);
        for (auto [dx, dy, r] : {std::tuple{-26.0, -96.0, 9.0}, {6.0, -114.0, 10.0}, {30.0, -92.0, 7.0}}) {
            circle(cr, x + dx * s, g + dy * s, r * s);
            setColor(cr, pal::kCream);
            cairo_fill(cr);
        }
        // snow on the cap
        cairo_move_to(cr, x - 40 * s, g - 108 * s);
        cairo_curve_to(cr, x - 20 * s, g - 132 * s, x + 20 * s, g - 132 * s, x + 40 * s, g - 108 * s);
        stroke(cr, pal::kWhite, 6 * s);
        break;
    }
    case Prop::DeadTree: {
        Color c = Color::hex(0x2e2436);
        cairo_move_to(cr, x - 10 * s, g + 4);
        cairo_line_to(cr, x - 6 * s, g - 120 * s);
        cairo_line_to(cr, x + 6 * s, g - 120 * s);
        cairo_line_to(cr, x + 12 * s, g + 4);
        cairo_close_path(cr);
        setColor(cr, c);
        cairo_fill(cr);
        for (int k = 0; k < 4; ++k) {
            // Branches alternate sides, left first, at heights 50, 72, 94 and 116 s, below the
            // trunk's top at 120 s.
            double by = g - (50 + k * 22) * s, dir = k % 2 ? 1 : -1;
            cairo_move_to(cr, x, by);
            cairo_line_to(cr, x + dir * 36 * s, by - 26 * s);
            cairo_line_to(cr, x + dir * 50 * s, by - 22 * s);
            stroke(cr, c, 5 * s);
        }
        break;
    }
    case Prop::Tomb: {
        Color c = Color::hex(0x7a7c8a);
        cairo_move_to(cr, x - 18 * s, g + 4);
        cairo_line_to(cr, x - 18 * s, g - 36 * s);
        cairo_curve_to(cr, x - 18 * s, g - 58 * s, x + 18 * s, g - 58 * s, x + 18 * s, g - 36 * s);
        cairo_line_to(cr, x + 18 * s, g + 4);
        cairo_close_path(cr);
        fillVertical(cr, g - 58 * s, g, c.lighter(0.2), c.darker(0.3), true);
        stroke(cr, ink, 2);
        cairo_move_to(cr, x, g - 44 * s);
        cairo_line_to(cr, x, g - 18 * s);
        cairo_move_to(cr, x - 9 * s, g - 34 * s);
        cairo_line_to(cr, x + 9 * s, g - 34 * s);
        stroke(cr, ink, 2.5);
        if (p.variant == 0) { // a ghost light
            circle(cr, x + 30 * s, g - 70 * s, 22 * s);
            fillRadial(cr, x + 30 * s, g - 70 * s, 22 * s, Color::hex(0xa0fff0, 0.7),
                       Color::hex(0xa0fff0, 0));
        }
        break;
    }
    case Prop::Lantern: {
        cairo_move_to(cr, x, 0);
        // Hangs from the top edge, so g plays no part. The cord ends at 60, 72, 84 or 96 by
        // variant and isn't scaled.
        cairo_line_to(cr, x, 60 + p.variant * 12);
        stroke(cr, ink, 2);
        double y = 60 + p.variant * 12;
        circle(cr, x, y + 20 * s, 44 * s);
        fillRadial(cr, x, y + 20 * s, 44 * s, Color::hex(0xffd070, 0.45), Color::hex(0xffd070, 0));
        ellipse(cr, x, y + 20 * s, 16 * s, 20 * s);
        fillVertical(cr, y, y + 40 * s, Color::hex(0xff6a4a), pal::kRedDark, true);
        stroke(cr, ink, 2);
        cairo_rectangle(cr, x - 8 * s, y - 2, 16 * s, 5 * s);
        cairo_rectangle(cr, x - 8 * s, y + 37 * s, 16 * s, 5 * s);
        fillStroke(cr, pal::kGold, ink, 1.5);
        break;
    }
    case Prop::Pagoda: {
        Color wall = Color::hex(0x5a2a2a), roof = Color::hex(0x1e2a3a);
        for (int k = 0; k < 3; ++k) {
            // Storeys are 50 s apart and their walls 50 s tall, so a wall stands right on top of
            // the one below and hides the middle of the roof painted there. Widths shrink 70, 54,
            // 38.
            double w = (70 - k * 16) * s, top = g - (60 + k * 50) * s;
            cairo_rectangle(cr, x - w * 0.6, top, w * 1.2, 50 * s);
            fillStroke(cr, wall, ink, 2);
            cairo_move_to(cr, x - w - 14 * s, top + 4 * s);
            cairo_curve_to(cr, x - w * 0.5, top - 8 * s, x - w * 0.3, top - 22 * s, x, top - 24 * s);
            cairo_curve_to(cr, x + w * 0.3, top - 22 * s, x + w * 0.5, top - 8 * s, x + w + 14 * s,
                           top + 4 * s);
            cairo_close_path(cr);
            fillStroke(cr, roof, ink, 2);
            cairo_rectangle(cr, x - 6 * s, top + 16 * s, 12 * s, 18 * s);
            setColor(cr, Color::hex(0xffd070, 0.9));
            cairo_fill(cr);
        }
        break;
    }
    case Prop::House: {
        cairo_rectangle(cr, x - 60 * s, g - 70 * s, 120 * s, 74 * s);
        fillVertical(cr, g - 70 * s, g, pal::kWoodLight, pal::kWood, true);
        stroke(cr, ink, 2.5);
        // The roof starts 4 s below the top of the wall, covering its edge, and overhangs it by 20
        // s on both sides.
        cairo_move_to(cr, x - 80 * s, g - 66 * s);
        cairo_line_to(cr, x, g - 126 * s);
        cairo_line_to(cr, x + 80 * s, g - 66 * s);
        cairo_close_path(cr);
        fillVertical(cr, g - 126 * s, g - 66 * s, pal::kRed, pal::kRedDark, true);
        stroke(cr, ink, 2.5);
        cairo_rectangle(cr, x - 14 * s, g - 44 * s, 28 * s, 48 * s);
        fillStroke(cr, pal::kWoodDark, ink, 2);
        cairo_rectangle(cr, x + 26 * s, g - 56 * s, 22 * s, 20 * s);
        fillStroke(cr, pal::kCream, ink, 2);
        break;
    }
    case Prop::Fence: {
        for (int k = 0; k < 5; ++k) {
            roundRect(cr, x + k * 18 * s - 4 * s, g - 40 * s, 8 * s, 44 * s, 3 * s);
            fillStroke(cr, pal::kBambooLight.darker(0.1), ink, 1.5);
        }
        cairo_rectangle(cr, x - 8 * s, g - 30 * s, 88 * s, 5 * s);
        cairo_rectangle(cr, x - 8 * s, g - 14 * s, 88 * s, 5 * s);
        fillStroke(cr, pal::kBamboo.darker(0.1), ink, 1.5);
        break;
    }
    }
}

// One segment of the panorama: scenery and ground, transparent where the backdrop shows.
void drawSegment(cairo_t* cr, int look, int segment) {
    Look l = lookOf(look);
    // Segments count from 1, so segment 2 starts at 800 and the shift puts that x at the picture's
    // left edge. From here on coordinates are those of the panorama.
    double x0 = (segment - 1) * kW;
    cairo_translate(cr, -x0, 0);
    // a hazy row of thin stalks behind the scenery, in the bamboo looks
    bool bamboo = false;
    for (Prop p : l.props)
        bamboo = bamboo || p == Prop::Bamboo;
    if (bamboo) {
        Rng haze("haze" + std::to_string(look));
        Color c = (look == 6   ? Color::hex(0xd8a85a)
                   : look == 8 ? Color::hex(0x3a5a6a)
                               : pal::kBambooLight)
                      .alpha(0.55);
        for (double x = -40; x < kPanorama + 40; x += haze.range(18, 46)) {
            double w = haze.range(5, 9);
            if (x < x0 - 20 || x > x0 + kW + 20) continue;
            cairo_rectangle(cr, x - w / 2, 0, w, kGround + 4);
            setColor(cr, c);
            cairo_fill(cr);
            for (double y = haze.range(10, 50); y < kGround; y += 44) {
                cairo_rectangle(cr, x - w / 2 - 1, y, w + 2, 2);
                setColor(cr, c.darker(0.2));
                cairo_fill(cr);
            }
        }
    }
    // mid-distance scenery
    for (const Placed& p : placeProps(look, l))
        if (p.x > x0 - 260 && p.x < x0 + kW + 260) drawProp(cr, p, l, look);
    // the ground
    cairo_move_to(cr, x0 - 10, kH);
    // Height is a function of panorama x and the points fall on multiples of 10, so two neighbours
    // share the point at their seam and the line meets. It starts and ends 10 outside the picture,
    // which keeps the outline's upright sides out of view.
    for (double x = x0 - 10; x <= x0 + kW + 10; x += 10)
        cairo_line_to(cr, x, kGround + 4 * std::sin(x * 0.01) + 3 * std::sin(x * 0.037));
    cairo_line_to(cr, x0 + kW + 10, kH);
    cairo_close_path(cr);
    fillVertical(cr, kGround, kH, l.groundTop, l.groundBottom, true);
    stroke(cr, l.groundTop.darker(0.35), 3);
    // a worn path where the fight happens
    cairo_move_to(cr, x0 - 10, 300);
    for (double x = x0 - 10; x <= x0 + kW + 10; x += 10)
        cairo_line_to(cr, x, 292 + 10 * std::sin(x * 0.006));
    // Back from right to left, so the two edges form one closed band; going left to right again
    // would make the outline cross itself. The upper edge lies between 282 and 302, the lower
    // between 408 and 432.
    for (double x = x0 + kW + 10; x >= x0 - 10; x -= 10)
        cairo_line_to(cr, x, 420 + 12 * std::sin(x * 0.0045 + 1));
    cairo_close_path(cr);
    setColor(cr, l.path.alpha(0.55));
    cairo_fill(cr);
    if (l.lava) {
        cairo_rectangle(cr, x0, 452, kW, 28);
        fillVertical(cr, 452, 480, Color::hex(0xffc040), Color::hex(0xe02a10));
    }
    // small details scattered on the ground, the same wherever the segments are cut
    Rng rng("ground" + std::to_string(look));
    for (int i = 0; i < 160; ++i) {
        // Position, size and kind are drawn for every detail before the skip, and nothing further
        // down draws a number. The sequence is thus the same in all segments, and a tuft on a seam
        // shows in both.
        double x = rng.range(-40, kPanorama + 40), y = rng.range(kGround + 14, kH - 8),
               s = rng.range(0.6, 1.3);
        int kind = rng.irange(0, 2);
        if (x < x0 - 40 || x > x0 + kW + 40) continue;
        // In a cave kind 0 falls through to the last branch, which needs snow or stars; looks 3
        // and 7 have neither, so just pebbles show there.
        if (kind == 0 && !l.cave) { // a tuft of grass or snow
            for (int k = -1; k <= 1; ++k) {
                cairo_move_to(cr, x + k * 4 * s, y);
                cairo_line_to(cr, x + k * 7 * s, y - 10 * s);
            }
            stroke(cr, l.detail, 2);
        } else if (kind == 1) { // a pebble
            ellipse(cr, x, y, 6 * s, 3.5 * s);
            setColor(cr, l.detail.alpha(0.7));
            cairo_fill(cr);
        } else if (l.snow || l.stars) {
            circle(cr, x, y, 1.6 * s);
            setColor(cr, Color{1, 1, 1, 0.5});
            cairo_fill(cr);
        }
    }
}

} // namespace

// Nine looks with a backdrop and four segments make 45 pictures. The lambdas copy look and s, so
// they can run after the loops have moved on.
void addBackgroundJobs(JobList& jobs) {
    for (int look = 1; look <= 9; ++look) {
        jobs.picture("battleView/bg_" + std::to_string(look) + "_back.png", int(kW), int(kH),
                     [look](cairo_t* cr) { drawBack(cr, look, lookOf(look)); });
        for (int s = 1; s <= kSegments; ++s)
            jobs.picture("battleView/bg_" + std::to_string(look) + "_" + std::to_string(s) + ".png", int(kW),
                         int(kH), [look, s](cairo_t* cr) { drawSegment(cr, look, s); });
    }
}

} // namespace assetgen
