// The overlays on a real battle scene: the pause button pauses under the menu, the hero's death
// offers the slot's free revive (a new hero that fights on), the next death only the lost
// result, and a dead partner's revive brings it back beside the hero.
#include <gtest/gtest.h>

#include "BattleSceneFixture.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UIHelper.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"
#include "game/battle/GameOverLayer.h"
#include "game/battle/OverlayRules.h"
#include "game/battle/PauseLayer.h"
#include "game/battle/ResurrectLayer.h"
#include "game/partners/PartnerInfoManager.h"

using engine::ui::UIHelper;

class OverlaysInBattleTest : public BattleSceneFixture {
protected:
    void SetUp() override {
        BattleSceneFixture::SetUp();
        engine::FileUtils::getInstance()->setAssetsRoot(PANDA_ASSETS_DIR);
        engine::ui::LayoutReader::clearCache();
        BattleScene::overlays() = BattleScene::Overlays{}; // the game's own layers, dialogues too
        profile->setAllStageInfo(90000, 3);
        profile->setAllStageInfo(10300, 3); // a plain fight: no lesson, no dialogue
    }
    // Returns false for a null root or a missing widget, so callers wrap it in ASSERT_TRUE. With
    // end = false touch 6 stays down, which shows whether a button acts on the press itself.
    bool tap(engine::Node* root, const std::string& path, bool end = true) {
        auto* w = root ? UIHelper::seekWidgetByPathOrNull(root, path) : nullptr;
        if (!w) return false;
        const engine::Size s = w->getContentSize();
        const engine::Vec2 p = w->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
        director->getEventDispatcher()->dispatchTouchBegan(6, p);
        if (end) director->getEventDispatcher()->dispatchTouchEnded(6, p);
        return true;
    }
    // Finds a layer by its type among the scene's direct children and returns the first match.
    // Null means no such overlay is open, which the tests also use to prove that one has closed.
    template <class T> T* overlay(BattleScene* b) {
        for (auto* c : b->getChildren())
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
};

TEST_F(OverlaysInBattleTest, PauseButtonPausesUnderTheMenu) {
    BattleScene* b = startField(10300);
    frames(200);
    ASSERT_TRUE(b->getBattleRunning());
    // Only the press is sent, so the pause must come on touch down and not on release.
    ASSERT_TRUE(tap(b->getUIRoot(), "pauseBtn", false));
    EXPECT_TRUE(director->isPaused());
    PauseLayer* menu = overlay<PauseLayer>(b);
    ASSERT_NE(menu, nullptr);
    const int frozen = b->getBattleFrames();
    // The loop keeps being driven while the director is paused; the battle's own frame count must
    // stand still through all 30 steps.
    frames(30);
    EXPECT_EQ(b->getBattleFrames(), frozen);
    ASSERT_TRUE(tap(menu, "continueBtn"));
    frames(30);
    EXPECT_GT(b->getBattleFrames(), frozen);
    EXPECT_EQ(overlay<PauseLayer>(b), nullptr);
}

TEST_F(OverlaysInBattleTest, FreeReviveOncePerSlotThenGivingUpShowsTheLostResult) {
    BattleScene* b = startField(10300);
    frames(200);
    Player* hero = b->getPlayer();
    // An unusual spot, so that finding the new hero at x = 333 shows it took over the dead one's
    // place.
    hero->setPosition(333, 150);
    hero->setHealth(0);
    // Death is reported by hand right after the health is set to 0, so the offer must be there
    // without another frame.
    b->playerDead(hero);
    ResurrectLayer* offer = overlay<ResurrectLayer>(b);
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(tap(offer, "Node_3/enter_btn"));
    Player* revived = b->getPlayer();
    ASSERT_NE(revived, nullptr);
    // The old hero is only compared as a pointer from here on, as the scene may have let it go.
    EXPECT_NE(revived, hero);
    EXPECT_FLOAT_EQ(revived->getPositionX(), 333);
    EXPECT_EQ(revived->getHealth(), revived->getMaxHealth());
    EXPECT_TRUE(revived->getInvincible());
    EXPECT_EQ(OverlayRules::heroRevivesUsed(), 1);
    EXPECT_EQ(overlay<ResurrectLayer>(b), nullptr);
    // The revived hero's protection has to run out within these 125 frames; only then is it killed
    // again.
    frames(125);
    EXPECT_FALSE(revived->getInvincible());

    revived->setHealth(0);
    b->playerDead(revived);
    ResurrectLayer* last = overlay<ResurrectLayer>(b);
    ASSERT_NE(last, nullptr);
    // With the one free revive spent, the group stays in the layout but is hidden, so Close_btn is
    // the way on to the lost result.
    EXPECT_FALSE(UIHelper::seekNodeByNameOrNull(last, "Node_3")->isVisible());
    ASSERT_TRUE(tap(last, "Close_btn"));
    auto* result = dynamic_cast<GameOverLayer*>(b->getChildByTag(GameOverLayer::kTag));
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->getIsWon());
    EXPECT_TRUE(b->getGameOverShown());
}

TEST_F(OverlaysInBattleTest, PartnerReviveBringsTheFirstDeadPartnerBackOnce) {
    // Partner 11 has to be owned and placed in the formation before the field starts, since the
    // battle builds its partner list from it.
    PartnerInfoManager::getInstance()->partnerLvUp(11);
    profile->setPartnerFormation(4, 11);
    BattleScene* b = startField(10300);
    frames(200);
    ASSERT_EQ(b->getpartners().size(), 1u);
    Partner* lion = b->getpartners()[0];
    lion->setHealth(0);
    // Refreshing the portraits is what greys the one whose partner has no health left; the partner
    // itself is still on the list here.
    b->updatePartnerHp();
    EXPECT_TRUE(b->isPortraitGreyed(11));
    // The fight takes a dead partner off its list; its portrait then opens the offer.
    b->enemyDead(lion);
    ASSERT_TRUE(b->getpartners().empty());
    // The portrait is a widget named after the partner's id. Its handler is called directly with
    // ENDED, so no touch is dispatched.
    b->addHPClick(UIHelper::seekNodeByNameOrNull(b->getUIRoot(), "11"), BattleScene::TouchType::ENDED);
    ResurrectLayer* offer = overlay<ResurrectLayer>(b);
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(b->getRevivePartnerUI());
    const size_t before = b->getpartners().size();
    ASSERT_TRUE(tap(offer, "Node_4/enter_btn"));
    EXPECT_FALSE(b->getRevivePartnerUI());
    // The list was empty, so it goes from 0 to 1, and the revived partner is the one at its end.
    ASSERT_EQ(b->getpartners().size(), before + 1);
    Partner* back = b->getpartners().back();
    EXPECT_EQ(back->getHealth(), back->getMaxHealth());
    EXPECT_FALSE(b->isPortraitGreyed(11));
    EXPECT_EQ(OverlayRules::partnerRevivesUsed(), 1);
}
