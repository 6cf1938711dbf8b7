// The pause menu: it pauses the battle and continues it, its greyed buttons on 1-3 and in raids,
// replay from the second field restarting the first, the ways out, and the music toggle.
#include "game/battle/PauseLayer.h"

#include "game/battle/OverlayTestBed.h"

using namespace overlay_test;

class PauseLayerTest : public OverlayTestBed {};

TEST_F(PauseLayerTest, PausesAndContinues) {
    newProfile();
    enterField(10101);
    PauseLayer* menu = PauseLayer::open(battle);
    ASSERT_NE(menu, nullptr);
    // The menu opens first and the paused state is checked after one frame; the tap that follows
    // must still reach the menu while the director is paused.
    frames(1);
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    EXPECT_EQ(menu->getLocalZOrder(), PauseLayer::kZOrder);
    tap("continueBtn");
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    frames(1);
    EXPECT_EQ(find("continueBtn"), nullptr);
}

TEST_F(PauseLayerTest, ReplayGreyedOnStage13AndBothInRaids) {
    newProfile();
    struct Case {
        int stage;
        bool replayWorks, selectWorks;
    };
    // The cases cover both fields of stage 1-3 (10300 and 10301), a raid stage where both buttons
    // are dead, and an ordinary stage where both work.
    for (const Case& c : {Case{10301, false, true}, Case{10300, false, true}, Case{60200, false, false},
                          Case{10201, true, true}}) {
        enterField(c.stage);
        PauseLayer* menu = PauseLayer::open(battle);
        auto* reset = find("resetBtn", menu);
        auto* select = find("selectStageBtn", menu);
        ASSERT_TRUE(reset && select);
        // Both sides are booleans: for 10201 replay works, so the colour must not be grey, and for
        // 10301 it must be.
        EXPECT_EQ(reset->getColor() == OverlayUI::kGrey, !c.replayWorks) << c.stage;
        EXPECT_EQ(select->getColor() == OverlayUI::kGrey, !c.selectWorks) << c.stage;
        // Picks chapter 1, stage 3 from the id: 10301 / 10000 = 1 and 10301 / 100 % 10 = 3. Only
        // there must the button refuse touches as well; in the raid case just its colour and its
        // lack of effect are checked.
        if (c.stage / 10000 == 1 && c.stage / 100 % 10 == 3) {
            EXPECT_FALSE(reset->isTouchEnabled()) << c.stage;
        }
        // Pressing a dead button leaves the menu up and enters nothing.
        entered.clear();
        // Only dead buttons are pressed, because a working one would leave the battle and close
        // the menu the next checks need.
        if (!c.replayWorks) tap("resetBtn", menu);
        if (!c.selectWorks) tap("selectStageBtn", menu);
        EXPECT_TRUE(entered.empty()) << c.stage;
        EXPECT_EQ(menu->getParent(), battle) << c.stage;
        // The menu is still open and the director paused, so both are undone by hand before the
        // next case opens a new menu on the same battle.
        menu->removeFromParent();
        engine::Director::getInstance()->resume();
    }
}

TEST_F(PauseLayerTest, ReplayFromTheSecondFieldRestartsTheFirst) {
    newProfile();
    enterField(10401);
    // 900 frames stand for 15 seconds already fought; a restart must bring this back to 0 or the
    // new run would begin with the old time.
    BattleInfoMgr::getInstance()->setCurPassFPSs(900);
    PauseLayer::open(battle);
    tap("resetBtn");
    ASSERT_EQ(entered.size(), 1u);
    // The scene changer saw 10400, so the second field's id 10401 was already swapped for the
    // first field's when the scene changed.
    EXPECT_EQ(entered[0], 10400);
    EXPECT_EQ(MapInfoMgr::getInstance()->getFubenType(), 0);
    EXPECT_EQ(BattleInfoMgr::getInstance()->getCurPassFPSs(), 0);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
}

TEST_F(PauseLayerTest, WaysOutGoThroughTheExitsAndEndTheBattleState) {
    newProfile();
    std::vector<std::string> went;
    // The routes hold a reference to the local list; TearDown resets the exits, so no later test
    // can call them.
    BattleExits::setRoute(BattleExits::Destination::MAIN_MENU, [&] { went.push_back("menu"); });
    BattleExits::setRoute(BattleExits::Destination::STAGE_SELECT, [&] { went.push_back("select"); });
    BattleExits::setRoute(BattleExits::Destination::STORE, [&] { went.push_back("store"); });
    for (const char* button : {"back_town", "selectStageBtn", "shopBtn"}) {
        enterField(20201);
        // Set again for each button, so that false afterwards is the work of this tap and not of
        // the one before.
        BattleInfoMgr::getInstance()->setIsInBattle(true);
        PauseLayer::open(battle);
        tap(button);
        EXPECT_FALSE(engine::Director::getInstance()->isPaused()) << button;
        EXPECT_FALSE(BattleInfoMgr::getInstance()->getIsInBattle()) << button;
        // One frame lets the closed menu leave the scene before the next opens, since tap searches
        // the whole running scene by name.
        frames(1);
    }
    // Comparing the whole list proves that each button took its own route, exactly once and in
    // this order.
    EXPECT_EQ(went, (std::vector<std::string>{"menu", "select", "store"}));
}

TEST_F(PauseLayerTest, MusicToggleInChapterOnePlaysMusic5) {
    newProfile();
    SoundManager::getInstance()->init();
    enterField(10201);
    PauseLayer* menu = PauseLayer::open(battle);
    ASSERT_TRUE(SoundManager::getInstance()->getIsMusicOn());
    tap("bgMusicOn", nullptr, Tap::DOWN);
    EXPECT_FALSE(SoundManager::getInstance()->getIsMusicOn());
    EXPECT_EQ(find("bgMusicOn", menu)->getColor(), OverlayUI::kGrey);
    // The release must not toggle. If it did, music would be on after it and the second press
    // would turn it off again, failing the next check.
    tap("bgMusicOn", nullptr, Tap::UP);
    tap("bgMusicOn", nullptr, Tap::DOWN);
    EXPECT_TRUE(SoundManager::getInstance()->getIsMusicOn());
    // The null audio engine keeps the name of the current track, so switching music back on can be
    // checked without sound.
    EXPECT_EQ(audio->currentMusic(), SoundManager::getBGMFile(5));
    EXPECT_EQ(find("bgMusicOn", menu)->getColor(), OverlayUI::kWhite);
    // The effects toggle flips on touch down too.
    tap("soundOn", nullptr, Tap::DOWN);
    EXPECT_FALSE(SoundManager::getInstance()->getIsEffectsOn());
}
