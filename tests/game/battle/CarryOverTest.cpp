// What a field goes on with from the one before: on a first field (no frames recorded) the hero
// keeps its own health; after the transfer point it gets back the health it had, with the combo
// and the frames so far.
#include "game/actors/ActorsTestSupport.h"
#include "game/actors/Player.h"
#include "game/battle/BattleInfoMgr.h"
#include "game/battle/OverlayTestBed.h"
#include "game/battle/WaveDirector.h"

using namespace overlay_test;

class CarryOverTest : public OverlayTestBed {};

TEST_F(CarryOverTest, OnlyASecondFieldGivesBackTheRecordedHealth) {
    actors_test::registerTestArmatures();
    newProfile();
    Player* hero = Player::create(0, "");
    ASSERT_NE(hero, nullptr);
    battle->addChild(hero, 10);
    const int full = hero->getHealth();
    ASSERT_GT(full, 40);
    auto* record = BattleInfoMgr::getInstance();
    record->setCurHP(40);
    record->setComboNum(7);

    record->setCurPassFPSs(0);
    WaveDirector::CarryOver first = WaveDirector::carryOver(hero);
    EXPECT_EQ(first.frames, 0);
    EXPECT_EQ(hero->getHealth(), full);

    record->setCurPassFPSs(900);
    WaveDirector::CarryOver second = WaveDirector::carryOver(hero);
    EXPECT_EQ(second.frames, 900);
    EXPECT_EQ(second.combo, 7);
    EXPECT_EQ(hero->getHealth(), 40);
    EXPECT_EQ(WaveDirector::carryOver(nullptr).frames, 900); // no hero: nothing to give back to
}
