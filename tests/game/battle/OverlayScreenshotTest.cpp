// The overlays drawn over a real battle with the game's pictures and layouts: the pause menu, the
// revive offer, a dialogue line with its portrait, the won result with its stars and the reward
// cards after a flip. Each must change the middle of the screen from the plain battle; with
// PANDA_SCREENSHOT_DIR set the pictures are written there.
#include <gtest/gtest.h>

#include <filesystem>

#include "ScreenshotSupport.h"
#include "engine/core/EventDispatcher.h"
#include "engine/ui/UIHelper.h"
#include "game/battle/ConversationLayer.h"
#include "game/battle/GameOverLayer.h"
#include "game/battle/PauseLayer.h"
#include "game/battle/ResurrectLayer.h"

namespace fs = std::filesystem;

class OverlayScreenshotTest : public ScreenshotFixture {
protected:
    void SetUp() override {
        BattleSceneFixture::SetUp();
        if (!fs::exists(fs::path(PANDA_ASSETS_DIR) / "ui/card_back.png"))
            GTEST_SKIP() << "generated assets missing";
        openCanvas();
        BattleScene::overlays() = BattleScene::Overlays{}; // the game's own layers, dialogues too
        patch = {300, 180, 200, 120};                      // the middle of the screen
    }
    void tap(engine::Node* root, const std::string& path) {
        auto* w = engine::ui::UIHelper::seekWidgetByPathOrNull(root, path);
        ASSERT_NE(w, nullptr) << path;
        const engine::Size s = w->getContentSize();
        const engine::Vec2 p = w->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
        director->getEventDispatcher()->dispatchTouchBegan(5, p);
        director->getEventDispatcher()->dispatchTouchEnded(5, p);
    }
};

TEST_F(OverlayScreenshotTest, EveryOverlayShowsOverTheBattle) {
    profile->setAllStageInfo(90000, 3);
    profile->setAllStageInfo(10300, 3); // no lesson, no dialogue: a plain fight
    BattleScene* b = startField(10300);
    ASSERT_NE(b, nullptr);
    frames(200);
    const long long plain = shoot("battle.png");

    PauseLayer* pause = PauseLayer::open(b);
    frames(1);
    EXPECT_NE(shoot("pause-menu.png"), plain);
    pause->removeFromParent();
    director->resume();

    ResurrectLayer* revive = ResurrectLayer::create();
    revive->createUI();
    b->addChild(revive, ResurrectLayer::kZOrder);
    frames(20);
    EXPECT_NE(shoot("revive-offer.png"), plain);
    revive->removeFromParent();

    MapInfoMgr::getInstance()->setCurFBID(10100);
    MapInfoMgr::getInstance()->setCurStage(1);
    ConversationLayer* talk = ConversationLayer::open(b);
    ASSERT_GT(talk->getLinesLeft(), 0u);
    EXPECT_NE(shoot("dialogue.png"), plain);
    talk->removeFromParent();
    director->resume();
    MapInfoMgr::getInstance()->setCurFBID(10300);

    auto* battleInfo = BattleInfoMgr::getInstance();
    battleInfo->setFbID(10301);                         // the stage's second field pays it
    PartnerInfoManager::getInstance()->partnerLvUp(11); // the lion already joined: no new-partner panel
    battleInfo->setCurPassFPSs(95 * 60);
    battleInfo->setMaxHP(1000);
    battleInfo->setCurHP(900);
    GameOverLayer* result = GameOverLayer::show(b, true);
    frames((result->getStars() + 1) * 18 + 40);
    EXPECT_NE(shoot("result-won.png"), plain);
    tap(result->getPanel(), "homeBtn");
    frames(35);
    tap(result->getPanel(), "poker_back1");
    frames(30);
    EXPECT_EQ(result->getFlipsUsed(), 1);
    EXPECT_NE(shoot("reward-cards.png"), plain);
}
