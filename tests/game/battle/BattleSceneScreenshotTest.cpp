// The battle drawn with the game's pictures and layouts at the moments worth looking at: a wave
// fight, a skill's fire, the go arrow, the transfer point and the boss panel. Each must change
// the screen; with PANDA_SCREENSHOT_DIR set the pictures are written there.
#include <gtest/gtest.h>

#include <filesystem>

#include "ScreenshotSupport.h"
#include "engine/ui/UIHelper.h"
#include "game/actors/Monster.h"
#include "game/actors/Player.h"

namespace fs = std::filesystem;
using engine::Vec2;
using TouchType = BattleScene::TouchType;

class BattleSceneScreenshotTest : public ScreenshotFixture {
protected:
    void SetUp() override {
        BattleSceneFixture::SetUp();
        if (!fs::exists(fs::path(PANDA_ASSETS_DIR) / "SceneUI/BattleScene.json"))
            GTEST_SKIP() << "generated assets missing";
        openCanvas();
        // A slot past these stages: no lessons, no dialogues, a plain fight.
        for (int stage : {90000, 10100, 10200, 10300, 10400})
            profile->setAllStageInfo(stage, 3);
    }
    void killWave(BattleScene* b) {
        for (auto* m : b->getEnemys())
            m->beHit(100000000);
        frames(65);
    }
};

TEST_F(BattleSceneScreenshotTest, WaveFireGoArrowTransferPointAndBossPanel) {
    BattleScene* b = startField(10300);
    ASSERT_NE(b, nullptr);
    frames(200); // the intro
    ASSERT_TRUE(b->getBattleRunning());
    Player* hero = b->getPlayer();
    hero->setInvincible(true);
    hero->setPosition(Vec2(450, 160));
    for (int i = 0; i < 4; ++i) {
        b->attackButtonClick(nullptr, TouchType::BEGAN);
        frames(12);
    }
    const long long fight = shoot("battle-wave-fight.png");

    b->onClickSkill1(nullptr, TouchType::BEGAN);
    frames(6);
    EXPECT_TRUE(b->getFireOverlay()->isVisible());
    EXPECT_NE(shoot("battle-skill-fire.png"), fight);
    frames(120);

    killWave(b);
    killWave(b);
    ASSERT_TRUE(b->getGoShown());
    frames(150); // the loot collected, the arrow blinking
    auto* go = engine::ui::UIHelper::seekNodeByNameOrNull(b->getUIRoot(), "goItem");
    ASSERT_NE(go, nullptr);
    for (int i = 0; i < 60 && !go->isVisible(); ++i)
        frames(1);
    EXPECT_NE(shoot("battle-go-arrow.png"), fight);

    b->backgroundMoveEnd(nullptr);
    killWave(b);
    ASSERT_TRUE(b->getTransPointShown());
    frames(20);
    EXPECT_NE(shoot("battle-transfer-point.png"), fight);

    // The second field's last level brings the lion and its panel.
    MapInfoMgr::getInstance()->enterTransFB();
    director->replaceScene(BattleScene::createScene());
    frames(1);
    b = battle();
    ASSERT_NE(b, nullptr);
    frames(60);
    for (int level = 0; level < 2; ++level) {
        while (!b->getGoShown())
            killWave(b);
        b->backgroundMoveEnd(nullptr);
    }
    while (b->getEnemys().size() != 2)
        killWave(b); // wave 109: the lion and a rabbit
    frames(60);      // the panel slides in
    auto* boss = engine::ui::UIHelper::seekNodeByNameOrNull(b->getUIRoot(), "Boss");
    ASSERT_NE(boss, nullptr);
    EXPECT_FLOAT_EQ(boss->getPositionX(), 530.f);
    EXPECT_NE(shoot("battle-boss-panel.png"), fight);
}
