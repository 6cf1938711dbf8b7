// The game's asset check against the built assets, and against a copy of them with gaps made on
// purpose: each gap must be named, once, and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/foundation/AssetCheck.h"

namespace fs = std::filesystem;

namespace {

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += "  " + l + "\n";
    return s;
}

// Binary mode keeps the bytes as they are, which the sound files need. A file that cannot be
// opened gives an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the text is written out before the
// next check reads the file. The parent folder must exist.
void writeAll(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// Changes the first match alone. If the asset no longer holds the text, the assertion reports it,
// so a gap that was not made cannot go unnoticed; it leaves this helper but not the calling test.
void replaceOnce(const fs::path& p, const std::string& from, const std::string& to) {
    std::string text = readAll(p);
    auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << p;
    text.replace(at, from.size(), to);
    writeAll(p, text);
}

// The assets root and the log sink belong to the whole process, so the fixture sets both before a
// test and puts them back afterwards. Tests that damage files must call makeCopy() first, or they
// would change the built assets themselves.
class AssetCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        files->setAssetsRoot(PANDA_ASSETS_DIR);
        // The check's own lines are its report; the log of the loads would only repeat them.
        quiet = engine::setLogSink([](const std::string&) {});
    }
    void TearDown() override {
        engine::setLogSink(quiet);
        // The root points back to the built assets before the copy it may have named is deleted.
        files->setAssetsRoot(PANDA_ASSETS_DIR);
        // Lets go of objects the loads left in the pool, so they do not pile up from test to test.
        engine::AutoreleasePool::getInstance()->clear();
        // Tests that made no copy leave the path empty, and there is nothing to delete.
        if (!copy.empty()) fs::remove_all(copy);
    }
    // A copy of the built assets to damage.
    fs::path makeCopy() {
        // The process id keeps test runs going on at the same time out of each other's copy.
        copy = fs::temp_directory_path() / ("panda-assetcheck-" + std::to_string(::getpid()));
        // Leftovers must go first: without an overwrite option, fs::copy fails on a file that
        // already exists.
        fs::remove_all(copy);
        fs::copy(PANDA_ASSETS_DIR, copy, fs::copy_options::recursive);
        files->setAssetsRoot(copy.string());
        return copy;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Holds the sink that was active before SetUp(), for TearDown() to put back.
    engine::LogSink quiet;
    fs::path copy;
};

TEST_F(AssetCheckTest, TheBuiltAssetsHaveEverythingTheGameLooksUp) {
    std::ostringstream out;
    int problems = AssetCheck::run(out);
    EXPECT_EQ(problems, 0) << out.str();
    // The last line sums up, and every list was read.
    std::string text = out.str();
    // Searching from size - 2 steps over the final newline and finds the one before the last line:
    // in "a\nb\n" that is index 1, and the text from index 2 is "b\n". With a single line, npos +
    // 1 wraps to 0 and the whole text is taken.
    std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
    // The total starts at -1, a value no count can have, so a number that was not read cannot pass
    // for zero problems.
    int layouts = 0, skeletons = 0, pictures = 0, sounds = 0, total = -1;
    ASSERT_EQ(std::sscanf(last.c_str(), "check-assets: %d layouts, %d skeletons, %d pictures, %d sounds; %d",
                          &layouts, &skeletons, &pictures, &sounds, &total),
              5)
        << text;
    EXPECT_GT(layouts, 0);
    EXPECT_GT(skeletons, 0);
    EXPECT_GT(pictures, 0);
    EXPECT_GT(sounds, 0);
    EXPECT_EQ(total, problems);
}

TEST_F(AssetCheckTest, EachGapInADamagedCopyIsNamedOnce) {
    fs::path root = makeCopy();
    // Taken from the undamaged copy, so problems that were there already are not blamed on the
    // gaps made below.
    const std::vector<std::string> before = AssetCheck::collectProblems();

    fs::remove(root / "UI" / "Bonus.json");
    // The layout still parses after this; just the lookup of the button by name fails.
    replaceOnce(root / "SceneUI" / "StartScene.json", "\"help_btn\"", "\"helpButton\"");
    replaceOnce(root / "UI" / "Loding.json", "\"type\": \"LoadingBar\"", "\"type\": \"Text\"");
    writeAll(root / "UI" / "about_UI.json", "{\"root\": {\"type\": \"Layout\", ");
    const std::string click = readAll(root / "sounds/ogg/Common/sound_click.ogg");
    // Half of a real file still starts like an Ogg stream and must be told apart from the next
    // file, which is not Ogg from its first byte.
    writeAll(root / "sounds/ogg/Common/sound_click.ogg", click.substr(0, click.size() / 2));
    writeAll(root / "sounds/ogg/Common/sound_win.ogg", "RIFF....WAVE");
    fs::remove(root / "sounds/ogg/Scene/music_scene.ogg");
    writeAll(root / "equip" / "111.png", "not a picture");
    replaceOnce(root / "armatures/panda/skeleton.xml", "name=\"attack3_2\"", "name=\"attack3_9\"");

    const std::vector<std::string> after = AssetCheck::collectProblems();
    std::vector<std::string> added;
    for (const auto& p : after)
        if (std::find(before.begin(), before.end(), p) == before.end()) added.push_back(p);

    // Each line names its subject first; the rest of the line says what is wrong.
    const std::vector<std::string> expected = {
        "UI/Bonus: layout missing (UI/Bonus.json)",
        "SceneUI/StartScene: no node named 'help_btn' (Button)",
        "UI/Loding: 'LoadingBar_1' is a Text, not a LoadingBar",
        "UI/about_UI: layout not readable",
        "sounds/ogg/Common/sound_click.ogg: sound truncated",
        "sounds/ogg/Common/sound_win.ogg: sound not an Ogg file",
        "sounds/ogg/Scene/music_scene.ogg: sound missing",
        "equip/111.png: not a readable PNG picture",
        "armatures/panda/skeleton.xml: 'panda/act03' has no frame event 'attack3_2'",
    };
    for (const auto& e : expected) {
        // rfind with position 0 matches at the very start or not at all, so this is a prefix test
        // and the wording after the prefix is free.
        auto hits = std::count_if(added.begin(), added.end(),
                                  [&](const std::string& p) { return p.rfind(e, 0) == 0; });
        EXPECT_EQ(hits, 1) << e << "\nin:\n" << joined(added);
    }
    // One hit for each expected line and an equal total together rule out any further report.
    EXPECT_EQ(added.size(), expected.size()) << joined(added);

    std::ostringstream out;
    // The return value counts the problems, including those from before the damage, so it is
    // compared with the full list.
    EXPECT_EQ(AssetCheck::run(out), static_cast<int>(after.size()));
}

TEST_F(AssetCheckTest, AMissingManifestIsAProblemAndTheCodeListsAreStillChecked) {
    fs::path root = makeCopy();
    fs::remove(root / "asset_manifest.json");
    // With the manifest gone, this picture can be reported only from the lists kept in code.
    fs::remove(root / "partnerIcon" / "boss01name.png");
    std::vector<std::string> problems = AssetCheck::collectProblems();
    // Guards the access to the first entry below.
    ASSERT_GE(problems.size(), 2u) << joined(problems);
    EXPECT_EQ(problems[0].rfind("asset_manifest.json: missing", 0), 0u) << joined(problems);
    EXPECT_NE(std::find(problems.begin(), problems.end(), "partnerIcon/boss01name.png: picture missing"),
              problems.end())
        << joined(problems);
}

TEST_F(AssetCheckTest, ListWidgetsPrintsEveryNodesNamePath) {
    std::ostringstream out;
    ASSERT_TRUE(AssetCheck::listWidgets("SceneUI/StartScene", out));
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    ASSERT_FALSE(lines.empty());
    // The root stands alone on the first line; deeper nodes follow as paths with slashes that
    // begin with its name.
    EXPECT_EQ(lines.front(), "StartScene");
    for (const char* path :
         {"StartScene/startNode/startBtn", "StartScene/startNode/outBtn", "StartScene/savespe01/savedel",
          "StartScene/savespe02/saveLV", "StartScene/verText"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), path), lines.end()) << path << "\n" << out.str();
    for (const auto& l : lines)
        EXPECT_EQ(l.rfind("StartScene", 0), 0u) << l;
}

TEST_F(AssetCheckTest, ListWidgetsRefusesAMissingOrBrokenLayout) {
    fs::path root = makeCopy();
    writeAll(root / "UI" / "Broken.json", "[1, 2");
    writeAll(root / "UI" / "NoRoot.json", "{\"nodes\": []}");
    // No file, JSON cut short, and valid JSON without a root: each must return false before
    // anything is printed.
    for (const char* layout : {"UI/Nowhere", "UI/Broken", "UI/NoRoot"}) {
        std::ostringstream out;
        EXPECT_FALSE(AssetCheck::listWidgets(layout, out)) << layout;
        EXPECT_EQ(out.str(), "") << layout;
    }
}

} // namespace
