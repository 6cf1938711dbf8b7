// The atlas sheets the armatures cut up: the generator pastes them together from its part
// pictures at the places armatures/sheets.json gives, so every sheet in the build tree has its
// listed size and shows each part where the atlas expects it; a broken sheet list makes the
// generator name the bad entries and go on, writing nowhere outside its folder.
#include <gtest/gtest.h>

#include <cairo.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "support/ReadFile.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = PANDA_ASSETS_DIR;
// Read from the source tree, as this is the generator's input; the pictures it describes are in
// the build tree.
const fs::path kSheetList = fs::path(PANDA_SOURCE_DIR) / "assets/armatures/sheets.json";
const fs::path kGenerator = fs::path(PANDA_BINARY_DIR) / "tools/panda_assetgen";

// Big-endian, as PNG stores its numbers: the bytes 0, 0, 1, 0 give 256. Each char passes through
// uint8_t first, since a signed char of 0x80 or more would otherwise fill the upper bits with
// ones. The caller makes sure that four bytes are there.
std::uint32_t be32(const std::string& s, size_t at) {
    return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

// Width and height from the PNG header, or 0 x 0 when the file is no PNG.
std::pair<std::uint32_t, std::uint32_t> pngSize(const fs::path& p) {
    std::string s = readFile(p);
    // 33 bytes are the 8 byte signature plus the whole IHDR chunk: length 4, type 4, data 13,
    // checksum 4. That puts the type at 12, the width at 16 and the height at 20, so the reads
    // below stay inside the string.
    if (s.size() < 33 || s.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || s.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    return {be32(s, 16), be32(s, 20)};
}

// How many pixels of the rectangle have some alpha.
int inkedPixels(cairo_surface_t* surface, int x0, int y0, int w, int h) {
    // cairo asks for a flush before the pixels are read directly, as drawing may still be pending.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows are stepped by the stride, which can be larger than four times the width.
    int stride = cairo_image_surface_get_stride(surface);
    int sw = cairo_image_surface_get_width(surface), sh = cairo_image_surface_get_height(surface);
    int inked = 0;
    // The rectangle is cut to the surface, so callers may pass one that reaches past the edges;
    // the parts outside count as empty.
    for (int y = std::max(0, y0); y < std::min(sh, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(sw, x0 + w); ++x) {
            std::uint32_t px;
            // Pixels are 32 bit words in the machine's own byte order with alpha in the top byte,
            // so reading a whole word and shifting by 24 works on either order.
            std::memcpy(&px, data + y * stride + x * 4, 4);
            inked += (px >> 24) != 0;
        }
    return inked;
}

rapidjson::Document sheetList() {
    rapidjson::Document doc;
    std::string text = readFile(kSheetList);
    // Parse copies the strings into the document, so text may go away on return. On a parse error
    // the document stays null, which the caller's IsObject() check catches.
    doc.Parse(text.data(), text.size());
    return doc;
}

TEST(AtlasSheets, EverySheetHasItsSizeAndShowsEachPartInItsPlace) {
    rapidjson::Document doc = sheetList();
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("sheets") && doc["sheets"].IsArray()) << kSheetList;
    const rapidjson::Value& sheets = doc["sheets"];
    ASSERT_GT(sheets.Size(), 0u);
    for (const rapidjson::Value& sheet : sheets.GetArray()) {
        std::string picture = sheet["picture"].GetString();
        SCOPED_TRACE(picture);
        fs::path file = kAssets / picture;
        ASSERT_TRUE(fs::is_regular_file(file));
        auto [w, h] = pngSize(file);
        EXPECT_EQ(w, sheet["width"].GetUint());
        EXPECT_EQ(h, sheet["height"].GetUint());

        cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
        // On failure cairo returns a surface in an error state rather than a null pointer, so the
        // status is what has to be checked.
        ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
        for (const rapidjson::Value& part : sheet["parts"].GetArray()) {
            std::string partPicture = part["picture"].GetString();
            // The list gives a part its place but not its size, so the size comes from the part's
            // own picture; 0 x 0 means that it could not be read.
            auto [pw, ph] = pngSize(kAssets / partPicture);
            ASSERT_GT(pw * ph, 0u) << partPicture << " is missing";
            // One inked pixel is enough here: this shows that something was drawn in the part's
            // place, not that it matches the part picture.
            EXPECT_GT(inkedPixels(surface, part["x"].GetInt(), part["y"].GetInt(), int(pw), int(ph)), 0)
                << partPicture << " does not show on the sheet";
        }
        cairo_surface_destroy(surface);
    }
}

TEST(AtlasSheets, BadEntriesAreNamedAndSkippedWithoutWritingOutsideTheFolder) {
    if (!fs::exists(kGenerator)) GTEST_SKIP() << "the asset generator is not built in this tree";
    fs::path root = fs::temp_directory_path() / ("panda-sheets-" + std::to_string(::getpid()));
    fs::path out = root / "out";
    fs::remove_all(root);
    fs::create_directories(out);
    // Lies beside the output folder, not in it, so a sheet written there would have left the
    // folder.
    const std::string absolute = (root / "absolute.png").string();
    // One good sheet among broken ones; a missing or misplaced part leaves the rest of its sheet.
    std::string list = R"({"sheets": [
        {"picture": "armatures/trap05/good.png", "width": 64, "height": 64, "parts": [
            {"picture": "armatures/trap05/parts/body.png", "x": 1, "y": 1},
            {"picture": "armatures/trap05/parts/head.png", "x": 60, "y": 60},
            {"picture": "armatures/trap05/parts/missing.png", "x": 0, "y": 0},
            {"picture": "../outside.png", "x": 0, "y": 0},
            {"picture": "armatures/trap05/parts/missing.png", "x": -3, "y": 0},
            {"x": 1, "y": 1},
            "not a part"
        ]},
        {"picture": "armatures/trap05/../../escaped.png", "width": 8, "height": 8, "parts": []},
        {"picture": ")" +
                       absolute + R"(", "width": 8, "height": 8, "parts": []},
        {"picture": "armatures/trap05/huge.png", "width": 100000, "height": 8, "parts": []},
        {"picture": "armatures/trap05/nosize.png", "parts": []},
        {"picture": "armatures/trap05/noparts.png", "width": 8, "height": 8},
        {"picture": "armatures/trap05", "width": 8, "height": 8, "parts": []},
        {"width": 8, "height": 8, "parts": []},
        42
    ]})";
    // The stream is closed by the end of this statement, before the generator opens the list.
    std::ofstream(root / "sheets.json") << list;
    // Error output goes to a log that a new run overwrites, so the second run below can be checked
    // by itself. The --only prefix also makes the trap's part pictures, which the good sheet
    // needs.
    std::string cmd = "\"" + kGenerator.string() + "\" --out \"" + out.string() + "\" --sheets \"" +
                      (root / "sheets.json").string() + "\" --only armatures/trap05/ > /dev/null 2> \"" +
                      (root / "log.txt").string() + "\"";
    // Bad entries are reported and skipped; they must not turn into a failing exit code.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::string log = readFile(root / "log.txt");

    fs::path good = out / "armatures/trap05/good.png";
    ASSERT_EQ(pngSize(good), std::make_pair(64u, 64u)) << log;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(good.c_str());
    auto [bw, bh] = pngSize(out / "armatures/trap05/parts/body.png");
    EXPECT_GT(inkedPixels(surface, 1, 1, int(bw), int(bh)), 0) << "the good part is pasted";
    // The body is pasted at 1, 1 and so covers columns 1 to bw. Anything inked from column bw + 1
    // on would be a piece of the head, which was placed at 60, 60 on a sheet of 64 x 64.
    EXPECT_EQ(inkedPixels(surface, int(bw) + 1, 0, 64, 64), 0) << "the part that does not fit is left out";
    // The same for the rows below the body, so that both checks together cover the corner where
    // the head would be.
    EXPECT_EQ(inkedPixels(surface, 0, int(bh) + 1, 64, 64), 0);
    cairo_surface_destroy(surface);
    // The path with the two steps up ends at the top of the output folder, so the file is looked
    // for there, one folder further in, and beside the output folder just below.
    for (const char* never : {"armatures/trap05/huge.png", "armatures/trap05/nosize.png",
                              "armatures/trap05/noparts.png", "escaped.png", "armatures/escaped.png"})
        EXPECT_FALSE(fs::exists(out / never)) << never;
    EXPECT_FALSE(fs::exists(root / "escaped.png"));
    EXPECT_FALSE(fs::exists(root / "outside.png"));
    EXPECT_FALSE(fs::exists(absolute));
    // Entries without a usable name are named by their place, counted from zero: the good sheet is
    // 0, the sheet without a picture is 7 and the bare 42 is 8.
    for (const std::string& named :
         {std::string("armatures/trap05/parts/missing.png"), std::string("../outside.png"),
          std::string("armatures/trap05/../../escaped.png"), absolute,
          std::string("armatures/trap05/huge.png"), std::string("armatures/trap05/nosize.png"),
          std::string("armatures/trap05/noparts.png"), std::string("armatures/trap05/parts/head.png"),
          std::string("sheet #7"), std::string("sheet #8"), std::string("not a .png")})
        EXPECT_NE(log.find(named), std::string::npos) << named << " is not named in:\n" << log;

    // A list that is no JSON at all makes no sheet and no crash.
    std::ofstream(root / "sheets.json", std::ios::trunc) << "{ not json";
    // The same command reads the replaced list; even with nothing usable in it the run must end
    // with exit code 0.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    EXPECT_NE(readFile(root / "log.txt").find("no sheets made"), std::string::npos);
    fs::remove_all(root);
}

} // namespace
