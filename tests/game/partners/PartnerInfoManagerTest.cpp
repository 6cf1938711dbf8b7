// Partner levels: unlocking and levelling, their saved form, the statistics and prices that follow
// from a level, and the health store carried between the two fields of a stage.
#include "game/partners/PartnerInfoManager.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/ProfileFixture.h"

namespace {

using PartnerInfoManagerTest = ProfileFixture;

TEST_F(PartnerInfoManagerTest, UnlockingThenLevellingUp) {
    newProfile();
    auto* m = PartnerInfoManager::getInstance();
    EXPECT_EQ(m->getPartnerLv(11), 0);
    EXPECT_TRUE(m->getLevelUpOrUnlock(11));

    m->partnerLvUp(11);
    EXPECT_EQ(m->getPartnerLv(11), 1);
    EXPECT_FALSE(m->getLevelUpOrUnlock(11));
    EXPECT_EQ(posts["partnerUnLock"], 1);
    EXPECT_EQ(slotText("partners"), "11|1");

    m->partnerLvUp(11);
    EXPECT_EQ(m->getPartnerLv(11), 2);
    EXPECT_EQ(posts["partnerUnLock"], 1);
    EXPECT_EQ(slotText("partners"), "11|2");
}

TEST_F(PartnerInfoManagerTest, TheSavedListIsInAscendingIdWhateverTheOrderOfUnlocking) {
    newProfile();
    auto* m = PartnerInfoManager::getInstance();
    m->partnerLvUp(21);
    m->partnerLvUp(11);
    EXPECT_EQ(slotText("partners"), "11|1;21|1");
    EXPECT_EQ(m->getUnlockPartnerNum(), 2);
}

TEST_F(PartnerInfoManagerTest, InitReloadsTheLoadedSlotAndLeavesTheHealthStoreAlone) {
    store()->setStringForKey("Save2_partners", "11|3;21|1;11|4;52|");
    store()->setStringForKey("Save1_partners", "12|9");
    auto* m = PartnerInfoManager::getInstance();
    m->setPartnerHp(21, 1234);
    newProfile(2);
    m->init();
    EXPECT_EQ(m->getPartnerLevels(), (std::map<int, int>{{11, 4}, {21, 1}})) << "a later entry wins";
    EXPECT_EQ(m->getPartnerLv(12), 0);
    EXPECT_EQ(m->getPartnerHp(21), 1234);
    // The count comes from the saved list itself.
    EXPECT_EQ(m->getUnlockPartnerNum(), 4);

    store()->setStringForKey("Save2_partners", "");
    m->init();
    EXPECT_TRUE(m->getPartnerLevels().empty());
    EXPECT_EQ(m->getUnlockPartnerNum(), 0);
}

TEST_F(PartnerInfoManagerTest, StatisticsAndPricesByLevel) {
    newProfile();
    auto* m = PartnerInfoManager::getInstance();
    const struct {
        int id;
        int levels; // level-ups before the check; 0 is locked
        int blood, attack, defence, price;
    } cases[] = {
        {11, 0, 10000 * 85 / 100, 90 * 215 / 100, 20, 4000},  // locked lion
        {11, 1, 11 * 850, 225, 20, 4000},                     // lion at level 1
        {11, 2, 12 * 850, 90 * 285 / 100, 20, 4800},          // 800 more a level
        {21, 1, 11000 * 75 / 100, 250, 17, 5300},             // snake: 80000 / 1500 is 53
        {21, 2, 12000 * 75 / 100, 100 * 285 / 100, 17, 6360}, // 1060 more a level
        {52, 3, 13000 * 120 / 100, 150 * 320 / 100, 15, 13300 + 2 * 2660},
    };
    for (const auto& c : cases) {
        while (m->getPartnerLv(c.id) < c.levels)
            m->partnerLvUp(c.id);
        EXPECT_EQ(m->getBlood(c.id, 0), c.blood) << c.id << " at " << c.levels;
        EXPECT_EQ(m->getAttack(c.id, 0), c.attack) << c.id << " at " << c.levels;
        EXPECT_EQ(m->getDefence(c.id, 0), c.defence) << c.id;
        EXPECT_EQ(m->getLevelUpMoney(c.id), c.price) << c.id << " at " << c.levels;
    }
    // Asking for extra levels of a locked partner is the same as that partner at that level.
    EXPECT_EQ(m->getBlood(32, 1), 11000 * 80 / 100);
    EXPECT_EQ(m->getAttack(32, 1), 120 * 250 / 100);
    EXPECT_EQ(m->getDefence(32, 5), 15);
    // A partner outside the catalogue has nothing.
    EXPECT_EQ(m->getBlood(99, 0), 0);
    EXPECT_EQ(m->getLevelUpMoney(99), 0);
}

TEST_F(PartnerInfoManagerTest, ASavedLevelPastAnyTableIsReadInRangeAndItsStatisticsStayInRange) {
    store()->setStringForKey("Save1_partners", "11|2147483647;21|-40;52|9999");
    newProfile(1);
    auto* m = PartnerInfoManager::getInstance();
    m->init();
    EXPECT_EQ(m->getPartnerLevels(),
              (std::map<int, int>{{11, PlayerInfoMgr::kMaxStoredLevel}, {21, 0}, {52, 9999}}));
    EXPECT_EQ(m->getBlood(52, 0), (9999 * 1000 + 10000) * 120 / 100);
    // Extra levels asked for on top stay within the int range too.
    EXPECT_EQ(m->getBlood(11, INT_MAX), INT_MAX);
    EXPECT_EQ(m->getAttack(11, INT_MAX), INT_MAX);
    EXPECT_GT(m->getLevelUpMoney(52), 0);
}

TEST_F(PartnerInfoManagerTest, TheHealthStoreHoldsOnlyWhatWasPutIn) {
    auto* m = PartnerInfoManager::getInstance();
    m->setPartnerHp(11, 900);
    m->setPartnerHp(31, 50);
    m->clearPartnerHp();
    m->setPartnerHp(31, 70);
    EXPECT_EQ(m->getPartnerHp(31), 70);
    EXPECT_EQ(m->getPartnerHp(11), 0) << "a partner that died before the transfer comes back with nothing";
    EXPECT_FALSE(m->hasPartnerHp(11));
    EXPECT_EQ(m->getPartnerHpStore(), (std::map<int, int>{{31, 70}}));
}

TEST_F(PartnerInfoManagerTest, WithoutALoadedSlotNothingIsSaved) {
    auto* m = PartnerInfoManager::getInstance();
    m->partnerLvUp(11);
    EXPECT_EQ(m->getPartnerLv(11), 1);
    EXPECT_TRUE(store()->keysWithPrefix("Save").empty());
    EXPECT_EQ(m->getUnlockPartnerNum(), 0);
}

} // namespace
