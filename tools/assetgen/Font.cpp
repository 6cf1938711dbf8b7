/*
 * Finds a font file for Simplified Chinese once per process and opens it as one shared cairo font
 * face. The first getInstance() call builds the Font, whose constructor takes a path and index
 * from findCjkFont(), opens them with FreeType and wraps the result for cairo. If the search,
 * FreeType's start or the opening of the file fails, face_ stays null and ok() reports it.
 */
#include "tools/assetgen/Font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <mutex>

namespace assetgen {
namespace {

struct Match {
    std::string file;
    int index = 0;
};

Match findCjkFont() {
    static std::once_flag once;
    static Match match;
    std::call_once(once, [] {
        FcConfig* config = FcInitLoadConfigAndFonts();
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans:lang=zh-cn"));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* found = FcFontMatch(config, pattern, &result);
        if (found) {
            FcChar8* file = nullptr;
            // The string belongs to the pattern, so it has to be copied before FcPatternDestroy
            // frees it.
            if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file)
                match.file = reinterpret_cast<const char*>(file);
            FcPatternGetInteger(found, FC_INDEX, 0, &match.index);
            FcPatternDestroy(found);
        }
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);
        if (match.file.empty())
            std::fprintf(stderr, "assetgen: no font for lang=zh-cn found; captions will be missing\n");
    });
    return match;
}

} // namespace

Font& Font::getInstance() {
    static Font font;
    return font;
}

Font::Font() {
    Match m = findCjkFont();
    if (m.file.empty()) return;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return;
    library_ = lib;
    FT_Face ft = nullptr;
    if (FT_New_Face(lib, m.file.c_str(), m.index, &ft) != 0) {
        std::fprintf(stderr, "assetgen: cannot open font %s\n", m.file.c_str());
        return;
    }
    ftFace_ = ft;
    file_ = m.file;
    // cairo does not take ownership of ft, so the FreeType face has to outlive face_.
    face_ = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
}

Font::~Font() {
    // Left alive on purpose: cairo's font caches may still refer to the face at exit.
}

} // namespace assetgen
