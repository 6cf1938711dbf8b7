/*
 * Turns JSON glyph tables into fonts and places UTF-8 text with them. load() looks a path up in a
 * process-wide cache and, on a miss, hands the file's text to fromText(), which builds the font.
 * layout() and measure() both run walk(), so their sizes follow the same pen rules; walk() finds
 * glyphs with findGlyph() and passes absent characters to reportMissing(). Once returned, a font
 * changes only in its set of already reported characters.
 */
#include "engine/render/BitmapFont.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include <rapidjson/document.h>

#include "engine/core/FileUtils.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace engine {

namespace {
// The map is built on first use, so a font loaded during static initialization still finds it
// ready.
std::map<std::string, std::shared_ptr<const BitmapFont>>& cache() {
    static std::map<std::string, std::shared_ptr<const BitmapFont>> c;
    return c;
}

// The code point a glyph key names, or nothing.
bool keyToCodePoint(std::string_view key, char32_t& out) {
    if (key.empty()) return false;
    size_t pos = 0;
    char32_t first = Utf8::next(key, pos);
    // One code point uses up the whole key, so "7" means the character U+0037, not code point 7.
    // Only longer keys go on to the decimal reading.
    if (pos == key.size()) {
        out = first;
        return true;
    }
    // Seven digits are enough for the largest code point, 1114111, and keep strtoul far from
    // overflow. "19975" gives U+4E07; "1200000" passes the digit test but fails the range check.
    if (key.size() > 7) return false;
    for (char c : key) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    unsigned long v = std::strtoul(std::string(key).c_str(), nullptr, 10);
    if (v > 0x10FFFF) return false;
    out = static_cast<char32_t>(v);
    return true;
}
} // namespace

std::shared_ptr<const BitmapFont> BitmapFont::fromText(std::string_view text, const std::string& nameForLog) {
    rapidjson::Document doc;
    std::string err;
    if (!JsonText::parse(text, doc, &err)) {
        log("BitmapFont: %s: %s", nameForLog.c_str(), err.c_str());
        return nullptr;
    }
    if (!doc.IsObject()) {
        log("BitmapFont: %s: the file is not a JSON object", nameForLog.c_str());
        return nullptr;
    }
    auto font = std::make_shared<BitmapFont>();
    font->_name = nameForLog;
    font->_picture = JsonText::getString(doc, "picture");
    // Zero after this line means the height was absent or not positive; it is then derived from
    // the glyphs after the loop.
    font->_lineHeight = std::max(0.f, JsonText::getFloat(doc, "lineHeight", 0.f));
    font->_base = JsonText::getFloat(doc, "base", font->_lineHeight);
    const rapidjson::Value* glyphs = JsonText::member(doc, "glyphs");
    if (font->_picture.empty() || !glyphs || !glyphs->IsObject()) {
        log("BitmapFont: %s: needs a \"picture\" and a \"glyphs\" object", nameForLog.c_str());
        return nullptr;
    }
    for (auto it = glyphs->MemberBegin(); it != glyphs->MemberEnd(); ++it) {
        // The limit counts distinct code points: "0" and "48" name the same one, so the later
        // entry replaces the earlier and takes no extra room.
        if (font->_glyphs.size() >= static_cast<size_t>(kMaxGlyphs)) {
            log("BitmapFont: %s: more than %d glyphs; the rest are ignored", nameForLog.c_str(), kMaxGlyphs);
            break;
        }
        char32_t cp = 0;
        std::string_view key(it->name.GetString(), it->name.GetStringLength());
        if (!keyToCodePoint(key, cp) || !it->value.IsObject()) {
            log("BitmapFont: %s: glyph key '%s' ignored", nameForLog.c_str(), std::string(key).c_str());
            continue;
        }
        const rapidjson::Value& g = it->value;
        Glyph glyph;
        glyph.rect = Rect(JsonText::getFloat(g, "x", 0.f), JsonText::getFloat(g, "y", 0.f),
                          std::max(0.f, JsonText::getFloat(g, "w", 0.f)),
                          std::max(0.f, JsonText::getFloat(g, "h", 0.f)));
        glyph.xoffset = JsonText::getFloat(g, "xoffset", 0.f);
        glyph.yoffset = JsonText::getFloat(g, "yoffset", 0.f);
        // The default is the width already clamped above, so a negative "w" cannot move the pen
        // backwards.
        glyph.xadvance = JsonText::getFloat(g, "xadvance", glyph.rect.size.width);
        font->_glyphs[cp] = glyph;
    }
    // The lowest glyph bottom becomes the line height: glyphs with yoffset 2, height 10 and
    // yoffset 5, height 9 reach 12 and 14, giving 14.
    if (font->_lineHeight <= 0.f) {
        for (const auto& [cp, g] : font->_glyphs)
            font->_lineHeight = std::max(font->_lineHeight, g.yoffset + g.rect.size.height);
    }
    return font;
}

std::shared_ptr<const BitmapFont> BitmapFont::load(const std::string& path) {
    auto& c = cache();
    auto it = c.find(path);
    // A hit may hold null: a font that failed is neither read nor logged again until clearCache().
    if (it != c.end()) return it->second;
    std::shared_ptr<const BitmapFont> font;
    auto text = FileUtils::getInstance()->readFile(path, JsonText::kMaxBytes);
    if (!text) {
        logWarning("BitmapFont: font file '%s' is missing or too large", path.c_str());
    } else {
        font = fromText(*text, path);
    }
    c[path] = font;
    return font;
}

// Fonts still held through a shared_ptr live on; the next load() of the same path reads the file
// again and makes a separate object.
void BitmapFont::clearCache() {
    cache().clear();
}

void BitmapFont::reportMissing(char32_t cp) const {
    // The size test comes first so that the set stops growing at 64 characters; insert().second is
    // false for one already reported.
    if (_missingReported.size() >= 64 || !_missingReported.insert(cp).second) return;
    log("BitmapFont: %s has no glyph for '%s' (U+%04X); it is left out", _name.c_str(),
        Utf8::encode(cp).c_str(), static_cast<unsigned>(cp));
}

// The pointer leads into this font's own map, so it must not outlive the font.
const BitmapFont::Glyph* BitmapFont::findGlyph(char32_t cp) const {
    auto it = _glyphs.find(cp);
    return it == _glyphs.end() ? nullptr : &it->second;
}

template <typename OnGlyph> Size BitmapFont::walk(const std::string& utf8, OnGlyph&& onGlyph) const {
    float pen = 0.f;
    float widest = 0.f;
    int line = 0;
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = Utf8::next(utf8, pos);
        if (cp == U'\n') {
            widest = std::max(widest, pen);
            pen = 0.f;
            ++line;
            continue;
        }
        const Glyph* g = findGlyph(cp);
        // An absent glyph leaves the pen where it was, so its neighbours close up without a gap.
        if (!g) {
            reportMissing(cp);
            continue;
        }
        onGlyph(*g, pen, line);
        pen += g->xadvance;
    }
    widest = std::max(widest, pen);
    // A trailing '\n' opens one more line: "a\n" counts as 2 lines, an empty text as 0.
    const int lines = utf8.empty() ? 0 : line + 1;
    return Size(widest, _lineHeight * static_cast<float>(lines));
}

std::vector<BitmapFont::Quad> BitmapFont::layout(const std::string& utf8, Size* sizeOut) const {
    // First pass: the glyphs on each line, positioned from the line's top at y = 0 (y-down).
    struct Placed {
        const Glyph* g;
        float x;
        int line;
    };
    std::vector<Placed> placed;
    const Size size = walk(utf8, [&](const Glyph& g, float x, int line) { placed.push_back({&g, x, line}); });
    std::vector<Quad> quads;
    quads.reserve(placed.size());
    for (const Placed& p : placed) {
        float top = size.height - _lineHeight * static_cast<float>(p.line) - p.g->yoffset;
        Quad q;
        q.src = p.g->rect;
        q.dst = Rect(p.x + p.g->xoffset, top - p.g->rect.size.height, p.g->rect.size.width,
                     p.g->rect.size.height);
        quads.push_back(q);
    }
    if (sizeOut) *sizeOut = size;
    return quads;
}

Size BitmapFont::measure(const std::string& utf8) const {
    // The size layout() gives, without placing the glyphs: a label's text set on every hit
    // (a damage number) allocates nothing here.
    return walk(utf8, [](const Glyph&, float, int) {});
}

} // namespace engine
