// --check-assets on a small assets folder with one of each kind of gap.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/FileUtils.h"
#include "engine/host/AssetCheck.h"

namespace fs = std::filesystem;
using engine::AssetCheck;

namespace {

// Builds a throwaway assets folder with two layouts, one complete armature and one lone atlas,
// then makes it the assets root. The process id in its name keeps test processes running side by
// side apart.
class AssetCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("panda-assetcheck-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left, since copy_file fails on
        // a target that already exists.
        fs::remove_all(root);
        const fs::path fx = PANDA_TEST_FIXTURES;
        fs::create_directories(root / "ui");
        fs::create_directories(root / "fonts");
        fs::create_directories(root / "armatures" / "dummy");
        fs::create_directories(root / "armatures" / "ghost");
        // Layouts go in UI and pictures in ui; these are two separate folders only where file
        // names are case-sensitive.
        fs::create_directories(root / "UI");
        fs::copy_file(fx / "ui" / "ui" / "btn.png", root / "ui" / "btn.png");
        fs::copy_file(fx / "ui" / "fonts" / "digits.json", root / "fonts" / "digits.json");
        fs::copy_file(fx / "ui" / "fonts" / "digits.png", root / "fonts" / "digits.png");
        fs::copy_file(fx / "armature" / "skeleton.xml", root / "armatures" / "dummy" / "skeleton.xml");
        fs::copy_file(fx / "armature" / "texture.xml", root / "armatures" / "dummy" / "texture.xml");
        fs::copy_file(fx / "armature" / "texture.png", root / "armatures" / "dummy" / "texture.png");
        // An atlas whose picture was never made.
        fs::copy_file(fx / "armature" / "texture.xml", root / "armatures" / "ghost" / "texture.xml");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test reads it.
        std::ofstream(root / "UI" / "Good.json")
            << R"({"root": {"type": "Layout", "name": "root", "size": [800, 480], "children": [
                 {"type": "Button", "name": "okBtn", "picture": "ui/btn.png"},
                 {"type": "TextBMFont", "name": "num", "fontFile": "fonts/digits.json", "text": "12"}]}})";
        std::ofstream(root / "UI" / "Gaps.json")
            << R"({"root": {"type": "Layout", "name": "root", "children": [
                 {"type": "ImageView", "name": "icon", "picture": "ui/nowhere.png"}]}})";
        // JSON without a root is neither counted as a layout nor reported, which is why two
        // layouts are expected, not three.
        std::ofstream(root / "UI" / "notes.json") << R"({"not": "a layout"})";
        engine::FileUtils::getInstance()->setAssetsRoot(root.string());
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(AssetCheckTest, ListsEachMissingFileOnceAndCountsWhatItRead) {
    AssetCheck::Report r = AssetCheck::run();
    EXPECT_EQ(r.layouts, 2);
    // The ghost folder has an atlas but no skeleton, so it adds to the atlases and not to the
    // armatures.
    EXPECT_EQ(r.armatures, 1);
    EXPECT_EQ(r.atlases, 2);
    EXPECT_EQ(r.fonts, 1);
    // The later checks index the list, so a wrong count has to stop the test here.
    ASSERT_EQ(r.problems.size(), 2u) << AssetCheck::describe(r);
    EXPECT_EQ(r.problems[0], "UI/Gaps.json: 'ui/nowhere.png' is missing");
    EXPECT_EQ(r.problems[1], "armatures/ghost/texture.xml: picture 'armatures/ghost/texture.png' is missing");
    EXPECT_FALSE(r.ok());
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // prefix and leaves the lines after it open.
    EXPECT_EQ(AssetCheck::describe(r).rfind(
                  "check-assets: 2 layouts, 1 armatures, 2 atlases, 1 bitmap fonts; 2 problem(s)\n", 0),
              0u);
}

TEST_F(AssetCheckTest, AMissingAssetsFolderIsTheOneProblem) {
    // This subfolder is never created, so the check has no files to read and must report the
    // folder itself.
    engine::FileUtils::getInstance()->setAssetsRoot((root / "nothing").string());
    AssetCheck::Report r = AssetCheck::run();
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_NE(r.problems[0].find("the assets folder is missing"), std::string::npos);
}

} // namespace
