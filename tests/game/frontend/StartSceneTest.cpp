// The start screen through its widgets: the slot listing (none, one, two, the 40-pixel shift),
// what a slot shows, delete refreshing in place, a new slot entering the tutorial stage, a left
// first battle going to the hub, and a damaged record still starting.
#include "game/frontend/StartScene.h"

#include "engine/ui/Widget.h"
#include "game/foundation/QebSaveData.h"
#include "game/frontend/FrontendFixture.h"
#include "game/frontend/MenuScene.h"
#include "game/ui/MessageBox.h"

namespace {

// Checks the start screen against save slots written straight into the store. The startBtn tap
// makes the scene list the slots: an empty slot N shows savebtn0N, a used one savespe0N with its
// level and highest stage. From there a slot is either deleted through a message box, which lists
// the slots again in the same scene, or entered, which leads to the tutorial battle or the main
// menu. Records must be stored before the listing that is meant to show them.
class StartSceneTest : public FrontendFixture {
protected:
    StartScene* open() {
        run(StartScene::createScene());
        auto* start = dynamic_cast<StartScene*>(running()->getChildByName("StartScene"));
        // This is EXPECT and not ASSERT because a googletest ASSERT returns without a value, which
        // a function returning a pointer cannot do.
        EXPECT_NE(start, nullptr);
        return start;
    }
    // A record is a list of key|stars pairs joined by semicolons, stored under the slot's prefix
    // such as Save2_. The default fbStage "1" makes a slot whose first battle is behind it, so
    // entering it leads to the hub.
    void saveSlot(int slot, const std::string& record, int level, const std::string& fbStage = "1") {
        auto* store = QebSaveData::getInstance();
        const std::string p = "Save" + std::to_string(slot) + "_";
        store->setStringForKey(p + "stageInfo", record);
        store->setIntegerForKey(p + "playerLV", level);
        store->setStringForKey(p + "FB_Stage", fbStage);
    }
    // find passes over hidden widgets: savebtn01 is in the layout from the start, yet does not
    // count as shown until startBtn is tapped.
    bool shown(const std::string& name) { return find(name) != nullptr; }
};

TEST_F(StartSceneTest, NoSavesShowOneNewGameButtonShiftedLeft) {
    StartScene* start = open();
    // Looked up in the layout directly, since the button is still hidden and its position is
    // needed before the listing shifts it.
    engine::Node* newGame = engine::ui::UIHelper::seekNodeByName(start->getLayout(), "savebtn01");
    const float x = newGame->getPositionX();
    EXPECT_FALSE(shown("savebtn01"));
    ASSERT_TRUE(tap("startBtn"));
    EXPECT_FALSE(shown("startBtn"));
    EXPECT_TRUE(shown("savebtn01"));
    EXPECT_FALSE(shown("savebtn02") || shown("savespe01") || shown("savespe02"));
    EXPECT_FLOAT_EQ(newGame->getPositionX(), x - 40);
    // Listing again does not move it further.
    start->findSave();
    EXPECT_FLOAT_EQ(newGame->getPositionX(), x - 40);
}

TEST_F(StartSceneTest, SlotsShowLevelAndHighestStage) {
    // The highest stage is 20300, shown as chapter 2, stage 3. 90000 is the larger number but is
    // the tutorial, so it must not win.
    saveSlot(2, "90000|3;10100|2;20300|1", 7);
    StartScene* start = open();
    ASSERT_TRUE(tap("startBtn"));
    EXPECT_TRUE(shown("savebtn01"));
    EXPECT_TRUE(shown("savespe02"));
    EXPECT_FALSE(shown("savespe01") || shown("savebtn02"));
    // Both slots use the same names for their texts, so each lookup starts from the slot's own
    // node.
    engine::Node* slot2 = engine::ui::UIHelper::seekNodeByName(start->getLayout(), "savespe02");
    EXPECT_EQ(textOf(slot2, "saveLV"), "7");
    EXPECT_EQ(textOf(slot2, "saveFB"), "2");
    EXPECT_EQ(textOf(slot2, "saveStage"), "3");

    // A record of the tutorial only shows chapter 1, stage 0; a damaged one the same.
    saveSlot(1, "90000|3", 1);
    saveSlot(2, "not a record", 4);
    start->findSave();
    engine::Node* slot1 = engine::ui::UIHelper::seekNodeByName(start->getLayout(), "savespe01");
    EXPECT_TRUE(shown("savespe01") && shown("savespe02"));
    // The three texts join to "1", "-" and "0", so the separator is checked along with the
    // numbers.
    EXPECT_EQ(textOf(slot1, "saveFB") + textOf(slot1, "save_") + textOf(slot1, "saveStage"), "1-0");
    EXPECT_EQ(textOf(slot2, "saveFB") + textOf(slot2, "save_") + textOf(slot2, "saveStage"), "1-0");
}

TEST_F(StartSceneTest, DeleteAsksThenRefreshesInPlace) {
    saveSlot(1, "90000|3;10100|2", 3);
    saveSlot(2, "90000|3", 1);
    StartScene* start = open();
    ASSERT_TRUE(tap("startBtn"));
    engine::Node* slot1 = engine::ui::UIHelper::seekNodeByName(start->getLayout(), "savespe01");
    auto* del = engine::ui::UIHelper::seekNodeByName(slot1, "savedel");
    // Both slots have a savedel button, so the tap goes to the centre of slot 1's own button and
    // not to a name.
    director->getEventDispatcher()->dispatchTap(engine::InputRouter::widgetCentre(del));
    frames(1);
    // Closing the box deletes nothing.
    ASSERT_TRUE(tap("closeBtn"));
    // "0" is the fallback for a missing key. Getting the full record back shows that closing the
    // box left it alone.
    EXPECT_EQ(QebSaveData::getInstance()->getStringForKey("Save1_stageInfo", "0"), "90000|3;10100|2");
    director->getEventDispatcher()->dispatchTap(engine::InputRouter::widgetCentre(del));
    frames(1);
    ASSERT_TRUE(tap("chkBtn"));
    EXPECT_EQ(QebSaveData::getInstance()->getStringForKey("Save1_stageInfo", "0"), "0");
    EXPECT_EQ(QebSaveData::getInstance()->getStringForKey("Save2_stageInfo", "0"), "90000|3");
    // The same pointer is expected, so the list was refreshed without replacing the scene.
    EXPECT_EQ(running()->getChildByName("StartScene"), start);
    EXPECT_TRUE(shown("savebtn01"));
    EXPECT_TRUE(shown("savespe02"));
    EXPECT_FALSE(shown("savespe01"));
}

TEST_F(StartSceneTest, ANewSlotEntersTheTutorialALeftOneTheHub) {
    open();
    ASSERT_TRUE(tap("startBtn"));
    ASSERT_TRUE(tap("savebtn01"));
    // Entering an empty slot starts stage 90000 at once, without passing through the menu.
    EXPECT_EQ(entered, (std::vector<int>{90000}));
    EXPECT_EQ(PlayerInfoMgr::getInstance()->getSlot(), 1);
    EXPECT_EQ(MapInfoMgr::getInstance()->getFubenType(), 0);
    EXPECT_GT(PlayerInfoMgr::getInstance()->getStartTime(), 0);

    // A slot whose first battle result was left goes to the main menu; an odd value as well.
    for (const char* fb : {"1", "garbage"}) {
        // Slot 2 is used because slot 1 was taken by the new game above.
        saveSlot(2, "90000|3;10100|1", 2, fb);
        open();
        ASSERT_TRUE(tap("startBtn"));
        ASSERT_TRUE(tap("savespe02"));
        frames(1);
        EXPECT_NE(MenuScene::menuOf(running()), nullptr) << fb;
        // The count stays at the 1 left by the new game, so neither value of the first battle
        // result starts another stage.
        EXPECT_EQ(entered.size(), 1u);
    }
}

TEST_F(StartSceneTest, HelpListsTheBindingsInForceAndAboutTheCredits) {
    StartScene* start = open();
    ASSERT_TRUE(tap("help_btn"));
    engine::Node* body = find("body");
    ASSERT_NE(body, nullptr);
    // textOf searches below the node it is given, so it gets the parent of body.
    std::string help = textOf(body->getParent(), "body");
    EXPECT_NE(help.find("攻击：J 空格"), std::string::npos) << help;
    EXPECT_NE(help.find("手柄 A"), std::string::npos) << help;
    ASSERT_TRUE(tap("Close_btn"));
    // Help and credits both use a node called body. The first must be gone, or the next lookup
    // could read the help text again.
    EXPECT_EQ(find("body"), nullptr);
    ASSERT_TRUE(tap("about_btn"));
    body = find("body");
    ASSERT_NE(body, nullptr);
    std::string about = textOf(body->getParent(), "body");
    for (const char* credit :
         {"文泉驿微米黑", "SDL2", "SQLite", "RapidJSON", "pugixml", "OpenSSL", "cairo", "libvorbis"})
        EXPECT_NE(about.find(credit), std::string::npos) << credit;
    (void)start;
}

} // namespace
