// Stage and raid selection and the combat panel through their widgets: stars and unlocks on the
// stage pages, the next stage picked, the locked preview, raids opening after 1-6 / 2-6 / 3-6,
// a raid without entries staying shut, the next raid stage, a raid count list of the wrong
// length, the combat panel's pointer and its ways out.
#include "engine/storage/UserDefault.h"
#include "engine/ui/PageView.h"
#include "game/foundation/QebSaveData.h"
#include "game/frontend/CombatUI.h"
#include "game/frontend/FrontendFixture.h"
#include "game/frontend/MenuScene.h"
#include "game/frontend/SelectRaidScene.h"
#include "game/frontend/SelectStageScene.h"

namespace {

// Plays stage selection, raid selection and the combat panel as a player would, by tapping named
// widgets and reading back texts, visibility and stage keys. Progress goes into the profile before
// a scene is opened, and the scene then decides what is unlocked, which page shows and which stage
// is chosen. The battle button turns that choice into a CombatUI child carrying the stage key, and
// the panel's fight button puts the key into the shared list of entered stages. Keys are chapter *
// 10000 + stage * 100, so 2-4 is 20400, and raids carry on from chapter 6.
class SelectionScenesTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        profile = newProfile();
        // Each test starts with 90000 already won, so a new save here means this one record and
        // nothing in chapters 1 to 5.
        profile->setAllStageInfo(90000, 3);
    }
    SelectStageScene* openStages() {
        run(SelectStageScene::createScene());
        // The selection layer is a named child of the running scene. A missing child and a child
        // of another type both come back as null.
        return dynamic_cast<SelectStageScene*>(running()->getChildByName("SelectStageScene"));
    }
    SelectRaidScene* openRaids() {
        run(SelectRaidScene::createScene());
        return dynamic_cast<SelectRaidScene*>(running()->getChildByName("SelectRaidScene"));
    }
    // A name that is not found counts as hidden, so false covers an absent node as well as an
    // invisible one.
    static bool visible(engine::Node* root, const std::string& name) {
        engine::Node* n = engine::ui::UIHelper::seekNodeByNameOrNull(root, name);
        return n && n->isVisible();
    }
    static engine::Node* node(engine::Node* root, const std::string& name) {
        return engine::ui::UIHelper::seekNodeByName(root, name);
    }
    // The icon names repeat in each stage button, so the search is narrowed to this button's own
    // star node. Each visible icon adds 1, so three lit icons out of five give 3.
    static int starsShown(engine::Node* button) {
        int n = 0;
        for (int k = 1; k <= 5; ++k)
            n += visible(node(button, "star"), "getstar_icon" + std::to_string(k));
        return n;
    }
    // Writes straight to the save store under the profile's own key prefix, so the profile must
    // exist first. The scene or panel that should see the step is created afterwards.
    void setStep(int step) {
        QebSaveData::getInstance()->setIntegerForKey(profile->getSaveFileStr("NewHandGuideStep"), step);
    }
    PlayerInfoMgr* profile = nullptr;
};

TEST_F(SelectionScenesTest, ANewSaveOffersOnly11) {
    SelectStageScene* s = openStages();
    ASSERT_NE(s, nullptr);
    engine::Node* l = s->getLayout();
    EXPECT_TRUE(visible(l, "stage1_1"));
    for (const char* hidden : {"stage1_2", "stage1_6", "stage2_1"})
        EXPECT_FALSE(visible(l, hidden)) << hidden;
    // Pages count from 0 while chapters count from 1, so chapter 1 is page 0 and has nothing to
    // its left.
    EXPECT_EQ(s->getPageView()->getCurrentPageIndex(), 0);
    EXPECT_FALSE(visible(l, "left_btn"));
    EXPECT_TRUE(visible(l, "right_btn"));
    EXPECT_EQ(s->getSelectionText(), "1_1");
    // The expected power is read from the map table under 10100, the key of 1-1, so a change to
    // the table does not break the test.
    EXPECT_EQ(textOf(l, "enemy_combatTxt"), MapInfoMgr::getInstance()->getFBData(10100)["battlepower"]);
    // Chapter 2's preview is locked.
    s->changePagePoint(1);
    // Node_42 stands in for Node_41 on a locked page. Going back to page 0 must bring Node_41
    // back, so the locked look may not stick.
    EXPECT_TRUE(visible(l, "Node_42"));
    EXPECT_FALSE(visible(l, "Node_41"));
    s->changePagePoint(0);
    EXPECT_TRUE(visible(l, "Node_41"));
}

TEST_F(SelectionScenesTest, StarsUnlocksAndTheNextStage) {
    // Won: 1-1 to 1-6 except 1-4 (skipped), and 2-1 to 2-6.
    for (int s : {1, 2, 3, 5, 6})
        profile->setAllStageInfo(10000 + s * 100, s % 5 + 1);
    for (int s = 1; s <= 6; ++s)
        profile->setAllStageInfo(20000 + s * 100, 3);
    SelectStageScene* sel = openStages();
    engine::Node* l = sel->getLayout();
    // The records were written with s % 5 + 1 stars: stage 2 gets 3 and stage 5 gets 1, so stars
    // drawn on the wrong button would show up.
    EXPECT_EQ(starsShown(node(l, "stage1_2")), 3);
    EXPECT_EQ(starsShown(node(l, "stage1_5")), 1);
    EXPECT_FALSE(visible(l, "stage1_4")); // skipped over: stays hidden
    EXPECT_TRUE(visible(l, "stage3_1"));  // the one more
    EXPECT_FALSE(visible(l, "stage3_2"));
    // The next stage follows the highest one won, not the first gap. With 1-4 missing and 2-6 won
    // the choice is still 3-1, on page index 2.
    EXPECT_EQ(sel->getSelectionText(), "3_1");
    EXPECT_EQ(sel->getPageView()->getCurrentPageIndex(), 2);
    EXPECT_EQ(sel->getProgressChapter(), 3);

    // Choosing a stage on chapter 2's page moves the marker there.
    sel->getPageView()->setCurrentPageIndex(1);
    // The page view and the scene's page state are set by two separate calls, and both get the
    // same index.
    sel->changePagePoint(1);
    frames(1);
    ASSERT_TRUE(tap("stage2_4"));
    EXPECT_EQ(sel->getSelectionText(), "2_4");
    EXPECT_EQ(textOf(l, "col_1") + "-" + textOf(l, "col_2"), "2-4");
    EXPECT_EQ(textOf(l, "nowStartTxt"), "18");
    // Each chapter's panel has its own selectItem, so the lookup goes through the panel first. The
    // marker for 3-1 has to vanish when 2-4 is chosen, or two stages would look selected.
    EXPECT_TRUE(node(node(l, "Panel_2"), "selectItem")->isVisible());
    EXPECT_FALSE(node(node(l, "Panel_3"), "selectItem")->isVisible());

    // The battle button opens the combat panel for it, whatever the backpack holds.
    ASSERT_TRUE(tap("battle_btn"));
    auto* panel = dynamic_cast<CombatUI*>(sel->getChildByName("CombatUI"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getStageKey(), 20400);
    EXPECT_EQ(MapInfoMgr::getInstance()->getFubenType(), 0);
    // Chapter and stage are checked in one number: 2 * 10 + 4 = 24.
    EXPECT_EQ(profile->getCurrentChapter() * 10 + profile->getCurrentStage(), 24);
    ASSERT_TRUE(tap("tollgate_btn"));
    // The whole list is compared, so opening the panel and pressing its fight button must together
    // start exactly one stage.
    EXPECT_EQ(entered, (std::vector<int>{20400}));
}

TEST_F(SelectionScenesTest, AfterTheLastStageNothingIsAdded) {
    for (int c = 1; c <= 5; ++c)
        for (int s = 1; s <= 6; ++s)
            profile->setAllStageInfo(c * 10000 + s * 100, 1);
    SelectStageScene* sel = openStages();
    // With all 30 stages won there is no 5-7 or 6-1 to offer, so the choice rests on the last
    // stage. Its page, index 4, is the last one and has no right arrow.
    EXPECT_EQ(sel->getSelectionText(), "5_6");
    EXPECT_EQ(sel->getPageView()->getCurrentPageIndex(), 4);
    EXPECT_FALSE(visible(sel->getLayout(), "right_btn"));
}

TEST_F(SelectionScenesTest, TheFirstStagesBlinkOnTheBattleButtonAndTheFightButton) {
    // The step is stored before the scene opens, because the pointer is expected as soon as it is
    // up.
    setStep(1);
    SelectStageScene* sel = openStages();
    EXPECT_NE(sel->getChildByTag(SelectStageScene::kPointerTag), nullptr);
    ASSERT_TRUE(tap("battle_btn"));
    // The tap hands the hint over: the scene's pointer goes, and the panel brings its own pointer
    // and finger.
    EXPECT_EQ(sel->getChildByTag(SelectStageScene::kPointerTag), nullptr);
    auto* panel = dynamic_cast<CombatUI*>(sel->getChildByName("CombatUI"));
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->getChildByTag(CombatUI::kPointerTag), nullptr);
    EXPECT_NE(panel->getChildByTag(CombatUI::kFingerTag), nullptr);

    // After 1-2, or at another step, no pointer.
    for (auto [step, won] : {std::pair{1, 10200}, std::pair{2, 10100}}) {
        setStep(step);
        profile->setAllStageInfo(won, 1);
        // The panel is built with no selection scene around it, so whether it points must follow
        // from the saved step and records alone.
        CombatUI* other = CombatUI::create(10300);
        EXPECT_EQ(other->getChildByTag(CombatUI::kPointerTag), nullptr) << step;
    }
}

TEST_F(SelectionScenesTest, CombatPanelShortcutsLeaveForTheHubScreens) {
    // A named empty layer takes the place of the partner screen, so the test can see that the hub
    // opened it without building the real one.
    HubScreens::add({HubScreens::kPartnerHouse,
                     [] {
                         auto* l = engine::Layer::create();
                         l->setName("partnersStandIn");
                         return l;
                     },
                     nullptr, 500});
    SelectStageScene* sel = openStages();
    ASSERT_TRUE(tap("battle_btn"));
    ASSERT_TRUE(tap("replayeBtn"));
    EXPECT_EQ(sel->getChildByName("CombatUI"), nullptr);
    // The replayeBtn tap removed the panel, so it has to be opened again before its other way out
    // can be tried.
    ASSERT_TRUE(tap("battle_btn"));
    ASSERT_TRUE(tap("upPartnerBtn"));
    // One frame passes before the running scene is read again, to let the change to the menu
    // happen.
    frames(1);
    MenuScene* menu = MenuScene::menuOf(running());
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->getChildByName("partnersStandIn"), nullptr);
    EXPECT_TRUE(entered.empty());
}

TEST_F(SelectionScenesTest, RaidsOpenOneByOne) {
    struct Case {
        int progress;
        // Index 0 is raid 1, whose widgets are Lock_1 and Challenge_info1.
        std::vector<bool> locks, infos;
    };
    for (const Case& c : {Case{0, {true, true, true}, {false, false, false}},
                          Case{1, {false, true, true}, {true, false, false}},
                          Case{2, {false, false, true}, {true, true, false}},
                          Case{3, {false, false, false}, {true, true, true}}}) {
        // Progress n opens raids 1 to n. At 1, Lock_1 gives way to Challenge_info1 while raids 2
        // and 3 stay locked. A new scene is opened for each value so that it is built from that
        // progress.
        profile->unLockRadiFuben(c.progress);
        SelectRaidScene* r = openRaids();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(visible(r->getLayout(), "Lock_" + std::to_string(i + 1)),
                      c.locks[static_cast<size_t>(i)])
                << c.progress << " " << i;
            EXPECT_EQ(visible(r->getLayout(), "Challenge_info" + std::to_string(i + 1)),
                      c.infos[static_cast<size_t>(i)])
                << c.progress << " " << i;
        }
    }
}

TEST_F(SelectionScenesTest, ARaidPanelShowsItsWonStagesAndTheNext) {
    profile->unLockRadiFuben(2);
    // Raid r uses chapter r + 5, so raid 2 has the keys 70100, 70200 and so on. The last argument
    // is the star count.
    profile->setRaidFuben(2, 70100, 2);
    profile->setRaidFuben(2, 70200, 1);
    profile->setRaidFuben(2, 70300, 3);
    SelectRaidScene* r = openRaids();
    ASSERT_TRUE(r->onClickRaid(2));
    engine::Node* panel = r->panelOf(2);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(starsShown(node(panel, "special_stage3")), 3);
    // Three stages are won, so the fourth is offered and selected as 70400, while the fifth stays
    // hidden.
    EXPECT_TRUE(visible(panel, "special_stage4"));
    EXPECT_FALSE(visible(panel, "special_stage5"));
    EXPECT_EQ(r->getSelectedKey(), 70400);
    EXPECT_EQ(textOf(panel, "enemy_combatTxt"), MapInfoMgr::getInstance()->getFBData(70400)["battlepower"]);

    // A raid never won opens on stage 1 with the others hidden.
    ASSERT_TRUE(r->onClickRaid(1));
    EXPECT_EQ(r->getSelectedKey(), 60100);
    EXPECT_FALSE(visible(r->panelOf(1), "special_stage2"));

    // The battle button: raid type, chapter and stage, then the combat panel for that key.
    ASSERT_TRUE(tap("battle_btn"));
    // Type 1 marks a raid, where the stage scene sets 0. The chapter is 6 for raid 1, matching its
    // key 60100.
    EXPECT_EQ(MapInfoMgr::getInstance()->getFubenType(), 1);
    EXPECT_EQ(profile->getCurrentChapter(), 6);
    auto* combat = dynamic_cast<CombatUI*>(r->getChildByName("CombatUI"));
    ASSERT_NE(combat, nullptr);
    EXPECT_EQ(combat->getStageKey(), 60100);
}

TEST_F(SelectionScenesTest, NoEntriesLeftKeepsARaidShutAndOddCountsReadSound) {
    profile->unLockRadiFuben(3);
    // Three uses empty raid 1 for today. The count index starts at 0 while onClickRaid starts at
    // 1, so index 0 here is the raid refused below. All raids are unlocked, so the refusal can
    // only come from the entries.
    for (int i = 0; i < 3; ++i)
        profile->setRaidFubenTodayCount(0, false);
    SelectRaidScene* r = openRaids();
    EXPECT_FALSE(r->onClickRaid(1));
    EXPECT_FALSE(r->panelOf(1)->isVisible());
    EXPECT_TRUE(r->onClickRaid(2));

    // A stored list of the wrong length: the screen shows three sound counts, nothing breaks.
    engine::UserDefault::getInstance()->setStringForKey(profile->getSaveFileStr("raidFubenTodayCount"),
                                                        "1;9");
    // The string was written past the profile, so the profile is loaded again and a new scene
    // opened to pick it up.
    profile->init(1);
    r = openRaids();
    engine::Node* info1 = node(r->getLayout(), "Challenge_info1");
    engine::Node* info2 = node(r->getLayout(), "Challenge_info2");
    engine::Node* info3 = node(r->getLayout(), "Challenge_info3");
    // From "1;9" the 1 is kept, the 9 is read as 3 and the missing third count becomes 3, which
    // joins up to "133".
    EXPECT_EQ(textOf(info1, "Challenge_num") + textOf(info2, "Challenge_num") +
                  textOf(info3, "Challenge_num"),
              "133");
    EXPECT_TRUE(r->onClickRaid(3));
}

} // namespace
