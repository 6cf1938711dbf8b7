#pragma once
// A bitmap font: glyph rectangles on one picture, read from our font file
//   fonts/<name>.json = {"picture": "fonts/<name>.png", "lineHeight": H, "base": B,
//                        "glyphs": {"0": {"x","y","w","h","xoffset","yoffset","xadvance"}, ...}}
// A glyph key is the character itself ("0", "-", "万"); a key of two or more decimal digits is
// also accepted, read as a Unicode code point number ("19975" is "万"). Rectangles are in picture pixels from
// the picture's top-left; xoffset/yoffset place the glyph from the pen position and the line's top. Loaded
// fonts are shared and kept by path; a missing or broken file is logged once.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

class BitmapFont {
public:
    static constexpr int kMaxGlyphs = 65536;

    struct Glyph {
        Rect rect; // in the picture, y-down from its top-left
        float xoffset = 0.f;
        float yoffset = 0.f;
        float xadvance = 0.f;
    };
    // One glyph placed by layout(): its part of the picture and its rectangle in local space
    // (y-up, origin at the text's bottom-left).
    struct Quad {
        Rect src;
        Rect dst;
    };

    // The font at this asset path (cached); null when it is missing or broken.
    [[nodiscard]] static std::shared_ptr<const BitmapFont> load(const std::string& path);
    // Parses a font file's text; null (and a log line naming nameForLog) when it is broken.
    [[nodiscard]] static std::shared_ptr<const BitmapFont> fromText(std::string_view text,
                                                                    const std::string& nameForLog);
    static void clearCache();

    [[nodiscard]] const std::string& getPicture() const { return _picture; }
    [[nodiscard]] float getLineHeight() const { return _lineHeight; }
    [[nodiscard]] float getBase() const { return _base; }
    [[nodiscard]] const Glyph* findGlyph(char32_t cp) const;
    [[nodiscard]] size_t getGlyphCount() const { return _glyphs.size(); }

    // Glyph quads of a UTF-8 text and its size: the pen starts at x = 0 on a line whose top is the
    // text's top; each glyph's rectangle goes at (pen + xoffset, yoffset below the line's top) and
    // the pen moves by xadvance. The size is (the longest line's sum of advances, lines x
    // lineHeight); '\n' starts a new line. A character without a glyph is left out (logged once).
    [[nodiscard]] std::vector<Quad> layout(const std::string& utf8, Size* sizeOut) const;
    [[nodiscard]] Size measure(const std::string& utf8) const;

private:
    void reportMissing(char32_t cp) const;
    // Walks the glyphs of a text line by line, telling onGlyph(glyph, pen x, line) of each
    // one found; gives the text's size.
    template <typename OnGlyph> Size walk(const std::string& utf8, OnGlyph&& onGlyph) const;

    std::string _name;
    std::string _picture;
    float _lineHeight = 0.f;
    float _base = 0.f;
    std::unordered_map<char32_t, Glyph> _glyphs;
    mutable std::unordered_set<char32_t> _missingReported;
};

} // namespace engine
