// The loading screen and the ways into a field: 100 frames of loading then the battle, entered by
// stage selection's enterFB, the transfer point's enterTransFB and the command line.
#include "game/battle/LoadBattleScene.h"

#include <gtest/gtest.h>

#include "BattleSceneFixture.h"
#include "game/battle/BattleEntry.h"

using LoadBattleSceneTest = BattleSceneFixture;

TEST_F(LoadBattleSceneTest, LoadsForAHundredFramesThenTheBattleOfTheCurrentField) {
    LoadBattleScene::installSceneChanger();
    director->runWithScene(engine::Scene::create());
    MapInfoMgr::getInstance()->enterFB(10300);
    frames(1);
    ASSERT_EQ(battle(), nullptr);
    frames(100);
    EXPECT_EQ(battle(), nullptr);
    frames(2);
    ASSERT_NE(battle(), nullptr);
    EXPECT_EQ(battle()->getStageId(), 10300);
}

TEST_F(LoadBattleSceneTest, CommandLineStartsTheSlotAndEntersTheField) {
    director->runWithScene(engine::Scene::create());
    EXPECT_FALSE(BattleEntry::enterFromCommandLine(3, 10300));
    EXPECT_FALSE(BattleEntry::enterFromCommandLine(2, 10101)); // the empty row
    EXPECT_FALSE(BattleEntry::enterFromCommandLine(2, 12345));
    ASSERT_TRUE(BattleEntry::enterFromCommandLine(2, 10300));
    EXPECT_EQ(profile->getSlot(), 2);
    EXPECT_EQ(profile->getCurrentChapter(), 1);
    EXPECT_EQ(profile->getCurrentStage(), 3);
    EXPECT_EQ(MapInfoMgr::getInstance()->getFubenType(), 0);
    frames(103);
    ASSERT_NE(battle(), nullptr);
    EXPECT_EQ(battle()->getStageId(), 10300);
    // The host heard of the entry with the stage key.
    bool told = false;
    for (const auto& [code, text] : hostMessages())
        told = told || (code == 1 && text.find("10300") != std::string::npos);
    EXPECT_TRUE(told);
}
