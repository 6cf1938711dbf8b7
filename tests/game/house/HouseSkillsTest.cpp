// Skills raised for gold, the passive skills bought from level 5, and the titles the
// achievements earn.
#include "HouseTestBed.h"
#include "game/actors/Player.h"
#include "game/house/HouseRules.h"

using namespace house_test;

// Drives the skill half of the house through its widgets, then reads the outcome from the profile,
// the save slot, the host messages and the redrawn texts. Levels, gold and achievement records are
// set before open(). Skills count from 0 in the profile and in widget names but from 1 in
// getSelectIndex(), so tapping skill_4 selects 5. Which titles are earned is checked on HouseRules
// alone, with no house open.
class HouseSkillsTest : public HouseTestBed {};

TEST_F(HouseSkillsTest, LocksOfTheBoughtSkillsOpenOnlyFromLevelFive) {
    struct Case {
        int level;
        bool opens;
    };
    // The two sides of the limit: at level 4 the hint shows and the lock opens nothing, at 5 the
    // hint is gone and the buy panel opens.
    for (const Case& c : {Case{4, false}, Case{5, true}}) {
        SCOPED_TRACE(c.level);
        profile->setPlayerLV(c.level);
        open();
        EXPECT_EQ(shown("buyskill_Text"), !c.opens);
        EXPECT_FALSE(shown("skillLock_3")); // skill 4 is never locked
        ASSERT_TRUE(tapIn("skillLock_4"));
        EXPECT_EQ(house->getBuyPanel()->isVisible(), c.opens);
        tapIn("skill_5"); // under its lock: nothing either way
        EXPECT_NE(house->getSelectIndex(), 6);
        house->closeHouse();
    }
}

TEST_F(HouseSkillsTest, BuyingSkillFiveForItsStorePrice) {
    profile->setPlayerLV(5);
    // Exactly the price, so a purchase must go through at equality and leave 0.
    setMoney(50000);
    open();
    tapIn("skillLock_4");
    EXPECT_EQ(textOf("gold_money", house->getBuyPanel()), "50000");
    const std::string hpBefore = textOf("hpTxt");
    ASSERT_TRUE(tap("Buy_btn", house->getBuyPanel()));
    // Level 0 means bought; a skill not yet bought reads -1, as skill 6 does below.
    EXPECT_EQ(profile->getSkillLV(4), 0);
    EXPECT_EQ(profile->getMoney(), 0);
    EXPECT_EQ(profile->getStoreBuyInfo(), (std::vector<int>{90006}));
    EXPECT_EQ(hostMessages().back(), (HostMessage{PlayerInfoMgr::kEventExpendMoney, "90004;50000"}));
    EXPECT_FALSE(house->getBuyPanel()->isVisible());
    EXPECT_FALSE(shown("skillLock_4"));
    EXPECT_EQ(profile->getPlayerBattleInfo()["skillCD"], 50);
    // Selectable at once: a passive skill shows the max mark.
    ASSERT_TRUE(tapIn("skill_4"));
    EXPECT_EQ(house->getSelectIndex(), 5);
    EXPECT_TRUE(shown("maxStrong"));
    EXPECT_FALSE(shown("btn_strong"));

    // Skill 6 with too little gold: nothing changes.
    tapIn("skillLock_5");
    // The first purchase took the gold to 0, so this one is refused and the panel stays open.
    tap("Buy_btn", house->getBuyPanel());
    EXPECT_EQ(profile->getSkillLV(5), -1);
    EXPECT_TRUE(house->getBuyPanel()->isVisible());
}

TEST_F(HouseSkillsTest, RaisingASkillPaysItsPriceAndKeepsTheRecord) {
    profile->setSkillLV(1, 2);
    setMoney(5000);
    open();
    tapIn("skill_1"); // skill 2 at level 2
    EXPECT_EQ(house->getSelectSource(), House::SKILL);
    EXPECT_EQ(textOf("strongMoney"), "1949"); // one less than 3 × 650
    EXPECT_FALSE(shown("btn_sale"));
    tapIn("btn_strong");
    EXPECT_EQ(textOf("levelTxt", house->getStrengthenPanel()), "LV 2");
    ASSERT_TRUE(tap("btn_strong", house->getStrengthenPanel()));
    EXPECT_EQ(profile->getSkillLV(1), 3);
    EXPECT_EQ(profile->getMoney(), 5000 - 1949);
    EXPECT_EQ(slotInt("upGradeSkillBigestLV"), 3);
    EXPECT_EQ(hostMessages().back(), (HostMessage{PlayerInfoMgr::kEventExpendMoney, "3002;1949"}));
    EXPECT_EQ(textOf("levelTxt", house->getStrengthenPanel()), "LV 3");
    // 4 × 650 in full: the one taken off the price at level 2 is not taken off here.
    EXPECT_EQ(textOf("strongMoney"), "2600");
}

TEST_F(HouseSkillsTest, LevelTenAndThePassiveSkillsShowTheMaxMark) {
    profile->setPlayerLV(5);
    profile->setSkillLV(0, 10);
    profile->unlockSkill(4);
    profile->unlockSkill(5);
    setMoney(100000);
    open();
    // Index 0 has reached level 10; 4 and 5 are passive and just unlocked, yet offer no raise
    // either.
    for (int index : {0, 4, 5}) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(tapIn("skill_" + std::to_string(index)));
        EXPECT_TRUE(shown("maxStrong"));
        EXPECT_FALSE(shown("btn_strong"));
        house->onClickStrong(); // not offered, and not done when asked
    }
    EXPECT_EQ(profile->getSkillLV(0), 10);
    EXPECT_EQ(profile->getMoney(), 100000);
}

TEST_F(HouseSkillsTest, TitlesEarnedFromTheNextAchievementToClaim) {
    struct Case {
        int next11;
        std::vector<int> earned;
    };
    // A title's id is the group times 100 plus a step, and it is earned when that step is below
    // the next one to claim: with 5, 1104 passes (4 < 5) and 1105 does not. A next of -1 earns
    // both.
    for (const Case& c : {Case{6, {1104, 1105}}, Case{5, {1104}}, Case{4, {}}, Case{-1, {1104, 1105}}}) {
        SCOPED_TRACE(c.next11);
        EXPECT_EQ(HouseRules::earnedTitles({{11, c.next11}}), c.earned);
    }
    EXPECT_EQ(HouseRules::earnedTitles({{21, -1}}), (std::vector<int>{2101}));
    EXPECT_TRUE(HouseRules::earnedTitles({{21, 1}}).empty());
}

TEST_F(HouseSkillsTest, ChoosingAnEarnedTitleStoresItAndChecksIt) {
    AchievementData::getInstance()->saveAchievementRecord(14, 4); // group 14 complete
    open();
    engine::Node* panel = house->getTitlePanel();
    auto* earned = dynamic_cast<engine::ui::Button*>(nodeIn("1404", panel));
    auto* grey = dynamic_cast<engine::ui::Button*>(nodeIn("1104", panel));
    ASSERT_NE(earned, nullptr);
    ASSERT_NE(grey, nullptr);
    EXPECT_TRUE(earned->isTouchEnabled());
    EXPECT_FALSE(grey->isTouchEnabled());
    EXPECT_EQ(grey->getColor().r, 100);
    EXPECT_NE(nodeIn("title2", panel)->getChildByTag(77), nullptr); // the turning light

    ASSERT_TRUE(tap("title_btn", house));
    EXPECT_TRUE(panel->isVisible());
    // shown() also checks the parents up to the house, so a mark inside a closed panel reads as
    // hidden; only with the panel open does this test the mark itself.
    EXPECT_FALSE(shown("check", nodeIn("title2", panel)));
    ASSERT_TRUE(tap("1404", panel));
    EXPECT_EQ(slotText("PlayerTitleID"), "1404");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_NE(house->getFigure()->getChildByName("Title"), nullptr);
    // Choosing closed the panel, so it must be opened again before the marks are read.
    tap("title_btn", house);
    EXPECT_TRUE(shown("check", nodeIn("title2", panel)));
    EXPECT_FALSE(shown("check", nodeIn("title1", panel)));

    tap("1104", panel); // not earned: nothing
    EXPECT_EQ(slotText("PlayerTitleID"), "1404");
}
