#pragma once
// Fonts for text (part of rendering): which font file a font name means, the open SDL_ttf fonts (one per file
// and size, kept for the life of the process) and the measuring and line breaking of UTF-8 text. Works
// without any window: SDL_ttf only needs FreeType. The game's texts are Chinese, so every font name that is
// not a font file among the assets means the CJK font fontconfig finds for "sans:lang=zh-cn". When no font
// can be opened at all, measurements fall back to a fixed estimate (half the size for ASCII, the full size
// for others) so layout still works.
//
// The text widgets use it to size themselves; the SDL renderer uses it to draw (getFont).

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Types.h"

// SDL_ttf's font, kept opaque here: only FontLibrary.cpp and the SDL renderer include SDL_ttf.
struct _TTF_Font;

namespace engine {

// Text broken into lines, with each line's width and the block's size.
struct TextLayout {
    std::vector<std::string> lines;
    std::vector<float> lineWidths;
    float lineHeight = 0.f;
    Size size; // widest line x (lines x line height)
};

class FontLibrary {
public:
    static constexpr const char* kDefaultPattern = "sans:lang=zh-cn";
    // Sizes outside this range are clamped before a font is opened.
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 256;

    static FontLibrary* getInstance();

    // The file fontconfig matches for a pattern such as "sans:lang=zh-cn"; empty when none.
    [[nodiscard]] static std::string matchFontFile(const std::string& pattern);
    // The CJK font's file (looked up once).
    [[nodiscard]] const std::string& getDefaultFontFile();
    // A font name's file: an asset font file (.ttf, .ttc, .otf) when it exists, else the default.
    [[nodiscard]] std::string resolveFontFile(const std::string& fontName);

    // The open font for a name and size (cached); null when no font can be opened. Owned here.
    [[nodiscard]] _TTF_Font* getFont(const std::string& fontName, float fontSize);

    // Lines split at '\n' and, when maxWidth > 0, wrapped at that width (CJK text anywhere,
    // Latin words at spaces where possible).
    [[nodiscard]] TextLayout layoutText(const std::string& utf8, const std::string& fontName, float fontSize,
                                        float maxWidth = 0.f);
    // The size of the laid-out text.
    [[nodiscard]] Size measureText(const std::string& utf8, const std::string& fontName, float fontSize,
                                   float maxWidth = 0.f);
    // The width of one line (no line breaks considered).
    [[nodiscard]] float lineWidth(const std::string& utf8, const std::string& fontName, float fontSize);

private:
    FontLibrary() = default;
    bool ensureInit();
    float estimateWidth(const std::string& utf8, float fontSize) const;
    // Byte length of the longest prefix of text (from byte `from`) that fits maxWidth; at least
    // one code point.
    size_t fitPrefix(_TTF_Font* font, const std::string& text, size_t from, size_t end, float fontSize,
                     float maxWidth);

    bool _initTried = false;
    bool _initOk = false;
    bool _defaultLooked = false;
    std::string _defaultFile;
    std::map<std::pair<std::string, int>, _TTF_Font*> _fonts; // opened fonts, null = failed
};

} // namespace engine
