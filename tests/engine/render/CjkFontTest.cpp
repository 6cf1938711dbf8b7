// The font the renderer draws with has a glyph for every character of the game's texts: the
// string table, every other embedded table with texts (names, descriptions, dialogue) and the
// texts of the UI layouts.
#include <gtest/gtest.h>

#include <SDL_ttf.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/LibraryCaches.h"

namespace fs = std::filesystem;

namespace {

void collect(const rapidjson::Value& v, std::set<char32_t>& out);

// Every string below v, in arrays and objects alike.
void collectAll(const rapidjson::Value& v, std::set<char32_t>& out) {
    if (v.IsObject()) {
        for (const auto& m : v.GetObject())
            collectAll(m.value, out);
        return;
    }
    collect(v, out);
}

void collect(const rapidjson::Value& v, std::set<char32_t>& out) {
    if (v.IsArray()) {
        for (const auto& e : v.GetArray())
            collectAll(e, out);
        return;
    }
    if (!v.IsString()) return;
    const auto* s = reinterpret_cast<const unsigned char*>(v.GetString());
    size_t n = v.GetStringLength();
    for (size_t i = 0; i < n;) {
        char32_t cp = s[i];
        int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
        cp &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
        for (int k = 1; k <= extra && i + k < n; ++k)
            cp = (cp << 6) | (s[i + k] & 0x3F);
        i += 1 + extra;
        if (cp >= 0x80) out.insert(cp); // ASCII is in every font
    }
}

TEST(CjkFont, TheFontHasEveryCharacterOfTheGamesTexts) {
    testsupport::warmFonts();
    auto* lib = engine::FontLibrary::getInstance();
    ASSERT_FALSE(lib->getDefaultFontFile().empty()) << "fontconfig found no CJK font";
    TTF_Font* font = lib->getFont("", 24.f);
    ASSERT_NE(font, nullptr);
    std::set<char32_t> chars;
    int tables = 0;
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(fs::path(PANDA_SOURCE_DIR) / "game" / "data"))
        sources.push_back(entry.path());
    // The layouts' own texts (titles, captions) too.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(fs::path(PANDA_SOURCE_DIR) / "assets", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        sources.push_back(it->path());
    for (const fs::path& path : sources) {
        if (path.extension() != ".json") continue;
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        rapidjson::Document doc;
        if (doc.Parse(ss.str().c_str()).HasParseError()) continue;
        collectAll(doc, chars);
        ++tables;
    }
    ASSERT_GT(tables, 5);
    ASSERT_GT(chars.size(), 500u); // the tables are full of Chinese
    std::string missing;
    for (char32_t cp : chars) {
        // Private-use and format characters are not drawn.
        if (cp == 0xFEFF || (cp >= 0xE000 && cp <= 0xF8FF)) continue;
        if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) missing += " U+" + std::to_string(cp);
    }
    EXPECT_TRUE(missing.empty()) << "no glyph for" << missing;
}

} // namespace
