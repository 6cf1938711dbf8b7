/*
 * Gives overlay tests a small world in which a real layer can be opened, tapped and stepped frame
 * by frame. Layouts are built as trees of W, written as JSON below the assets root and loaded by
 * the engine like any other layout, unless the game's own assets are used. The fixture loads the
 * data managers and sets the assets root, audio engine and random seed before it runs a FakeBattle
 * as the scene. A test then picks a stage with enterField, opens an overlay on the battle and
 * drives it with tap and frames. The outcome shows in FakeBattle's counters and in the list of
 * entered stages.
 */
#pragma once
// What the overlay tests share: small stand-in layouts with every widget name the overlays look
// up (written to a private assets folder, buttons laid out on a grid so a tap hits only its
// button), a battle scene that records what the overlays ask of it, taps by widget name and
// frames of 1/60 s.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/NullAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UIHelper.h"
#include "game/battle/BattleExits.h"
#include "game/battle/BattleInfoMgr.h"
#include "game/battle/BattleOverlayHost.h"
#include "game/battle/GameOverLayer.h"
#include "game/battle/MapInfoMgr.h"
#include "game/foundation/SoundManager.h"
#include "game/foundation/StringTable.h"
#include "game/profile/SkillData.h"
#include "support/ProfileFixture.h"

namespace overlay_test {

inline constexpr float kFrame = 1.f / 60.f;

// A layout node in the fixture format.
struct W {
    // Brace lists such as {"Sprite", "hand", {}} fill the first three members by position, so
    // their order must stay. The geometry keeps its zeros until placeButtons or
    // writeFixtureLayouts sets it.
    std::string type;
    std::string name;
    std::vector<W> children;
    float x = 0, y = 0, w = 0, h = 0;
};

// Recurses through the children, so one call yields the whole tree. Names go in unescaped and must
// not hold quotes or backslashes.
inline std::string json(const W& n) {
    std::string s = "{\"type\":\"" + n.type + "\",\"name\":\"" + n.name + "\"";
    s += ",\"position\":[" + std::to_string(n.x) + "," + std::to_string(n.y) + "]";
    // With the anchor in the corner, a position names the widget's corner and not its middle,
    // which the cell arithmetic in placeButtons counts on.
    s += ",\"anchor\":[0,0]";
    // A width of 0 means no size was given and the key is left out; the height is not tested on
    // its own.
    if (n.w > 0) s += ",\"size\":[" + std::to_string(n.w) + "," + std::to_string(n.h) + "]";
    if (!n.children.empty()) {
        s += ",\"children\":[";
        for (size_t i = 0; i < n.children.size(); ++i)
            s += (i ? "," : "") + json(n.children[i]);
        s += "]";
    }
    return s + "}";
}

// Places every button below n on its own cell of a 10 x 8 grid of 80 x 60 (in world space; groups
// stay at the origin).
inline void placeButtons(W& n, int& cell) {
    // Cell 13 gives x = 3 * 80 + 5 = 245 and y = 1 * 60 + 5 = 65. The 70 x 50 button leaves a gap
    // of 10 to its neighbours, so a tap on its centre (280, 90) touches no other cell. Cells 0 to
    // 79 fit the 800 x 480 root; the next would start at y = 485, outside it.
    if (n.type == "Button" || n.name == "Tap") {
        n.x = static_cast<float>(cell % 10 * 80 + 5);
        n.y = static_cast<float>(cell / 10 * 60 + 5);
        n.w = 70;
        n.h = 50;
        ++cell;
    }
    // The counter is passed by reference, so numbering runs on through nested groups. A button
    // inside another button would be shifted by its parent's offset, so buttons should not be
    // nested.
    for (auto& c : n.children)
        placeButtons(c, cell);
}

inline W button(const std::string& name) {
    return {"Button", name, {}};
}
inline W text(const std::string& name) {
    return {"Text", name, {}};
}
inline W image(const std::string& name) {
    return {"ImageView", name, {}};
}
inline W group(const std::string& name, std::vector<W> children) {
    return {"Node", name, std::move(children)};
}

// The keys are paths below the assets root without the .json ending, and the names must match what
// the overlays look up.
inline std::map<std::string, W> fixtureLayouts() {
    std::map<std::string, W> l;
    l["UI/PauseBattleUI"] =
        group("", {button("continueBtn"), button("back_town"), button("bgMusicOn"), button("soundOn"),
                   button("resetBtn"), button("selectStageBtn"), button("shopBtn")});
    // Both groups hold an enter_btn, so a test has to name the group too, as in
    // "Node_3/enter_btn".
    l["UI/reviviscence"] =
        group("", {group("Node_3", {button("enter_btn")}), group("Node_4", {button("enter_btn")}),
                   button("Close_btn"), text("heroUsedTip"), text("partnerUsedTip")});
    l["UI/ConversationUI"] =
        group("", {button("Tap"), image("TalkingMan"), image("Talkingenemy"), text("Conversation_string")});
    l["effect/centerMsg"] = group("", {text("msgTxt")});
    l["effect/finger"] = group("", {{"Sprite", "hand", {}}});
    l["effect/finger2"] = group("", {{"Sprite", "hand", {}}});
    l["UI/MessageBox"] = group("", {{"Layout", "Panel_3", {}},
                                    {"Sprite", "Sprite_1", {}},
                                    button("closeBtn"),
                                    image("text_frame"),
                                    text("msgText"),
                                    button("chkBtn")});
    std::vector<W> end = {button("homeBtn"), text("second"), text("mins"), text("exp"), text("get_money")};
    for (int n = 1; n <= 5; ++n) {
        end.push_back(image("star_" + std::to_string(n)));
        end.push_back(image("star_" + std::to_string(n) + "_effect"));
    }
    l["UI/End_Ui"] = group("", end);
    l["UI/Lose_UI"] = group("", {button("homeBtn"), button("upHeroBtn"), button("upPartnerBtn"),
                                 button("setFightingBtn"), button("shopBtn"), button("replayeBtn")});
    std::vector<W> bonus;
    // For i = 2 this gives card2 with poker_back2 and poker_front2. The names poker, itemicon and
    // Text repeat in each card and are unique only below their own card.
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i);
        bonus.push_back(group("card" + n, {group("poker", {}), button("poker_back" + n),
                                           group("poker_front" + n, {group("itemicon", {}), text("Text")})}));
    }
    bonus.push_back(button("Close_btn"));
    bonus.push_back(group("end_btn", {button("homeBtn"), button("replayeBtn"), button("nextStageBtn")}));
    bonus.push_back(
        group("Into_Node", {{"Text", "Text_9", {text("num")}}, {"Text", "Text_10", {text("money")}}}));
    l["UI/Bonus"] = group("", bonus);
    l["UI/Newpartner_UI"] = group("", {button("box_enter"), text("hp_num"), text("att_num"), text("def_num"),
                                       image("sk_0"), image("sk_1"), text("Text_1"), image("partnername")});
    for (const char* e :
         {"effect/getbox2", "effect/flop_light", "effect/flop_goldlight", "effect/gold_equip"})
        l[e] = group("", {{"Sprite", "glow", {}}});
    return l;
}

// Frames of each fixture timeline.
inline int timelineFrames(const std::string& layout) {
    // The two exact names must come before the prefix test, or both would get 30. rfind with
    // position 0 matches only at the start, so "effect/finger" gives 30 and "UI/End_Ui" gives 40.
    if (layout == "effect/centerMsg") return 90;
    if (layout == "effect/getbox2") return 20;
    if (layout.rfind("effect/", 0) == 0) return 30;
    return 40;
}

inline void writeFixtureLayouts(const std::filesystem::path& root) {
    for (auto& [name, tree] : fixtureLayouts()) {
        W rooted = tree;
        // The root becomes a sized Layout that the grid fills exactly: 10 * 80 = 800 and 8 * 60 =
        // 480.
        rooted.type = "Layout";
        rooted.w = 800;
        rooted.h = 480;
        // Numbering restarts for each layout, so the buttons of two layouts shown together can
        // share a cell.
        int cell = 0;
        placeButtons(rooted, cell);
        const auto file = root / (name + ".json");
        // The names contain a folder, as in "UI/Bonus", and ofstream creates no folders itself.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file);
        out << "{\"root\":" << json(rooted) << ",\"timeline\":{\"duration\":" << timelineFrames(name) << "}}";
    }
}

// The battle scene as the overlays see it.
class FakeBattle : public engine::Scene, public BattleOverlayHost {
public:
    static FakeBattle* create() {
        auto* s = new FakeBattle();
        s->init();
        s->autorelease();
        return s;
    }
    // Counting alone would leave the director paused after an overlay asks to continue, so this
    // also resumes it.
    void onTouchResume() override {
        ++resumes;
        engine::Director::getInstance()->resume();
    }
    void beforeFight() override { ++intros; }
    // Records the outcome and then opens the real result layer on this scene, so a test can check
    // either.
    void setGameOverLayer(bool won) override {
        results.push_back(won);
        GameOverLayer::show(this, won);
    }
    void playerResurrect() override { ++heroRevives; }
    void addOnePartner(int id) override { partnersBack.push_back(id); }
    void setRevivePartnerUI(bool open) override { partnerReviveOpen = open; }

    int resumes = 0;
    int intros = 0;
    int heroRevives = 0;
    std::vector<bool> results;
    std::vector<int> partnersBack;
    // Starts true so that a setRevivePartnerUI(false) from an overlay shows as a change.
    bool partnerReviveOpen = true;
};

class OverlayTestBed : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        SkillData::getInstance()->init();
        StringTable::getInstance()->init();
        MapInfoMgr::getInstance()->init();
        // The process id and test name keep tests running in parallel out of each other's folder.
        // With the game's assets the folder is named but never created.
        assets = std::filesystem::temp_directory_path() /
                 ("panda-overlays-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        if (useGameAssets()) {
            engine::FileUtils::getInstance()->setAssetsRoot(PANDA_ASSETS_DIR);
        } else {
            writeFixtureLayouts(assets);
            engine::FileUtils::getInstance()->setAssetsRoot(assets.string());
        }
        // The assets root has just changed, and layouts cached under the same names would
        // otherwise carry over from an earlier test.
        engine::ui::LayoutReader::clearCache();
        auto audioEngine = std::make_unique<engine::NullAudioEngine>();
        // The raw pointer has to be taken before the move empties the unique_ptr. It is borrowed
        // and valid until TearDown replaces the engine.
        audio = audioEngine.get();
        engine::AudioEngine::setCurrent(std::move(audioEngine));
        engine::Random::seed(20261222);
        engine::Director::getInstance()->reset();
        battle = FakeBattle::create();
        engine::Director::getInstance()->runWithScene(battle);
        BattleExits::reset();
        entered.clear();
        // Notes the stage id current at the moment of the change, so entered lists the stages in
        // the order they were entered. The lambda holds this, which is why TearDown must clear it.
        MapInfoMgr::getInstance()->setSceneChanger(
            [this] { entered.push_back(MapInfoMgr::getInstance()->getCurFBID()); });
    }

    void TearDown() override {
        // The scene and its overlays go first, while the sound manager, audio engine and profile
        // they may use still exist.
        engine::Director::getInstance()->reset();
        BattleExits::reset();
        MapInfoMgr::getInstance()->setSceneChanger(nullptr);
        SoundManager::destroyInstance();
        engine::AudioEngine::setCurrent(nullptr);
        std::error_code ec;
        // With the error code, a failed removal is not thrown, and a folder that was never created
        // is no error.
        std::filesystem::remove_all(assets, ec);
        ProfileFixture::TearDown();
    }

    // The game's own layouts, or the stand-ins (PANDA_OVERLAY_FIXTURES=1).
    static bool useGameAssets() {
        const char* v = std::getenv("PANDA_OVERLAY_FIXTURES");
        return !(v && std::string(v) == "1");
    }

    static void frames(int n) {
        // Each step is a fixed 1/60 s whatever the real time, so frames(60) is one second of game
        // time.
        for (int i = 0; i < n; ++i)
            engine::Director::getInstance()->mainLoop(kFrame);
    }

    // The widget at path ("Node_3/enter_btn") below root (the running scene by default).
    static engine::ui::Widget* find(const std::string& path, engine::Node* root = nullptr) {
        if (!root) root = engine::Director::getInstance()->getRunningScene();
        return engine::ui::UIHelper::seekWidgetByPathOrNull(root, path);
    }

    static engine::Node* node(const std::string& path, engine::Node* root = nullptr) {
        if (!root) root = engine::Director::getInstance()->getRunningScene();
        return engine::ui::UIHelper::seekNodeByPathOrNull(root, path);
    }

    // A whole tap (or only its first or last phase) on the widget's centre.
    enum class Tap { WHOLE, DOWN, UP };
    // DOWN leaves touch 1 pressed until a later UP, which looks the widget up again and so needs
    // it still there. A missing widget fails the test but does not stop it.
    static bool tap(const std::string& path, engine::Node* root = nullptr, Tap how = Tap::WHOLE) {
        engine::ui::Widget* w = find(path, root);
        if (!w) {
            ADD_FAILURE() << "no widget " << path;
            return false;
        }
        const engine::Size s = w->getContentSize();
        const engine::Vec2 p = w->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
        auto* d = engine::Director::getInstance()->getEventDispatcher();
        if (how != Tap::UP) d->dispatchTouchBegan(1, p);
        if (how != Tap::DOWN) d->dispatchTouchEnded(1, p);
        return true;
    }

    // Looks at the battle's direct children only, and gives null when the tag is absent or belongs
    // to another type.
    template <class T> T* child(int tag) { return dynamic_cast<T*>(battle->getChildByTag(tag)); }

    // Story data for a battle: the stage row of `stageId` and the current field.
    static void enterField(int stageId, int level = 1) {
        // The map and the battle info each keep a stage id, and both must agree before an overlay
        // opens. The raid type is derived from the id, so a test cannot set a mismatched one.
        auto* map = MapInfoMgr::getInstance();
        map->setCurFBID(stageId);
        map->setCurStage(level);
        map->setFubenType(ResultRules::raidTypeOf(stageId));
        BattleInfoMgr::getInstance()->setFbID(stageId);
    }

    std::filesystem::path assets;
    engine::NullAudioEngine* audio = nullptr;
    FakeBattle* battle = nullptr;
    std::vector<int> entered;
};

} // namespace overlay_test
