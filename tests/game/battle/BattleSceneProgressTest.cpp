// Stage progress: waves in order, the go arrow, the walk that scrolls one level in 89 steps, the
// transfer point, the state carried into the second field, a partner lost in the first field,
// and the end of the last level.
#include <gtest/gtest.h>

#include "BattleSceneFixture.h"
#include "engine/core/NotificationCenter.h"
#include "engine/ui/LayoutSource.h"
#include "game/actors/Monster.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"
#include "game/battle/Background.h"
#include "game/battle/LootItem.h"
#include "game/partners/PartnerInfoManager.h"

using engine::Vec2;

// Follows a stage from wave to wave, level to level and field to field. Clearing a wave brings the
// next; after a level's last wave the scene shows the go arrow, opens the transfer point or, in
// the last field, ends the battle. A finished scroll leads to backgroundMoveEnd, which starts the
// next level and which some tests call directly. State reaches the second field through the shared
// map, battle and partner managers, so these must be filled before the next scene is created.
class BattleSceneProgressTest : public BattleSceneFixture {
protected:
    // Every monster of the field dies; their deaths are reported a second later.
    void kill(BattleScene* b) {
        for (auto* m : b->getEnemys())
            m->beHit(100000000);
        // At 60 frames a second this is just over that second, so a following wave is already in
        // the field when kill returns.
        frames(65);
    }
};

TEST_F(BattleSceneProgressTest, WavesComeInOrderAndOnlyThenTheArrow) {
    BattleScene* b = startField(10301); // level 1: waves 125 and 136
    frames(2);
    EXPECT_EQ(b->getWaveNumber(), 1);
    EXPECT_EQ(b->getEnemys().size(), 4u);
    kill(b);
    EXPECT_EQ(b->getWaveNumber(), 2);
    EXPECT_EQ(b->getEnemys().size(), 3u);
    EXPECT_FALSE(b->getGoShown());
    EXPECT_EQ(b->getKills(), 4);
    kill(b);
    EXPECT_TRUE(b->getGoShown());
    EXPECT_TRUE(b->getEnemys().empty());
    // Kills add up over the waves: 4 in the first and 3 in the second.
    EXPECT_EQ(b->getKills(), 7);
    EXPECT_EQ(profile->getEnemyDeadNum(), 7);
    // Every cleared wave hands the battle's state to the per-battle record.
    auto* record = BattleInfoMgr::getInstance();
    EXPECT_GT(record->getCurPassFPSs(), 0);
    // The record holds the frame count from the moment the wave was cleared, while the scene's own
    // counter has run on since.
    EXPECT_LE(record->getCurPassFPSs(), b->getBattleFrames());
    EXPECT_EQ(record->getCurHP(), b->getPlayer()->getHealth());
    EXPECT_EQ(record->getMaxHP(), b->getPlayer()->getMaxHealth());
    EXPECT_EQ(record->getComboNum(), b->getComboCount());
    // Kills paid experience and left gold, collected 2 s after the level was cleared.
    EXPECT_GT(profile->getExp() + profile->getPlayerLV(), 1);
    // Read before the collection falls due, so the sum has to rise during the 200 frames below.
    const int gold = profile->getMoney();
    frames(200);
    EXPECT_TRUE(b->getLootList().empty());
    EXPECT_EQ(b->getShownGold(), profile->getMoney()); // the gold figure has counted up
    EXPECT_GT(profile->getMoney(), gold);
}

TEST_F(BattleSceneProgressTest, EightyNineStickFramesScrollOneLevelAndStartLevelTwo) {
    BattleScene* b = startField(10300);
    frames(2);
    kill(b);
    kill(b);
    ASSERT_TRUE(b->getGoShown());
    Player* hero = b->getPlayer();
    hero->stopAllActions();
    // Places the hero just short of 410, where the walk stops moving him and scrolls the
    // background instead.
    hero->setPosition(Vec2(398, 150));
    b->onDirection(D_RIGHT);
    int steps = 0;
    while (b->getCurLevelIndex() == 0 && steps < 200) {
        frames(1);
        // The steps are worked out from the background's position. Each moves it 6.1875 to the
        // left, so -544.5 gives 88; the added 0.5 rounds away float error before the cast.
        if (b->getScrolling())
            steps = static_cast<int>(-b->getBackground()->getPositionX() / Background::kStep + 0.5f);
        if (steps == 88) {
            EXPECT_FLOAT_EQ(b->getBackground()->getPositionX(), -544.5f);
            EXPECT_EQ(b->getCurLevelIndex(), 0);
        }
    }
    // The level changes on step 89 and not before: 89 * 6.1875 = 550.6875.
    EXPECT_EQ(steps, 89);
    EXPECT_FLOAT_EQ(b->getBackground()->getPositionX(), -550.6875f);
    EXPECT_EQ(b->getCurLevelIndex(), 1);
    // The map's stage number runs one ahead of the scene's level index, which starts at 0.
    EXPECT_EQ(MapInfoMgr::getInstance()->getCurStage(), 2);
    EXPECT_FALSE(b->getGoShown());
    EXPECT_EQ(b->getEnemys().size(), 4u); // wave 108
    // The walk kept the hero from passing 410.
    EXPECT_LE(hero->getPositionX(), 412.f);
}

TEST_F(BattleSceneProgressTest, LastLevelOfTheFirstFieldOpensTheTransferPoint) {
    BattleScene* b = startField(10300);
    frames(2);
    kill(b);
    kill(b);
    b->backgroundMoveEnd(nullptr); // as the scroll would
    EXPECT_EQ(b->getCurLevelIndex(), 1);
    kill(b);
    // The first field has no further level, but a second field follows, so the transfer point
    // opens instead of the arrow or the result.
    ASSERT_TRUE(b->getTransPointShown());
    EXPECT_FALSE(b->getBattleRunning());
    EXPECT_EQ(MapInfoMgr::getInstance()->getCurStage(), 0);
    engine::Node* point = b->getTransPoint();
    const engine::Size size = point->getContentSize();
    EXPECT_EQ(point->getTag(), -1);
    // Half the size is added on each axis because 660 and 130 mark the point's lower left corner,
    // while its position is its centre.
    EXPECT_FLOAT_EQ(point->getPositionX(), 660.f + size.width / 2);
    EXPECT_FLOAT_EQ(point->getPositionY(), 130.f + size.height / 2);
    EXPECT_FALSE(b->getGameOverShown());
}

TEST_F(BattleSceneProgressTest, SecondFieldPicksUpTheFirstFieldsState) {
    auto* partners = PartnerInfoManager::getInstance();
    partners->partnerLvUp(12);
    partners->partnerLvUp(11);
    profile->setMaxPartnerFormation(9);
    profile->setPartnerFormation(1, 12);
    profile->setPartnerFormation(4, 11);
    BattleScene* first = startField(10300);
    ASSERT_EQ(first->getpartners().size(), 2u);
    EXPECT_FALSE(first->isPortraitGreyed(11));
    Partner* lion = first->getpartners()[1];
    ASSERT_EQ(lion->getPartnerID(), 11);
    lion->beHit(100000000); // partner 11 falls in the first field
    frames(2);
    ASSERT_EQ(first->getpartners().size(), 1u);

    auto* record = BattleInfoMgr::getInstance();
    // Distinctive values are written over the record, so finding 1234 health and a combo of 17 in
    // the second field shows that they came from here.
    record->setCurPassFPSs(1800);
    record->setCurHP(1234);
    record->setComboNum(17);
    first->enterTransPoint(); // what touching the point does
    // Health is kept for the partner still standing. Partner 11 has none stored, and the second
    // field starts without it, its portrait greyed.
    EXPECT_TRUE(partners->hasPartnerHp(12));
    EXPECT_FALSE(partners->hasPartnerHp(11));
    auto* map = MapInfoMgr::getInstance();
    EXPECT_EQ(map->getCurFBID(), 10301);
    // The background id stays on the first field, so the second field is fought over the 10300
    // view.
    EXPECT_EQ(map->getBackgroundFBID(), 10300);

    director->replaceScene(BattleScene::createScene());
    frames(1);
    BattleScene* second = battle();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getStageId(), 10301);
    EXPECT_EQ(engine::ui::LayoutSource::findLayoutName(second->getBackground()->getView()),
              "battleView/10300");
    EXPECT_EQ(second->getIntroStartFrame(), 115);
    EXPECT_EQ(second->getPlayer()->getHealth(), 1234);
    EXPECT_EQ(second->getComboCount(), 17);
    // Not an exact match, because the second scene may already have counted frames of its own on
    // top of the 1800.
    EXPECT_GE(second->getBattleFrames(), 1800);
    ASSERT_EQ(second->getpartners().size(), 1u);
    EXPECT_EQ(second->getpartners()[0]->getPartnerID(), 12);
    EXPECT_TRUE(second->isPortraitGreyed(11));
    EXPECT_FALSE(second->isPortraitGreyed(12));
    // The fallen partner keeps its portrait, so there are two portraits for one living partner.
    EXPECT_EQ(second->getPartnerPortraitCount(), 2);
    EXPECT_EQ(second->getLastLevelIndex(), 2);
}

TEST_F(BattleSceneProgressTest, TheLastLevelOfTheLastFieldHandsOverToTheResult) {
    bool won = false;
    // Stands in for the result layer and keeps the outcome that the scene hands over.
    BattleScene::overlays().gameOver = [&won](BattleScene*, bool w) { won = w; };
    BattleScene* b = startField(10100); // "121;132", "102"
    frames(2);
    // A semicolon separates the waves of a level: two in the first and one in the second, hence
    // two kills, a level change and a third kill.
    kill(b);
    kill(b);
    b->backgroundMoveEnd(nullptr);
    kill(b);
    EXPECT_FALSE(b->getTransPointShown());
    EXPECT_TRUE(b->getGameOverShown());
    EXPECT_TRUE(won);
    // The kill count must have been saved by the end of the battle; the default of -1 makes a
    // missing key fail.
    EXPECT_EQ(store()->getIntegerForKey("Save1_enemyDeadNum", -1), profile->getEnemyDeadNum());
}

TEST_F(BattleSceneProgressTest, TrapsOfALaterLevelStandFurtherRightOnTheBackground) {
    BattleScene* b = startField(10300);
    b->addOneEnemy(1291, Vec2(430, 150), 2);
    ASSERT_EQ(b->getTraps().size(), 1u);
    Monster* trap = b->getTraps()[0];
    EXPECT_EQ(trap->getParent(), b->getBackground());
    // A trap is a child of the background and scrolls with it, so each level before its own adds
    // 500: for level index 2, 430 + 1000 = 1430.
    EXPECT_FLOAT_EQ(trap->getPositionX(), 430.f + 2 * 500.f);
    EXPECT_EQ(b->getEnemys().size(), 3u); // traps are not enemies
}
