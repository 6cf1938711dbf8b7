// The battle with its own overlays: the opening dialogue that holds the intro until it is read,
// the hero's death and revive, a fallen partner brought back.
#include <gtest/gtest.h>

#include "BattleSceneFixture.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"
#include "game/battle/ConversationLayer.h"
#include "game/battle/ResurrectLayer.h"
#include "game/partners/PartnerInfoManager.h"

using TouchType = BattleScene::TouchType;

// Plays battles in which a dialogue or revive layer stands over the scene as one of its children.
// Tests find the layer by its type, then either click through it or call the scene method that
// brings the fighter back. The dialogue pauses the director, so tests about something else replace
// its hook before the field starts.
class BattleSceneOverlaysTest : public BattleSceneFixture {
protected:
    void SetUp() override {
        BattleSceneFixture::SetUp();
        // The hooks are one shared set, so a hook replaced in one test would otherwise last into
        // the next.
        BattleScene::overlays() = BattleScene::Overlays{}; // the game's own layers
    }
    // Looks at direct children only and returns the first match; null means that no such layer is
    // open.
    template <class T> T* overlay(BattleScene* b) {
        for (auto* child : b->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) return t;
        return nullptr;
    }
};

TEST_F(BattleSceneOverlaysTest, TheOpeningDialogueHoldsTheIntroUntilItIsRead) {
    BattleScene* b = startField(10300); // a fresh slot has not won 10300: its lines are spoken
    auto* talk = overlay<ConversationLayer>(b);
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->getTag(), ConversationLayer::kTag);
    EXPECT_TRUE(director->isPaused());
    // With the director paused, these frames must not advance the intro.
    frames(30);
    EXPECT_FALSE(b->getBattleRunning());
    // The layer is looked up again for each click because a click may close it. The limit of 20
    // ends the loop if it never closes.
    for (int i = 0; i < 20 && overlay<ConversationLayer>(b); ++i)
        overlay<ConversationLayer>(b)->onClickDialog(nullptr, TouchType::BEGAN);
    EXPECT_EQ(overlay<ConversationLayer>(b), nullptr);
    EXPECT_FALSE(director->isPaused());
    frames(300); // the intro
    EXPECT_TRUE(b->getBattleRunning());
}

TEST_F(BattleSceneOverlaysTest, TheHerosDeathOffersTheReviveAndTheNewHeroFightsOn) {
    // A hook that shows nothing and returns false keeps the opening dialogue and its pause out of
    // this test.
    BattleScene::overlays().conversation = [](BattleScene*, int, std::function<void()>) { return false; };
    BattleScene* b = startField(10300);
    frames(2);
    Player* dead = b->getPlayer();
    // Copied before the blow, since the revive puts a new hero at the place where the old one
    // fell.
    const engine::Vec2 where = dead->getPosition();
    dead->beHit(100000000);
    ASSERT_NE(overlay<ResurrectLayer>(b), nullptr);
    b->playerResurrect();
    // The hero must be fetched again after a revive; the earlier pointer belongs to the dead one.
    Player* hero = b->getPlayer();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getTag(), 0);
    EXPECT_EQ(hero->getPosition(), where);
    EXPECT_EQ(hero->getHealth(), hero->getMaxHealth());
    EXPECT_TRUE(hero->getInvincible());
    // The revived hero's protection is temporary and has to run out within these 130 frames.
    frames(130);
    EXPECT_FALSE(hero->getInvincible());
    b->attackButtonClick(nullptr, TouchType::BEGAN);
    EXPECT_TRUE(b->getAttacking());
}

TEST_F(BattleSceneOverlaysTest, AFallenPartnerComesBackAtItsPlace) {
    BattleScene::overlays().conversation = [](BattleScene*, int, std::function<void()>) { return false; };
    PartnerInfoManager::getInstance()->partnerLvUp(12);
    profile->setMaxPartnerFormation(9);
    profile->setPartnerFormation(1, 12);
    BattleScene* b = startField(10300);
    ASSERT_EQ(b->getpartners().size(), 1u);
    b->getpartners()[0]->beHit(100000000);
    frames(2);
    ASSERT_TRUE(b->getpartners().empty());
    EXPECT_TRUE(b->isPortraitGreyed(12));
    // A bare node named after the partner's id is enough of a sender for the portrait's click
    // handler.
    auto* portrait = engine::Node::create();
    portrait->setName("12");
    b->addHPClick(portrait, TouchType::ENDED);
    EXPECT_TRUE(b->getRevivePartnerUI());
    ASSERT_NE(overlay<ResurrectLayer>(b), nullptr);
    b->addOnePartner(12);
    ASSERT_EQ(b->getpartners().size(), 1u);
    Partner* back = b->getpartners()[0];
    // The partner returns to place 1 with its offset of (0, 70), so it stands 70 above the hero's
    // present position.
    EXPECT_EQ(back->getTag(), 1);
    EXPECT_EQ(back->getFormationOffset(), engine::Vec2(0, 70));
    EXPECT_EQ(back->getPosition(), b->getPlayer()->getPosition() + engine::Vec2(0, 70));
    EXPECT_FALSE(b->isPortraitGreyed(12));
}
