/*
 * Finds font files, opens them through SDL_ttf and measures and wraps UTF-8 text. A font name goes
 * through resolveFontFile() to an asset or the fontconfig default, and getFont() opens that file
 * once per pixel size. layoutText() cuts each paragraph with fitPrefix() and then measures the
 * finished lines; measureText() returns only the resulting size. Start-up, the default lookup and
 * each font opening are tried once and their failures remembered, after which widths come from
 * estimateWidth() or the same rule inside fitPrefix().
 */
#include "engine/render/FontLibrary.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace engine {

namespace {
// Compares from the back and lower-cases only the characters of s, so the suffix must be given in
// lower case; "A.TTF" then matches ".ttf".
bool endsWith(const std::string& s, const char* suffix) {
    std::string suf(suffix);
    if (s.size() < suf.size()) return false;
    return std::equal(suf.rbegin(), suf.rend(), s.rbegin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}
} // namespace

FontLibrary* FontLibrary::getInstance() {
    static FontLibrary* lib = new FontLibrary(); // lives until the process ends, with its fonts
    return lib;
}

bool FontLibrary::ensureInit() {
    if (!_initTried) {
        _initTried = true;
        // SDL_ttf may already have been started elsewhere; in that case it is used as it is and
        // not initialized a second time.
        _initOk = TTF_WasInit() > 0 || TTF_Init() == 0;
        if (!_initOk)
            log("FontLibrary: SDL_ttf could not start (%s); text sizes are estimated", TTF_GetError());
    }
    return _initOk;
}

std::string FontLibrary::matchFontFile(const std::string& pattern) {
    std::string out;
    // A private configuration, destroyed afterwards: fontconfig's shared one is never freed.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return out;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (pat) {
        // Both substitutions must come before FcFontMatch: they add the configured rules and the
        // default values that the matching relies on.
        FcConfigSubstitute(config, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pat, &result);
        if (match) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
                // The string belongs to the match pattern, so it is copied before that pattern is
                // destroyed.
                out = reinterpret_cast<const char*>(file);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    FcConfigDestroy(config);
    return out;
}

const std::string& FontLibrary::getDefaultFontFile() {
    // A flag, not an empty _defaultFile, marks the lookup as done; otherwise a failed search would
    // load the whole fontconfig configuration on every call.
    if (!_defaultLooked) {
        _defaultLooked = true;
        _defaultFile = matchFontFile(kDefaultPattern);
        if (_defaultFile.empty()) log("FontLibrary: fontconfig found no font for '%s'", kDefaultPattern);
    }
    return _defaultFile;
}

std::string FontLibrary::resolveFontFile(const std::string& fontName) {
    if (endsWith(fontName, ".ttf") || endsWith(fontName, ".ttc") || endsWith(fontName, ".otf")) {
        if (FileUtils::getInstance()->isFileExist(fontName)) {
            return FileUtils::getInstance()->fullPathForFilename(fontName);
        }
    }
    return getDefaultFontFile();
}

TTF_Font* FontLibrary::getFont(const std::string& fontName, float fontSize) {
    if (!ensureInit()) return nullptr;
    std::string file = resolveFontFile(fontName);
    if (file.empty()) return nullptr;
    // NaN and infinity become 20. Clamping happens while the value is still a float, because
    // converting an out-of-range float to int is undefined; a size of 0.3 rounds to 0 and is
    // opened at 1.
    float rounded = std::isfinite(fontSize) ? std::round(fontSize) : 20.f;
    int px = static_cast<int>(
        std::clamp(rounded, static_cast<float>(kMinPixelSize), static_cast<float>(kMaxPixelSize)));
    // The key uses the resolved file, so different names that fall back to the default share one
    // open font.
    auto key = std::make_pair(file, px);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(file.c_str(), px, 0);
    if (!font) logWarning("FontLibrary: cannot open %s at size %d: %s", file.c_str(), px, TTF_GetError());
    // A null is stored as well, so a file that cannot be opened is tried and logged once per size.
    _fonts[key] = font;
    return font;
}

float FontLibrary::estimateWidth(const std::string& utf8, float fontSize) const {
    float w = 0.f;
    // At size 20, two ASCII letters and one Chinese character give 10 + 10 + 20 = 40.
    Utf8::forEach(utf8, [&](char32_t cp) { w += cp < 0x80 ? fontSize * 0.5f : fontSize; });
    return w;
}

float FontLibrary::lineWidth(const std::string& utf8, const std::string& fontName, float fontSize) {
    if (utf8.empty()) return 0.f;
    TTF_Font* font = getFont(fontName, fontSize);
    if (!font) return estimateWidth(utf8, fontSize);
    int w = 0;
    int h = 0;
    std::string valid = Utf8::sanitize(utf8);
    if (TTF_SizeUTF8(font, valid.c_str(), &w, &h) != 0) return estimateWidth(utf8, fontSize);
    return static_cast<float>(w);
}

// The result is relative to `from` and is at least 1 for a non-empty range, which is what moves
// the wrapping loop in layoutText() forward.
size_t FontLibrary::fitPrefix(TTF_Font* font, const std::string& text, size_t from, size_t end,
                              float fontSize, float maxWidth) {
    std::string piece = text.substr(from, end - from);
    size_t fitBytes = 0;
    if (font) {
        int extent = 0;
        int count = 0;
        if (TTF_MeasureUTF8(font, piece.c_str(), static_cast<int>(maxWidth), &extent, &count) == 0) {
            // SDL_ttf counts characters, while the caller cuts by bytes; three fitting Chinese
            // characters are 9 bytes.
            fitBytes = Utf8::byteOffsetOfCodePoint(piece, static_cast<size_t>(std::max(count, 0)));
        }
    } else {
        float w = 0.f;
        size_t i = 0;
        while (i < piece.size()) {
            size_t next = i;
            char32_t cp = Utf8::next(piece, next);
            float cw = cp < 0x80 ? fontSize * 0.5f : fontSize;
            // At size 20 and maxWidth 50, "ab" and one Chinese character take 40; a second would
            // make 60, so the prefix ends after 5 bytes.
            if (w + cw > maxWidth) break;
            w += cw;
            i = next;
        }
        fitBytes = i;
    }
    if (fitBytes == 0) { // at least one code point per line, or the text would never end
        size_t next = 0;
        Utf8::next(piece, next);
        fitBytes = next;
    }
    return fitBytes;
}

TextLayout FontLibrary::layoutText(const std::string& raw, const std::string& fontName, float fontSize,
                                   float maxWidth) {
    TextLayout out;
    std::string utf8 = Utf8::sanitize(raw);
    TTF_Font* font = getFont(fontName, fontSize);
    out.lineHeight = font ? static_cast<float>(TTF_FontLineSkip(font)) : std::ceil(fontSize * 1.2f);
    size_t start = 0;
    // The `<=` lets a text that ends in '\n' produce its last, empty line, and an empty text
    // produce one empty line.
    while (start <= utf8.size()) {
        size_t nl = utf8.find('\n', start);
        size_t end = nl == std::string::npos ? utf8.size() : nl;
        if (maxWidth <= 0.f || end == start) {
            out.lines.push_back(utf8.substr(start, end - start));
        } else {
            size_t pos = start;
            while (pos < end) {
                size_t fit = fitPrefix(font, utf8, pos, end, fontSize, maxWidth);
                size_t cut = pos + fit;
                if (cut < end) {
                    // Inside a Latin word: break at the last space of the piece when there is one.
                    auto isWordByte = [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != ' '; };
                    // A break is moved only when ASCII non-space bytes stand on both sides; next
                    // to a Chinese character the cut stays where it is.
                    if (isWordByte(utf8[cut]) && isWordByte(utf8[cut - 1])) {
                        size_t sp = utf8.rfind(' ', cut - 1);
                        // "hello world" with 8 bytes fitting would cut inside "world"; the space
                        // at 5 moves the cut to 6, giving "hello" and "world". The space must lie
                        // after pos, since rfind can also reach back into lines already made.
                        // Without one, the word is split.
                        if (sp != std::string::npos && sp > pos) cut = sp + 1;
                    }
                }
                std::string line = utf8.substr(pos, cut - pos);
                // Spaces are dropped only at a wrap; those at the end of a paragraph stay and
                // count towards its width.
                while (!line.empty() && line.back() == ' ' && cut < end)
                    line.pop_back();
                out.lines.push_back(std::move(line));
                pos = cut;
            }
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    float widest = 0.f;
    for (const std::string& line : out.lines) {
        // Measured after trimming, so spaces removed at a wrap do not widen the block.
        float w = font ? lineWidth(line, fontName, fontSize) : estimateWidth(line, fontSize);
        out.lineWidths.push_back(w);
        widest = std::max(widest, w);
    }
    out.size = Size(std::ceil(widest), out.lineHeight * static_cast<float>(out.lines.size()));
    return out;
}

Size FontLibrary::measureText(const std::string& utf8, const std::string& fontName, float fontSize,
                              float maxWidth) {
    // layoutText() would give an empty text one line of height, so it is answered here with no
    // size at all.
    if (utf8.empty()) return Size::ZERO;
    return layoutText(utf8, fontName, fontSize, maxWidth).size;
}

} // namespace engine
