// The per-battle record: what a fresh one holds, what the reset clears and keeps, and the stage
// rewards it reads from the stage row.
#include "game/battle/BattleInfoMgr.h"

#include <gtest/gtest.h>

#include "game/battle/MapInfoMgr.h"

namespace {
// Checks the per-battle record against the real stage catalogue. MapInfoMgr is loaded before each
// test because the experience, gold and row lookups depend on it. Both managers are shared
// singletons, so they are destroyed after each test; otherwise a stage id or health value set in
// one test would still be there in the next.
class BattleInfoMgrTest : public ::testing::Test {
protected:
    void SetUp() override { MapInfoMgr::getInstance()->init(); }
    void TearDown() override {
        BattleInfoMgr::destroyInstance();
        MapInfoMgr::destroyInstance();
    }
};
} // namespace

TEST_F(BattleInfoMgrTest, StartsZeroed) {
    auto* b = BattleInfoMgr::getInstance();
    EXPECT_FALSE(b->getIsInGetTreasure());
    EXPECT_EQ(b->getCurPassFPSs(), 0);
    EXPECT_EQ(b->getAddHpTimes(), 0);
    EXPECT_EQ(b->getCurHP(), 0);
    EXPECT_EQ(b->getMaxHP(), 0);
    EXPECT_EQ(b->getComboNum(), 0);
    EXPECT_FALSE(b->getIsInBattle());
    EXPECT_EQ(b->getFbID(), 0);
    EXPECT_EQ(b->getFBExp(), 0);
    EXPECT_EQ(b->getFBGetMoney(), 0);
}

TEST_F(BattleInfoMgrTest, ResetClearsTheBattleButKeepsMaxHealthAndStage) {
    auto* b = BattleInfoMgr::getInstance();
    auto* map = MapInfoMgr::getInstance();
    // Each field gets a value other than its reset value, so a field the reset skipped would show
    // up below.
    map->setFubenType(2);
    b->setFbID(10301);
    b->setIsInGetTreasure(true);
    b->setCurPassFPSs(5400);
    b->setAddHpTimes(3);
    b->setCurHP(1200);
    b->setMaxHP(2840);
    b->setComboNum(57);
    b->setIsInBattle(true);

    b->startWithClean();
    EXPECT_FALSE(b->getIsInGetTreasure());
    EXPECT_EQ(b->getCurPassFPSs(), 0);
    EXPECT_EQ(b->getAddHpTimes(), 0);
    EXPECT_EQ(b->getCurHP(), 0);
    EXPECT_EQ(b->getComboNum(), 0);
    EXPECT_FALSE(b->getIsInBattle());
    EXPECT_EQ(map->getFubenType(), -1);
    EXPECT_EQ(b->getMaxHP(), 2840);
    EXPECT_EQ(b->getFbID(), 10301);
    // The reset keeps the stage id, so the experience can still be read from the row of 10301.
    EXPECT_EQ(b->getFBExp(), 15689);

    // Moved off -1 again, so that the check below proves init() itself resets it.
    map->setFubenType(1);
    b->init(); // the launch's init is the same reset
    EXPECT_EQ(map->getFubenType(), -1);
}

TEST_F(BattleInfoMgrTest, RewardsComeFromTheStageRow) {
    auto* b = BattleInfoMgr::getInstance();
    struct Case {
        int id, exp, gold;
    } cases[] = {{10301, 15689, 1031}, {10100, 14965, 984}, {50601, 161453, 3656},
                 {10300, 0, 0},        {90000, 643, 0},     {12345, 0, 0}};
    for (const auto& c : cases) {
        b->setFbID(c.id);
        EXPECT_EQ(b->getFbID(), c.id);
        EXPECT_EQ(b->getFBExp(), c.exp) << c.id;
        EXPECT_EQ(b->getFBGetMoney(), c.gold) << c.id;
    }
    // Stage 10300 pays nothing in the table above, yet it has a row: zero rewards alone do not
    // mean an unknown stage.
    b->setFbID(10300);
    EXPECT_EQ(b->getFBData()["nextFb"], "10301");
}
