// Bitmap fonts for the number labels: an atlas picture and a JSON description per font
// ("fonts/<name>.png" and "fonts/<name>.json", format in docs/formats.md, "Bitmap fonts").
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Generators.h"
#include "tools/assetgen/Palette.h"

#include <cmath>
#include <string>
#include <vector>

namespace assetgen {
namespace {

using namespace draw;
namespace pal = palette;

// The atlas width is fixed here, while makeFont derives the height from the rows it fills.
// outlineWidth is the rim left visible outside the thickened glyph body.
struct FontSpec {
    std::string name;
    std::vector<std::string> glyphs; // UTF-8 characters
    double size;
    Color top, bottom, outline;
    double outlineWidth;
    int atlasWidth;
};

// Splits by byte, so the first argument must be plain ASCII. A character such as "万" takes three
// bytes in UTF-8 and has to come whole through the second: "12" with {"万"} gives "1", "2", "万".
std::vector<std::string> chars(const std::string& ascii, std::vector<std::string> extra = {}) {
    std::vector<std::string> out;
    for (char c : ascii)
        out.push_back(std::string(1, c));
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

// x, y, w and h locate the glyph in the atlas; xoffset runs from the pen to the rectangle's left
// edge, yoffset from the top of the line to its top edge.
struct Glyph {
    std::string ch;
    int x = 0, y = 0, w = 0, h = 0, xoffset = 0, yoffset = 0, xadvance = 0;
    double originDx = 0, originDy = 0; // from the glyph rectangle's corner to the pen origin
};

// Works in two passes, because the atlas height is known only after the glyphs have been measured
// and packed into rows.
std::vector<JobList::Output> makeFont(const FontSpec& f) {
    // measure in a scratch context
    Canvas scratch(4, 4);
    cairo_t* m = scratch.cr();
    selectFont(m, f.size);
    cairo_font_extents_t fe;
    cairo_font_extents(m, &fe);
    const double bold = f.size * 0.035; // thickens the thin strokes of the face
    // A stroke of width 2 * o reaches o beyond the path. Size 30 with outlineWidth 2.5 gives bold
    // 1.05 and o 3.55.
    const double o = f.outlineWidth + bold;
    const int lineHeight = int(std::ceil(fe.ascent + fe.descent + 2 * o));
    const int base = int(std::ceil(fe.ascent + o));
    std::vector<Glyph> glyphs;
    int penX = 1, penY = 1, rowH = 0;
    for (const std::string& ch : f.glyphs) {
        cairo_text_extents_t te;
        cairo_text_extents(m, ch.c_str(), &te);
        Glyph g;
        g.ch = ch;
        // Rounds outward with a spare pixel on each side. With x_bearing 2, width 14 and o 3.55,
        // left is floor(-2.55) = -3, the right edge is ceil(20.55) = 21 and w is 24.
        double left = std::floor(te.x_bearing - o - 1), top = std::floor(te.y_bearing - o - 1);
        g.w = int(std::ceil(te.x_bearing + te.width + o + 1) - left);
        g.h = int(std::ceil(te.y_bearing + te.height + o + 1) - top);
        g.xoffset = int(left);
        // top counts from the baseline, negative upwards; adding base makes it a distance from the
        // top of the line, so 32 and -27 give 5.
        g.yoffset = base + int(top);
        // The outline adds o on both sides but the advance grows by only 0.8 * o, so neighbouring
        // outlines may overlap.
        g.xadvance = int(std::lround(te.x_advance + o * 0.8));
        g.originDx = -left;
        g.originDy = -top;
        // Keeps a free column at the right edge: in a 256 wide atlas a glyph 24 wide still fits at
        // penX 231, but not at 232.
        if (penX + g.w + 1 > f.atlasWidth) {
            penX = 1;
            penY += rowH + 2;
            rowH = 0;
        }
        g.x = penX;
        g.y = penY;
        penX += g.w + 2;
        rowH = std::max(rowH, g.h);
        glyphs.push_back(g);
    }
    // Adds a bottom margin of one pixel and rounds up to a multiple of 4: penY 1 and rowH 33 make
    // 35, which becomes 36.
    int atlasH = ((penY + rowH + 1) + 3) / 4 * 4;
    Canvas atlas(f.atlasWidth, atlasH);
    cairo_t* cr = atlas.cr();
    selectFont(cr, f.size);
    for (const Glyph& g : glyphs) {
        double ox = g.x + g.originDx, oy = g.y + g.originDy;
        cairo_new_path(cr);
        cairo_move_to(cr, ox, oy);
        cairo_text_path(cr, g.ch.c_str());
        setColor(cr, f.outline);
        cairo_set_line_width(cr, 2 * o);
        // The outline goes first, since the inner half of its stroke must end up under the body.
        // Preserving the path lets the next stroke and the fill reuse it.
        cairo_stroke_preserve(cr);
        // the fill runs from the top of the digits to the baseline
        cairo_pattern_t* p = cairo_pattern_create_linear(0, oy - fe.ascent * 0.75, 0, oy);
        cairo_pattern_add_color_stop_rgba(p, 0, f.top.r, f.top.g, f.top.b, f.top.a);
        cairo_pattern_add_color_stop_rgba(p, 1, f.bottom.r, f.bottom.g, f.bottom.b, f.bottom.a);
        cairo_set_source(cr, p);
        // Stroking with the gradient too widens the body by bold on each side, leaving
        // outlineWidth of the rim showing.
        cairo_set_line_width(cr, 2 * bold);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    std::string json = "{\n  \"picture\": \"fonts/" + f.name +
                       ".png\",\n  \"lineHeight\": " + std::to_string(lineHeight) +
                       ",\n  \"base\": " + std::to_string(base) + ",\n  \"glyphs\": {\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        json +=
            "    \"" + g.ch + "\": {\"x\": " + std::to_string(g.x) + ", \"y\": " + std::to_string(g.y) +
            ", \"w\": " + std::to_string(g.w) + ", \"h\": " + std::to_string(g.h) +
            ", \"xoffset\": " + std::to_string(g.xoffset) + ", \"yoffset\": " + std::to_string(g.yoffset) +
            ", \"xadvance\": " + std::to_string(g.xadvance) + "}" + (i + 1 < glyphs.size() ? ",\n" : "\n");
    }
    json += "  }\n}\n";
    return {{"fonts/" + f.name + ".png", atlas.png()}, {"fonts/" + f.name + ".json", json}};
}

} // namespace

void addBitmapFontJobs(JobList& jobs) {
    const std::vector<FontSpec> fonts = {
        // damage numbers of ordinary hits ("effect/battle_num2")
        {"damage_normal", chars("0123456789-+"), 30, Color::hex(0xfffbe0), Color::hex(0xffc23a),
         pal::kRedDark, 2.5, 256},
        // critical hits ("effect/battle_num1"): bigger, hotter
        {"damage_critical", chars("0123456789-+!"), 44, Color::hex(0xfff27a), Color::hex(0xf0401a),
         Color::hex(0x4a0a08), 3.5, 512},
        // healing numbers
        {"heal_num", chars("0123456789+-"), 28, Color::hex(0xe8ffd0), Color::hex(0x5ac23a),
         Color::hex(0x1e4a12), 2.5, 256},
        // the fight point ("Combat_num")
        {"combat_num", chars("0123456789"), 32, Color::hex(0xfff4b0), Color::hex(0xe09a1a),
         Color::hex(0x5a3210), 2.5, 256},
        // gold figures, with "万" for ten thousands
        {"gold_num", chars("0123456789,.-+/:x", {"万"}), 22, Color::hex(0xfffbe8), Color::hex(0xf4c430),
         Color::hex(0x4a2e12), 2, 256},
        // levels and statistics
        {"level_num", chars("0123456789LV/-+%.x:"), 22, pal::kWhite, Color::hex(0xd8ecff),
         Color::hex(0x1e2a44), 2, 256},
        // the combo counter ("combo_num")
        {"combo_num", chars("0123456789x"), 40, Color::hex(0xfff27a), Color::hex(0xff7a1a),
         Color::hex(0x3a1a08), 3, 512},
    };
    // Each job copies its spec, because the vector is gone once this function returns.
    for (const FontSpec& f : fonts)
        jobs.add("fonts/" + f.name, [f] { return makeFont(f); });
}

} // namespace assetgen
