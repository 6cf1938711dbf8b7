// The --dump JSON of the running scene, and the command line.
#include <gtest/gtest.h>

#include <filesystem>

#include <rapidjson/document.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/host/HostOptions.h"
#include "engine/host/SceneDump.h"
#include "engine/render/LibraryCaches.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// The Director is a single shared object, so it is reset before and after each test; otherwise a
// scene or a frame count would leak into the next one. The tests build a small scene, run it, and
// read the dump back through a separate JSON parser, which also proves that the output is well
// formed.
class Dump : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        testsupport::warmFonts();
    }
    void TearDown() override { Director::getInstance()->reset(); }
};

TEST_F(Dump, TheTreeWithTypesNamesTagsVisibilityAndWorldBoxes) {
    Scene* scene = Scene::create();
    Node* panel = Node::create();
    panel->setName("btnUI");
    panel->setPosition(100, 50);
    panel->setScale(2.f);
    // The 7 is the tag read back below. Both children of the scene have the same z order, so the
    // dump lists them in the order they were added.
    scene->addChild(panel, 0, 7);
    Node* child = Node::create();
    // The quotes would break the JSON if the dump wrote the name without escaping it.
    child->setName("attackBtn \"big\"");
    child->setContentSize({30, 20});
    // A centred anchor tells the anchor's position from the box's corner: a dump of the corner
    // would give 120 - 60 / 2 = 90 for x instead of 120.
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    child->setVisible(false);
    panel->addChild(child);
    // A sprite whose picture is not there must still be a node of the tree, listed under its own
    // type.
    Sprite* missing = Sprite::create("nowhere/none.png");
    scene->addChild(missing);
    Director::getInstance()->runWithScene(scene);
    // One pass of the loop after the reset, hence the frame number 1 in the dump.
    Director::getInstance()->mainLoop(1.f / 60);

    std::string json = SceneDump::runningSceneJson();
    rapidjson::Document doc;
    ASSERT_FALSE(doc.Parse(json.c_str()).HasParseError()) << json;
    EXPECT_EQ(doc["frame"].GetUint64(), 1u);
    const auto& root = doc["scene"];
    EXPECT_STREQ(root["type"].GetString(), "Scene");
    ASSERT_EQ(root["children"].Size(), 2u);
    const auto& p = root["children"][0];
    EXPECT_STREQ(p["type"].GetString(), "Node");
    EXPECT_STREQ(p["name"].GetString(), "btnUI");
    EXPECT_EQ(p["tag"].GetInt(), 7);
    EXPECT_TRUE(p["visible"].GetBool());
    const auto& c = p["children"][0];
    EXPECT_STREQ(c["name"].GetString(), "attackBtn \"big\""); // escaped and read back
    EXPECT_FALSE(c["visible"].GetBool());
    // World position of the anchor: the panel's origin + 2 x (10, 10); world size 2 x (30, 20).
    EXPECT_DOUBLE_EQ(c["x"].GetDouble(), 120.0);
    // 50 + 2 x 10: the panel's scale applies to the child's offset and not to the panel's own
    // position.
    EXPECT_DOUBLE_EQ(c["y"].GetDouble(), 70.0);
    EXPECT_DOUBLE_EQ(c["width"].GetDouble(), 60.0);
    EXPECT_DOUBLE_EQ(c["height"].GetDouble(), 40.0);
    // A node without children has no such key at all, not an empty array.
    EXPECT_FALSE(c.HasMember("children"));
    EXPECT_STREQ(root["children"][1]["type"].GetString(), "Sprite");
}

TEST_F(Dump, TextsTitlesAndTheAnimationPlaying) {
    // The armature paths below are relative to this root, which points at the test fixtures.
    FileUtils::getInstance()->setAssetsRoot(PANDA_TEST_FIXTURES);
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/skeleton.xml",
                                                                        "armature/texture.xml", "dummy"));
    Scene* scene = Scene::create();
    scene->addChild(ui::Text::create("金币不足！", "", 20.f));
    auto* b = ui::Button::create();
    b->setTitleText("开始");
    scene->addChild(b);
    Armature* a = Armature::create("dummy");
    ASSERT_NE(a, nullptr);
    a->getAnimation()->play("stand");
    scene->addChild(a);
    // No frame is run here: the dump must already show the scene, and the animation just started,
    // straight after this call.
    Director::getInstance()->runWithScene(scene);

    rapidjson::Document doc;
    doc.Parse(SceneDump::runningSceneJson().c_str());
    const auto& kids = doc["scene"]["children"];
    ASSERT_EQ(kids.Size(), 3u);
    EXPECT_STREQ(kids[0]["type"].GetString(), "Text");
    EXPECT_STREQ(kids[0]["text"].GetString(), "金币不足！");
    // A button's title appears under the same key as the string of a Text, so a reader of the dump
    // needs only one lookup.
    EXPECT_STREQ(kids[1]["text"].GetString(), "开始");
    EXPECT_STREQ(kids[2]["type"].GetString(), "Armature");
    EXPECT_STREQ(kids[2]["animation"].GetString(), "stand");
    // The key is left out for a node that shows no text, so its presence means something.
    EXPECT_FALSE(kids[2].HasMember("text"));
}

TEST_F(Dump, NoSceneIsNullAndAFileIsWritten) {
    rapidjson::Document doc;
    doc.Parse(SceneDump::runningSceneJson().c_str());
    // Checked first, because looking up a member is only allowed on an object. Without a scene the
    // dump is still an object, whose "scene" is null.
    ASSERT_TRUE(doc.IsObject());
    EXPECT_TRUE(doc["scene"].IsNull());

    std::string path = FileUtils::getInstance()->getDataDirectory() + "/dump.json";
    Director::getInstance()->runWithScene(Scene::create());
    ASSERT_TRUE(SceneDump::writeRunningScene(path));
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    // Parsing into the same document replaces what it held before.
    doc.Parse(ss.str().c_str());
    EXPECT_STREQ(doc["scene"]["type"].GetString(), "Scene");
    // A directory that does not exist gives false, which the caller has to check.
    EXPECT_FALSE(SceneDump::writeRunningScene("/nonexistent-dir/dump.json"));
}

// ---- the command line ----

HostOptions::Result parse(std::vector<const char*> args) {
    // The parser takes its input as main() does, with the program's name in front, so the tests
    // can list the flags alone. The vector is passed by value and the caller's list stays as it
    // was.
    args.insert(args.begin(), "panda-hero");
    return HostOptions::parse(static_cast<int>(args.size()), args.data());
}

TEST(Flags, EveryFlagWithItsValue) {
    // --seed=42 uses the form with an equals sign and the other values stand as separate
    // arguments; both forms must work side by side.
    auto r = parse({"--headless",
                    "--frames",
                    "120",
                    "--seed=42",
                    "--data-dir",
                    "/tmp/d",
                    "--assets",
                    "/a",
                    "--no-audio",
                    "--script",
                    "s.txt",
                    "--dump",
                    "d.json",
                    "--screenshot",
                    "x.png",
                    "--view",
                    "UI/house/HouseScene",
                    "--window",
                    "1280x720",
                    "--slot",
                    "2",
                    "--enter-stage",
                    "10100"});
    ASSERT_TRUE(r.ok()) << r.error;
    const HostOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_TRUE(o.noAudio);
    // Relative paths are the working directory's, whatever the assets directory is.
    const auto here = std::filesystem::current_path();
    EXPECT_EQ(o.scriptFile, (here / "s.txt").string());
    EXPECT_EQ(o.dumpFile, (here / "d.json").string());
    EXPECT_EQ(o.screenshotFile, (here / "x.png").string());
    // A layout is named and not given as a file path, so unlike the three above it is not joined
    // to the working directory.
    EXPECT_EQ(o.viewLayout, "UI/house/HouseScene");
    EXPECT_EQ(o.windowWidth, 1280);
    EXPECT_EQ(o.windowHeight, 720);
    EXPECT_EQ(o.slot, 2);
    EXPECT_EQ(o.enterStage, 10100);
    EXPECT_FALSE(parse({}).options.headless);
    // -1 means that no frame count was given; "--frames -3" is refused below, so the two cannot be
    // confused.
    EXPECT_EQ(parse({}).options.frames, -1);
}

TEST(Flags, BadFlagsAndValuesAreNamed) {
    struct Case {
        std::vector<const char*> args;
        const char* expected;
    };
    // Each case pairs the arguments with a part of the message they must cause. "12x" shows that a
    // number with something after it is refused as a whole, "10x10" that a well-formed size can
    // still be refused, and "--script=" that an empty value counts as none. Slots 0 and 3 lie just
    // outside the valid 1 and 2.
    const Case cases[] = {
        {{"--fly"}, "unknown flag '--fly'"},          {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"}, "is not a frame count"}, {{"--frames", "12x"}, "is not a frame count"},
        {{"--seed", "-1"}, "is not a seed"},          {{"--data-dir"}, "--data-dir needs a value"},
        {{"--window", "big"}, "is not a size"},       {{"--window", "10x10"}, "is not a size"},
        {{"--slot", "3"}, "is not a save slot"},      {{"--slot", "0"}, "is not a save slot"},
        {{"--script="}, "--script needs a value"},    {{"headless"}, "unknown flag 'headless'"},
    };
    for (const auto& c : cases) {
        auto r = parse(c.args);
        EXPECT_FALSE(r.ok()) << c.args[0];
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
}

// The names are written out by hand, so a new flag is covered here once it is added to the list.
TEST(Flags, UsageListsEveryFlag) {
    std::string u = HostOptions::usage("panda-hero");
    for (const char* f : {"--headless", "--frames", "--seed", "--data-dir", "--assets", "--no-audio",
                          "--script", "--dump", "--screenshot", "--view", "--help"})
        EXPECT_NE(u.find(f), std::string::npos) << f;
}

} // namespace
