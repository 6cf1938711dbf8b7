// The revive offers: the slot's one free hero revive with its pointer, giving up into the lost
// result, the partner's free revive, and what a revive does on the battlefield (a new hero at the
// old place, 2 s without damage; a partner beside the hero).
#include "game/battle/ResurrectLayer.h"

#include "game/actors/ActorsTestSupport.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"
#include "game/battle/OverlayRules.h"
#include "game/battle/OverlayTestBed.h"

using namespace overlay_test;

class ResurrectLayerTest : public OverlayTestBed {
protected:
    ResurrectLayer* openHero() {
        ResurrectLayer* r = ResurrectLayer::create();
        r->createUI();
        battle->addChild(r, ResurrectLayer::kZOrder);
        return r;
    }
    ResurrectLayer* openPartner(int id) {
        ResurrectLayer* r = ResurrectLayer::create();
        r->createPartnerUI(id);
        battle->addChild(r, ResurrectLayer::kZOrder);
        return r;
    }
};

TEST_F(ResurrectLayerTest, FirstDeathOffersTheFreeReviveWithItsPointerThenOnlyGivingUp) {
    newProfile();
    enterField(10201);
    ResurrectLayer* offer = openHero();
    EXPECT_EQ(offer->getPartnerId(), 0);
    EXPECT_TRUE(node("Node_3", offer)->isVisible());
    EXPECT_FALSE(node("Node_4", offer)->isVisible());
    EXPECT_FALSE(node("heroUsedTip", offer)->isVisible());
    ASSERT_NE(offer->getChildByTag(ResurrectLayer::kGuideTag), nullptr);
    tap("Node_3/enter_btn");
    EXPECT_EQ(battle->heroRevives, 1);
    EXPECT_EQ(battle->getChildByTag(ResurrectLayer::kGuideTag), nullptr);
    frames(1);

    // The battle counts the revive; the next death offers nothing but the close button, and
    // says that the free revive is spent.
    OverlayRules::countHeroRevive();
    ResurrectLayer* second = openHero();
    EXPECT_FALSE(node("Node_3", second)->isVisible());
    EXPECT_FALSE(node("Node_4", second)->isVisible());
    EXPECT_TRUE(node("heroUsedTip", second)->isVisible());
    EXPECT_FALSE(node("partnerUsedTip", second)->isVisible());
    EXPECT_EQ(second->getChildByTag(ResurrectLayer::kGuideTag), nullptr);
    tap("Node_3/enter_btn"); // hidden: nothing happens
    EXPECT_EQ(battle->heroRevives, 1);
}

TEST_F(ResurrectLayerTest, GivingUpShowsTheLostResult) {
    newProfile();
    enterField(10201);
    openHero();
    tap("Close_btn");
    ASSERT_EQ(battle->results, (std::vector<bool>{false}));
    auto* result = child<GameOverLayer>(GameOverLayer::kTag);
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->getIsWon());
    EXPECT_NE(find("upHeroBtn", result), nullptr);
    // The close code reached the host log.
    bool closeLogged = false;
    for (const auto& call : host->calls())
        closeLogged = closeLogged || call.name == "SendMessageToJavaByLog";
    EXPECT_TRUE(closeLogged);
}

TEST_F(ResurrectLayerTest, PartnerReviveOncePerSlot) {
    newProfile();
    enterField(20101);
    ResurrectLayer* offer = openPartner(21);
    EXPECT_EQ(offer->getPartnerId(), 21);
    EXPECT_FALSE(node("Node_3", offer)->isVisible());
    EXPECT_TRUE(node("Node_4", offer)->isVisible());
    EXPECT_FALSE(node("partnerUsedTip", offer)->isVisible());
    EXPECT_EQ(offer->getChildByTag(ResurrectLayer::kGuideTag), nullptr);
    tap("Node_4/enter_btn");
    EXPECT_EQ(battle->partnersBack, (std::vector<int>{21}));
    EXPECT_FALSE(battle->partnerReviveOpen);
    frames(1);

    OverlayRules::countPartnerRevive();
    battle->partnerReviveOpen = true;
    ResurrectLayer* later = openPartner(22);
    EXPECT_FALSE(node("Node_4", later)->isVisible());
    EXPECT_TRUE(node("partnerUsedTip", later)->isVisible());
    tap("Close_btn");
    EXPECT_EQ(battle->partnersBack.size(), 1u);
    EXPECT_FALSE(battle->partnerReviveOpen);
}

TEST_F(ResurrectLayerTest, RevivedHeroStandsWhereItFellAndIsInvincibleFor2Seconds) {
    actors_test::registerTestArmatures();
    newProfile();
    Player* dead = Player::create(0, "");
    ASSERT_NE(dead, nullptr);
    battle->addChild(dead, 10);
    dead->setPosition(321, 140);
    dead->setHealth(0);
    Player* hero = ResurrectLayer::reviveHero(battle, dead);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getParent(), battle);
    EXPECT_FLOAT_EQ(hero->getPositionX(), 321);
    EXPECT_FLOAT_EQ(hero->getPositionY(), 140);
    EXPECT_EQ(hero->getHealth(), hero->getMaxHealth());
    EXPECT_GT(hero->getHealth(), 0);
    EXPECT_EQ(hero->getSpecialEffectKind(), 1);
    EXPECT_EQ(OverlayRules::heroRevivesUsed(), 1);
    EXPECT_TRUE(hero->getInvincible());
    frames(115);
    EXPECT_TRUE(hero->getInvincible());
    frames(10);
    EXPECT_FALSE(hero->getInvincible());
}

TEST_F(ResurrectLayerTest, RevivedPartnerJoinsAtItsFormationPlace) {
    actors_test::registerTestArmatures();
    auto* profile = newProfile();
    PartnerInfoManager::getInstance()->partnerLvUp(11);
    profile->setPartnerFormation(2, 11);
    Partner* p = ResurrectLayer::revivePartner(battle, engine::Vec2(300, 150), 11, nullptr);
    ASSERT_NE(p, nullptr);
    // Place 2 is the upper right of the grid.
    EXPECT_FLOAT_EQ(p->getPositionX(), 370);
    EXPECT_FLOAT_EQ(p->getPositionY(), 220);
    EXPECT_EQ(p->getHealth(), p->getMaxHealth());
    EXPECT_EQ(OverlayRules::partnerRevivesUsed(), 1);
    // A partner outside the formation is not brought back and keeps nothing of the count.
    EXPECT_EQ(ResurrectLayer::revivePartner(battle, engine::Vec2(300, 150), 42, nullptr), nullptr);
    EXPECT_EQ(OverlayRules::partnerRevivesUsed(), 1);
}
