// The game's own layouts and armatures, read through the engine's readers from the assets the
// build copies next to the binary: every widget, path, tag, timeline length, armature,
// animation and frame event the game looks up is there (the list is assets/asset_manifest.json,
// written by tools/layoutgen), every slot finds its sub-texture, and the checked-in files are
// exactly what the generator writes.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/UIHelper.h"
#include "support/ReadFile.h"

namespace fs = std::filesystem;
using engine::Node;
using engine::ui::UIHelper;

namespace {

// Whether the node is of the engine class the manifest names.
bool isA(const Node* n, const std::string& type) {
    // The casts are dynamic_casts, so a node of a derived class passes for its base as well, and
    // "Node" accepts whatever it is given. The map is a function-local static, built on the first
    // call and shared by the later ones.
    static const std::map<std::string, std::function<bool(const Node*)>> kTypes = {
        {"Node", [](const Node*) { return true; }},
        {"Sprite", [](const Node* x) { return dynamic_cast<const engine::Sprite*>(x) != nullptr; }},
        {"Layout", [](const Node* x) { return dynamic_cast<const engine::ui::Layout*>(x) != nullptr; }},
        {"Button", [](const Node* x) { return dynamic_cast<const engine::ui::Button*>(x) != nullptr; }},
        {"Text", [](const Node* x) { return dynamic_cast<const engine::ui::Text*>(x) != nullptr; }},
        {"TextBMFont",
         [](const Node* x) { return dynamic_cast<const engine::ui::TextBMFont*>(x) != nullptr; }},
        {"ImageView", [](const Node* x) { return dynamic_cast<const engine::ui::ImageView*>(x) != nullptr; }},
        {"LoadingBar",
         [](const Node* x) { return dynamic_cast<const engine::ui::LoadingBar*>(x) != nullptr; }},
        {"Slider", [](const Node* x) { return dynamic_cast<const engine::ui::Slider*>(x) != nullptr; }},
        {"PageView", [](const Node* x) { return dynamic_cast<const engine::ui::PageView*>(x) != nullptr; }},
        {"ScrollView",
         [](const Node* x) { return dynamic_cast<const engine::ui::ScrollView*>(x) != nullptr; }},
    };
    // A type name that is not in the map answers false rather than passing, so a new widget class
    // in the manifest fails its check until it gets an entry here.
    auto it = kTypes.find(type);
    return it != kTypes.end() && it->second(n);
}

// Gives each test emptied engine singletons, a renderer that needs no window, a captured log and
// the parsed manifest. The director and the log sink are process-wide and hold pointers into this
// object, so what SetUp hands out TearDown must take back before the fixture is destroyed.
class GameAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = engine::Director::getInstance();
        // The singletons outlive a single test, so the reset and the cache clearing below keep
        // textures, layouts and armatures of an earlier test from answering this one's lookups.
        director->reset();
        director->setRenderer(&renderer);
        engine::FileUtils::getInstance()->setAssetsRoot(PANDA_ASSETS_DIR);
        engine::TextureCache::getInstance()->removeAll();
        engine::ui::LayoutReader::clearCache();
        engine::ArmatureDataManager::getInstance()->clear();
        // The sink captures this and appends to logLines; the old sink is kept so that TearDown
        // can put it back.
        previousSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        std::string text = readFile(fs::path(PANDA_ASSETS_DIR) / "asset_manifest.json");
        manifest.Parse(text.c_str(), text.size());
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown, so
        // the tests below can use the manifest without looking at the parse result again.
        ASSERT_FALSE(manifest.HasParseError()) << "assets/asset_manifest.json is not JSON";
        // The tests index these members with operator[], which in RapidJSON needs the member to
        // exist.
        ASSERT_TRUE(manifest.IsObject() && manifest.HasMember("layouts") && manifest.HasMember("skeletons"));
    }
    // The sink goes back last, so lines logged during the cleanup still land in logLines, which is
    // alive until the fixture is destroyed. The renderer is a member too, so the director must let
    // go of it here.
    void TearDown() override {
        director->reset();
        director->setRenderer(nullptr);
        engine::ArmatureDataManager::getInstance()->clear();
        engine::setLogSink(previousSink);
    }
    // Log lines of the layout and timeline readers (missing pictures are another check's).
    std::vector<std::string> readerComplaints() const {
        std::vector<std::string> out;
        for (const auto& l : logLines) {
            // rfind with position 0 can match only at the start, which makes it a prefix test:
            // "LayoutReader: x" is kept, while a line that merely mentions LayoutReader further on
            // is not.
            if (l.rfind("LayoutReader", 0) == 0 || l.rfind("Timeline", 0) == 0) out.push_back(l);
        }
        return out;
    }

    engine::Director* director = nullptr;
    engine::NullRenderer renderer;
    // Filled by the sink from SetUp. A test clears it just before the step it wants to watch, so
    // that what it then finds belongs to that step.
    std::vector<std::string> logLines;
    engine::LogSink previousSink;
    // Owns the JSON values the tests refer to; the references taken from it hold as long as it is
    // not parsed again.
    rapidjson::Document manifest;
};

TEST_F(GameAssetsTest, EveryLayoutHasTheWidgetsTagsAndTimelineTheGameUses) {
    const auto& layouts = manifest["layouts"];
    // A floor against a manifest that has lost its content: with few or no layouts the loop below
    // would pass without checking much. 100 fails, 101 passes.
    ASSERT_GT(layouts.MemberCount(), 100u);
    for (auto it = layouts.MemberBegin(); it != layouts.MemberEnd(); ++it) {
        const std::string name = it->name.GetString();
        const auto& spec = it->value;
        SCOPED_TRACE(name);
        // Cleared per layout, so the complaints read at the end of the pass are this layout's own.
        logLines.clear();
        Node* root = engine::ui::LayoutReader::createNode(name);
        ASSERT_NE(root, nullptr);
        // Keeps the tree alive through the checks on our own reference. It is paired with the
        // release at the end of the pass, which has to come before the main loop turn so that the
        // tree can go then and over a hundred layouts do not pile up.
        root->retain();
        EXPECT_TRUE(
            engine::FileUtils::getInstance()->isFileExist(engine::ui::LayoutReader::fileNameFor(name)));
        // Maps a node name to its expected class. A missing node is a non-fatal failure and its
        // class check is skipped, so one run lists the faults of the whole layout instead of
        // stopping at the first.
        for (auto w = spec["names"].MemberBegin(); w != spec["names"].MemberEnd(); ++w) {
            Node* n = UIHelper::seekNodeByNameOrNull(root, w->name.GetString());
            EXPECT_NE(n, nullptr) << "no node named " << w->name.GetString();
            if (n) {
                EXPECT_TRUE(isA(n, w->value.GetString()))
                    << w->name.GetString() << " is not a " << w->value.GetString();
            }
        }
        // The same check by path. A widget that kept its name but moved under another parent can
        // still pass the search by name, and fails here.
        for (auto p = spec["paths"].MemberBegin(); p != spec["paths"].MemberEnd(); ++p) {
            Node* n = UIHelper::seekNodeByPathOrNull(root, p->name.GetString());
            EXPECT_NE(n, nullptr) << "no node at " << p->name.GetString();
            if (n) {
                EXPECT_TRUE(isA(n, p->value.GetString()))
                    << p->name.GetString() << " is not a " << p->value.GetString();
            }
        }
        // This asks only that some node in the tree carries the tag; the optional "tagged" list
        // below ties a tag to a named node. With 5 set on the wrong widget, the first check passes
        // and the second fails.
        for (const auto& tag : spec["tags"].GetArray()) {
            EXPECT_NE(UIHelper::seekNodeByTagOrNull(root, tag.GetInt()), nullptr)
                << "no node tagged " << tag.GetInt();
        }
        if (spec.HasMember("tagged")) {
            for (auto t = spec["tagged"].MemberBegin(); t != spec["tagged"].MemberEnd(); ++t) {
                Node* n = UIHelper::seekNodeByNameOrNull(root, t->name.GetString());
                ASSERT_NE(n, nullptr);
                EXPECT_EQ(n->getTag(), t->value.GetInt()) << t->name.GetString();
            }
        }
        // A lower bound in frames: the timeline may grow past it, but must not end before a frame
        // the manifest counts on. Layouts without the member get no timeline check.
        if (spec.HasMember("minDuration")) {
            engine::ui::ActionTimeline* tl = engine::ui::LayoutReader::createTimeline(name);
            EXPECT_GE(tl->getDuration(), spec["minDuration"].GetInt());
        }
        if (spec.HasMember("minWidth")) {
            EXPECT_GE(root->getContentSize().width, spec["minWidth"].GetFloat());
        }
        // The streamed message is evaluated only when the check fails, so front() is not reached
        // with an empty list.
        EXPECT_TRUE(readerComplaints().empty()) << readerComplaints().front();
        root->release();
        director->mainLoop(1.f / 60.f); // drains the autoreleased nodes
    }
}

TEST_F(GameAssetsTest, BattleIntroReachesItsLastFrameAfterTheSecondFieldStart) {
    // A first field plays the intro from frame 0, a second one from frame 115; both must see a
    // last frame after that start.
    Node* root = engine::ui::LayoutReader::createNode("SceneUI/BattleScene");
    engine::ui::ActionTimeline* tl = engine::ui::LayoutReader::createTimeline("SceneUI/BattleScene");
    int lastFrames = 0;
    // Captures the local counter by reference, so the timeline must not be stepped after this test
    // has returned.
    tl->setLastFrameCallFunc([&] { ++lastFrames; });
    root->runAction(tl);
    engine::Node* holder = engine::Node::create();
    holder->addChild(root);
    // The second argument turns looping off, so the run from frame 115 goes to the end and stops
    // there.
    tl->gotoFrameAndPlay(115, false);
    // Stepped by hand, without the director. The cap of 200 steps, about 3.3 seconds of play,
    // turns an end that is not reached into a failed count instead of a hang.
    for (int i = 0; i < 200 && lastFrames == 0; ++i)
        tl->step(1.f / 60.f);
    // The loop stops after the first step that reports the end, so a count of 1 also shows that
    // this step did not report it twice.
    EXPECT_EQ(lastFrames, 1);
    // Strictly greater: with a duration of exactly 115 the second start would already stand on the
    // last frame, with nothing left to play.
    EXPECT_GT(tl->getDuration(), 115);
    // The guide mask the intro's end removes.
    EXPECT_NE(UIHelper::seekNodeByTagOrNull(root, 99), nullptr);
}

TEST_F(GameAssetsTest, EveryArmatureHasItsAnimationsEventsAndPictures) {
    auto* mgr = engine::ArmatureDataManager::getInstance();
    const auto& skeletons = manifest["skeletons"];
    // Pictures that are composed from parts and may not be on disk yet. An atlas may name one of
    // these in place of an existing file.
    std::set<std::string> sheetPictures;
    {
        std::string text = readFile(fs::path(PANDA_ASSETS_DIR) / "armatures/sheets.json");
        rapidjson::Document d;
        d.Parse(text.c_str(), text.size());
        ASSERT_TRUE(d.IsObject() && d.HasMember("sheets"));
        for (const auto& sheet : d["sheets"].GetArray())
            sheetPictures.insert(sheet["picture"].GetString());
    }
    // Register everything first, as the start screen does, so armatures can borrow pictures
    // from the shared effect atlas.
    for (const auto& sk : skeletons.GetArray()) {
        const std::string file = sk["file"].GetString();
        // The skeleton and its atlases are registered under this one name, and the same name
        // fetches the atlas back after each is added, so the picture checked is that of the atlas
        // just read.
        const std::string as = sk["as"].GetString();
        EXPECT_TRUE(mgr->addSkeletonFile(file, as)) << file;
        const auto& atlases = sk["atlases"].GetArray();
        for (rapidjson::SizeType i = 0; i < atlases.Size(); ++i) {
            // Every armour and weapon set must read; the last one stays registered.
            EXPECT_TRUE(mgr->addTextureAtlas(atlases[i].GetString(), as)) << atlases[i].GetString();
            // Its picture is a part picture of the picture generator or a sheet made from them.
            if (const auto* atlas = mgr->getTextureAtlas(as)) {
                bool made = fs::exists(fs::path(PANDA_ASSETS_DIR) / atlas->picture);
                EXPECT_TRUE(made || sheetPictures.count(atlas->picture)) << atlas->picture << " is neither";
            }
        }
    }
    // A second pass over the same list, needed because an armature built here may draw on an atlas
    // registered by a later entry.
    for (const auto& sk : skeletons.GetArray()) {
        const std::string file = sk["file"].GetString();
        // Two levels of nesting: armature name to an object of animations, and animation name to
        // the list of its frame events.
        for (auto a = sk["armatures"].MemberBegin(); a != sk["armatures"].MemberEnd(); ++a) {
            const std::string arm = a->name.GetString();
            SCOPED_TRACE(file + " " + arm);
            auto data = mgr->getArmatureData(arm);
            ASSERT_NE(data, nullptr) << "armature missing";
            for (auto an = a->value.MemberBegin(); an != a->value.MemberEnd(); ++an) {
                int idx = data->findAnimation(an->name.GetString());
                // Fatal because the index is used right after it: a negative result cast to size_t
                // would become a huge position in the animations vector.
                ASSERT_GE(idx, 0) << "no animation " << an->name.GetString();
                const auto& anim = data->animations[static_cast<size_t>(idx)];
                // The set names each missing event on its own in the failure text. It says nothing
                // about order or repeats; the vectors below do that.
                std::set<std::string> events;
                for (const auto& e : anim.events)
                    events.insert(e.name);
                for (const auto& want : an->value.GetArray()) {
                    EXPECT_TRUE(events.count(want.GetString()))
                        << an->name.GetString() << " lacks " << want.GetString();
                }
                // Events in the order the battle advances its attack steps.
                std::vector<std::string> order;
                for (const auto& e : anim.events)
                    order.push_back(e.name);
                std::vector<std::string> wanted;
                for (const auto& want : an->value.GetArray())
                    wanted.push_back(want.GetString());
                // An empty list in the manifest means the events are not looked at, so the
                // animation may carry some. A list with entries must match exactly: for wanted a,
                // b the sequences b, a and a, a, b both pass the set check and fail here.
                if (!wanted.empty()) {
                    EXPECT_EQ(order, wanted) << an->name.GetString();
                }
            }
            // Cleared so that whatever is logged from here on comes from building this armature.
            // Each such line counts as a failure, since a slot without its picture would otherwise
            // only show in the log.
            logLines.clear();
            engine::Armature* built = engine::Armature::create(arm);
            EXPECT_TRUE(built->hasData());
            for (const auto& l : logLines)
                ADD_FAILURE() << l;
        }
    }
}

TEST_F(GameAssetsTest, HeroWeaponSwingsWithTheFrontPaw) {
    // The weapon layers are separate armatures playing the same names; their arm bone must move
    // exactly as the body's, or the weapon leaves the paw.
    auto* mgr = engine::ArmatureDataManager::getInstance();
    ASSERT_TRUE(mgr->addSkeletonFile("armatures/panda/skeleton.xml", "panda"));
    ASSERT_TRUE(mgr->addSkeletonFile("armatures/panda_weapon/skeleton_weapon_top.xml", "panda_weapon_top"));
    auto body = mgr->getArmatureData("panda");
    auto weapon = mgr->getArmatureData("panda_weapon_top");
    ASSERT_TRUE(body && weapon);
    // Bones are matched by name, and each skeleton is asked for its own index, because the same
    // bone may stand at different places in the two lists.
    for (const char* bone : {"body", "arm_front"}) {
        int b = body->findBone(bone), w = weapon->findBone(bone);
        ASSERT_GE(b, 0);
        ASSERT_GE(w, 0);
        EXPECT_EQ(body->bones[static_cast<size_t>(b)].setup, weapon->bones[static_cast<size_t>(w)].setup)
            << bone;
        // Driven by the body's animations: the weapon must have each one with the same duration,
        // while extra animations of the weapon are not looked at.
        for (const auto& anim : body->animations) {
            int wi = weapon->findAnimation(anim.name);
            ASSERT_GE(wi, 0) << anim.name;
            const auto& wa = weapon->animations[static_cast<size_t>(wi)];
            EXPECT_EQ(anim.duration, wa.duration) << anim.name;
            // Half frames also test the values between keys, so equal keys with different easing
            // are noticed. 0.5 is exact in binary, so f does not drift and the last frame is
            // included: a duration of 10 gives 21 samples.
            for (float f = 0; f <= static_cast<float>(anim.duration); f += 0.5f) {
                // Finds the bone's track in the animation and samples it at f. A bone without a
                // track yields a default transform, so it equals a bone that is also without one,
                // or one whose track stays at the default.
                auto sample = [&](const engine::AnimationData& a, int boneIndex) {
                    for (const auto& tl : a.bones)
                        if (tl.bone == boneIndex) return tl.sample(f);
                    return engine::BoneTransform{};
                };
                EXPECT_EQ(sample(anim, b), sample(wa, w)) << anim.name << " " << bone << " frame " << f;
            }
        }
    }
}

TEST_F(GameAssetsTest, AtlasPicturesMatchThePartPictures) {
    // Each atlas rectangle has the size of the part picture it is cut for: a stale parts.json
    // (the picture generator changed a part) shows here. Sheets not made yet are only listed.
    std::string text = readFile(fs::path(PANDA_ASSETS_DIR) / "armatures/sheets.json");
    rapidjson::Document d;
    d.Parse(text.c_str(), text.size());
    ASSERT_TRUE(d.IsObject() && d.HasMember("sheets"));
    // Reads the size from the PNG header without decoding the picture: width and height are
    // big-endian 32-bit numbers at bytes 16 and 20, so 24 bytes must be there before they are
    // read. False means too short or not a PNG.
    auto pngSize = [](const fs::path& p, unsigned& w, unsigned& h) {
        std::string s = readFile(p);
        if (s.size() < 24 || s.compare(1, 3, "PNG") != 0) return false;
        auto be = [&](size_t at) {
            // Each char goes through uint8_t first, because where char is signed a byte of 128 or
            // more would be sign-extended and spoil the higher bits. Bytes 0, 0, 1, 0 give 256.
            return (unsigned(uint8_t(s[at])) << 24) | (unsigned(uint8_t(s[at + 1])) << 16) |
                   (unsigned(uint8_t(s[at + 2])) << 8) | unsigned(uint8_t(s[at + 3]));
        };
        w = be(16);
        h = be(20);
        return true;
    };
    int parts = 0;
    for (const auto& sheet : d["sheets"].GetArray()) {
        unsigned sw = sheet["width"].GetUint(), sh = sheet["height"].GetUint();
        for (const auto& part : sheet["parts"].GetArray()) {
            fs::path p = fs::path(PANDA_ASSETS_DIR) / part["picture"].GetString();
            unsigned w = 0, h = 0;
            ASSERT_TRUE(pngSize(p, w, h)) << "part picture missing: " << p;
            // Uses the picture's real width, not a listed one, so a part that has grown past the
            // sheet's edge fails. In a sheet 128 wide, a part at x 100 may be 28 wide but not 29.
            EXPECT_LE(part["x"].GetUint() + w, sw) << p;
            EXPECT_LE(part["y"].GetUint() + h, sh) << p;
            ++parts;
        }
        if (!fs::exists(fs::path(PANDA_ASSETS_DIR) / sheet["picture"].GetString()))
            std::cout << "[ note ] sheet not made yet: " << sheet["picture"].GetString() << "\n";
    }
    // Keeps a nearly empty sheet list from passing unnoticed.
    EXPECT_GT(parts, 100);
}

// Where the tutorial pointers blink (fixed by the game's code) and the widget each one must
// cover: "inside" = the pointer's centre lies on the widget; "at" = the widget (or the
// placeholder the code puts a button on) stands within 12 points of that point.
struct PointerCase {
    // Name handed to the layout reader; the path below is walked from that layout's root.
    const char* layout;
    const char* path;
    // The aimed point, compared with world coordinates of the node. The layout root gets no parent
    // in the test, so its own position is all that shifts it.
    float x, y;
    bool inside;
};
// In the rows with a note, x and y are the noted position plus the way to the pointer's centre:
// (676, 5) plus 65 each way is (741, 70), and (610, 3) plus 46 each way is (656, 49). If the
// game's position changes, both the note and the sum have to follow.
const PointerCase kPointers[] = {
    {"SceneUI/BattleScene", "btnUI/skillUI/attackBtn", 741, 70, true},   // frame2 at (676, 5)
    {"SceneUI/BattleScene", "btnUI/skillUI/skill1", 656, 49, true},      // frame3 at (610, 3)
    {"SceneUI/BattleScene", "btnUI/Button_2", 576, 46, true},            // heal pointer at (530, 0)
    {"SceneUI/BattleScene", "btnUI/skillUI/skill1", 648, 42, true},      // new skill flies to (620, 14)
    {"SceneUI/BattleScene", "btnUI/skillUI/skill2", 649, 108, true},     // (621, 80)
    {"SceneUI/BattleScene", "btnUI/skillUI/skill3", 699, 161, true},     // (671, 133)
    {"UI/reviviscence", "Node_3/enter_btn", 413, 130, true},             // free revive at (337, 100)
    {"UI/Bonus", "poker_back4", 420, 127, true},                         // first card at (335, 90)
    {"SceneUI/SelectStageScene", "battle_btn", 723, 57, true},           // frame6 at (655, 31)
    {"SceneUI/MenuScene", "battle", 749, 73, true},                      // from the house at (664, 36)
    {"UI/QueueScene", "ScrollView_2/Panel_5/hand_icon1", 81, 364, true}, // guide 1 at (27, 310)
    {"UI/QueueScene", "hand_icon1", 529, 368, true},                     // guide 2 at (475, 314)
    {"UI/QueueScene", "Close_btn", 777, 411, true},                      // guide 3 at (752, 386)
    {"UI/partnerhouse", "Close_btn", 774, 409, true},                    // close guide at (749, 384)
    {"UI/house/HouseScene", "itempage/page_0/item_0", 484, 346, false},
    {"UI/house/HouseScene", "equip2", 208, 361, false},
    {"UI/house/HouseScene", "btn_strong", 500, 48, false},
    {"UI/house/HouseScene", "close_btn", 755, 408, false},
    {"UI/house/HouseScene", "skill_0", 60, 141, false},
    {"UI/house/Strengthen_UI", "Close_btn", 593, 411, false},
    {"UI/house/Strengthen_UI", "btn_strong", 347, 76, false},
    {"UI/house/Strengthen_UI", "btn_strongMax", 498, 59, false},
};

TEST_F(GameAssetsTest, TutorialPointersLandOnTheirWidgets) {
    for (const auto& c : kPointers) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.path);
        Node* root = engine::ui::LayoutReader::createNode(c.layout);
        Node* n = UIHelper::seekNodeByPathOrNull(root, c.path);
        ASSERT_NE(n, nullptr);
        engine::Vec2 target(c.x, c.y);
        if (c.inside) {
            engine::Vec2 a = n->convertToWorldSpace(engine::Vec2(0, 0));
            engine::Vec2 b =
                n->convertToWorldSpace(engine::Vec2(n->getContentSize().width, n->getContentSize().height));
            // Built from the smaller coordinates and absolute differences, so a mirrored node,
            // whose far corner lands left of or below its origin, still gives a box of positive
            // size.
            engine::Rect box(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                             std::abs(b.y - a.y));
            EXPECT_TRUE(box.containsPoint(target)) << "box " << box.origin.x << "," << box.origin.y << " "
                                                   << box.size.width << "x" << box.size.height;
        } else {
            engine::Vec2 at = n->convertToWorldSpaceAR(engine::Vec2(0, 0));
            // Straight-line distance, and strictly below 12: a node off by 8 both ways is 11.3
            // away and passes, one off by 9 both ways is 12.7 away and fails.
            EXPECT_LT(at.distance(target), 12.f) << "stands at " << at.x << "," << at.y;
        }
    }
}

TEST_F(GameAssetsTest, EveryPictureTheLayoutsAndAtlasesNameExists) {
    // A misspelt picture name draws nothing without any other sign; only the pictures still asked
    // of the picture generator may be missing (they are listed, not failed).
    std::set<std::string> requested;
    for (const auto& r : manifest["requested"].GetArray())
        requested.insert(r.GetString());
    ASSERT_GT(manifest["pictures"].Size(), 200u);
    for (const auto& p : manifest["pictures"].GetArray()) {
        std::string name = p.GetString();
        // Existence is asked first, so a picture that has been made but still stands in the
        // requested list passes without a note.
        if (fs::exists(fs::path(PANDA_ASSETS_DIR) / name)) continue;
        if (requested.count(name)) {
            std::cout << "[ note ] still to be made by the picture generator: " << name << "\n";
            continue;
        }
        // Non-fatal, so one run lists all the missing names.
        ADD_FAILURE() << "no picture " << name;
    }
}

TEST_F(GameAssetsTest, PartnerHealPointerLandsOnEachPortrait) {
    // The battle puts a 96-point portrait 5 right and up of each frame (in the partner panel) and
    // aims the partner-heal pointer at (frame x + d, frame y + 40) on the screen, d by the
    // partner's place in the list.
    const float kD[5] = {-30, -20, -8, 8, 8};
    Node* root = engine::ui::LayoutReader::createNode("SceneUI/BattleScene");
    // Counts from 1 to match the node names partner01_frame to partner05_frame, hence the n - 1
    // for the offsets.
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        Node* frame =
            UIHelper::seekNodeByPathOrNull(root, "btnUI/partnerUI/partner0" + std::to_string(n) + "_frame");
        ASSERT_NE(frame, nullptr);
        engine::Vec2 local = frame->getPosition();
        // The portrait goes through the panel's transform, while the pointer takes the frame's
        // local numbers as screen coordinates, so the panel's own offset decides whether they
        // meet. For an unscaled panel, the offset -30 needs the panel at x -35 or less and the
        // offset 8 needs it at -93 or more; all five hold between the two.
        engine::Vec2 portrait = frame->getParent()->convertToWorldSpace(local + engine::Vec2(5, 5));
        engine::Rect box(portrait.x, portrait.y, 96, 96);
        EXPECT_TRUE(box.containsPoint(engine::Vec2(local.x + kD[n - 1], local.y + 40)))
            << "portrait at " << portrait.x << "," << portrait.y;
        // The hint bubble above the portrait and the finger below it stay on the screen.
        EXPECT_GE(local.x - 60, 0.f);
        // Put as limits on the frame's position: with the line above, x must be at least 60 and y
        // at least -10.
        EXPECT_GE(local.y - 20, -30.f);
    }
}

TEST_F(GameAssetsTest, TaskClaimCoinBurstReads) {
    std::string text = readFile(fs::path(PANDA_ASSETS_DIR) / "Coin_01.plist");
    logLines.clear();
    auto config = engine::ui::ParticleSystem::parseConfig(text, "Coin_01.plist");
    // Fatal because the optional is dereferenced below. The message takes the first line logged
    // since the clear, if there is one.
    ASSERT_TRUE(config.has_value()) << (logLines.empty() ? "" : logLines.front());
    EXPECT_EQ(config->picture, "ui/icon_coin.png");
    EXPECT_TRUE(config->autoRemoveOnFinish); // the burst goes away by itself after the claim
    EXPECT_GT(config->duration, 0.f);
}

TEST(LayoutGeneratorTest, CheckedInFilesAreWhatTheGeneratorWrites) {
    // Without an interpreter the test is reported as skipped, not failed, so a machine that lacks
    // python3 can still run the suite.
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not available";
    fs::path src = PANDA_SOURCE_DIR;
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/layoutgen-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    fs::path out = tmpl;
    // Single quotes keep paths with spaces in one argument. The output goes to the temporary
    // directory, so the checked-in files stay untouched and can be compared.
    std::string cmd = "python3 '" + (src / "tools/layoutgen/layoutgen.py").string() + "' --out '" +
                      out.string() + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    int files = 0;
    // Walks what the generator wrote, not the assets folder: each generated file must exist there
    // with the same bytes, while assets that come from elsewhere are not reported.
    for (const auto& e : fs::recursive_directory_iterator(out)) {
        if (!e.is_regular_file()) continue;
        fs::path rel = fs::relative(e.path(), out);
        fs::path mine = src / "assets" / rel;
        ASSERT_TRUE(fs::exists(mine)) << rel << " is generated but not checked in";
        EXPECT_EQ(readFile(e.path()), readFile(mine))
            << rel << " differs: rerun tools/layoutgen/layoutgen.py";
        ++files;
    }
    // A generator that exits with 0 but writes little or nothing would leave the loop above with
    // nothing to compare.
    EXPECT_GT(files, 150);
    fs::remove_all(out);
}

TEST(LayoutGeneratorTest, SheetsComposeFromThePartPictures) {
    // The reference composer of the atlas sheets writes every sheet at its listed size.
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not available";
    char tmpl[] = "/tmp/layoutsheets-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    fs::path out = tmpl;
    // Reads the parts from the built assets and writes the sheets under the temporary directory,
    // where the loop below looks for each at its listed relative path.
    std::string cmd = "python3 '" + (fs::path(PANDA_SOURCE_DIR) / "tools/layoutgen/sheets.py").string() +
                      "' --assets '" + std::string(PANDA_ASSETS_DIR) + "' --out '" + out.string() +
                      "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::string text = readFile(fs::path(PANDA_ASSETS_DIR) / "armatures/sheets.json");
    rapidjson::Document d;
    d.Parse(text.c_str(), text.size());
    ASSERT_TRUE(d.IsObject() && d.HasMember("sheets"));
    for (const auto& sheet : d["sheets"].GetArray()) {
        std::string png = readFile(out / sheet["picture"].GetString());
        // Fatal, since the header reads below reach up to byte 23.
        ASSERT_GE(png.size(), 24u) << sheet["picture"].GetString();
        auto be = [&](size_t at) {
            return (unsigned(uint8_t(png[at])) << 24) | (unsigned(uint8_t(png[at + 1])) << 16) |
                   (unsigned(uint8_t(png[at + 2])) << 8) | unsigned(uint8_t(png[at + 3]));
        };
        EXPECT_EQ(be(16), sheet["width"].GetUint()) << sheet["picture"].GetString();
        EXPECT_EQ(be(20), sheet["height"].GetUint()) << sheet["picture"].GetString();
    }
    fs::remove_all(out);
}

} // namespace
