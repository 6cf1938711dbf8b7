/*
 * Tests the ball that AvatarSeparate puts into the battle: whom it hits, how often and when it
 * leaves. It checks its box every sixth of a second, ten frames, and goes at the thirtieth check,
 * after about 5 s. The tests place fighters inside or outside the box, step the time and read
 * health, shown damage numbers and whether the ball is still a child of the battle.
 */
#include "game/actors/AvatarSeparate.h"

#include <gtest/gtest.h>

#include "ActorsTestSupport.h"

namespace {

using namespace actors_test;

class AvatarSeparateTest : public ActorsTest {
protected:
    AvatarSeparate* ball(bool partnerSide, bool showMode, const engine::Vec2& at, int direction = 1) {
        auto* b = AvatarSeparate::create();
        // Damage 100, then a reach of 80 up and down and 200 in front and behind. At (300, 150)
        // the box spans x from 100 to 500 and y from 70 to 230.
        b->createAvatar(1, partnerSide, direction, 100, 80, 80, 200, 200, showMode);
        b->setPosition(at);
        battle->addChild(b, 10);
        return b;
    }
    static bool inBattle(engine::Node* parent, AvatarSeparate* b) {
        for (auto* c : parent->getChildren())
            if (c == b) return true;
        return false;
    }
};

TEST_F(AvatarSeparateTest, HitsAStandingFighterOncePerCheckAndLeavesAfterThirtyChecks) {
    Player* h = battle->addHero(testProfile(), {300, 150});
    h->setInvincibleInOne(true);
    Partner* p = battle->addPartner(11, 100000, 10, 0, {350, 150});
    Partner* away = battle->addPartner(12, 100000, 10, 0, {350, 400});
    AvatarSeparate* b = ball(false, false, {300, 150});
    // The hero's hits are counted by the damage numbers shown, not by lost health.
    auto heroHits = [h] { return h->getShownDamageNumbers().size(); };
    seconds(1.f / 6.f + 0.001f);
    EXPECT_EQ(b->getChecks(), 1);
    EXPECT_EQ(heroHits(), 1u);
    EXPECT_EQ(p->getHealth(), 100000 - 100);
    // The push moved them 5 further; they stay in the box and are hit at every check.
    for (int i = 0; i < 28; ++i) {
        // Undoes the push, so each check meets both fighters at the same spots.
        h->setPosition(300, 150);
        p->setPosition(350, 150);
        seconds(1.f / 6.f);
    }
    EXPECT_EQ(b->getChecks(), 29);
    EXPECT_EQ(heroHits(), 29u);
    EXPECT_EQ(p->getHealth(), 100000 - 29 * 100);
    EXPECT_EQ(away->getHealth(), 100000);
    EXPECT_TRUE(inBattle(battle, b));
    // The thirtieth check only removes the ball: the hero still has 29 hits, and the partner has
    // lost 29 x 100 = 2,900.
    seconds(1.f / 6.f);
    EXPECT_FALSE(inBattle(battle, b));
    EXPECT_EQ(heroHits(), 29u);
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(AvatarSeparateTest, InShowModeItHitsNobody) {
    battle->addHero(testProfile(), {300, 150});
    Monster* m = battle->addMonster(1101, monsterRow("1", "01monster"), strengthRow(1000, 1, 0), {320, 150});
    AvatarSeparate* b = ball(true, true, {300, 150});
    // The ball lasts as long as a hitting one: 294 frames are short of the 300, and 12 more pass
    // them.
    seconds(4.9f);
    EXPECT_TRUE(inBattle(battle, b));
    EXPECT_EQ(m->getHealth(), 1000);
    seconds(0.2f);
    EXPECT_FALSE(inBattle(battle, b));
}

TEST_F(AvatarSeparateTest, APartnersBallHitsMonstersWithNumbers) {
    battle->addHero(testProfile(), {100, 400});
    Monster* m =
        battle->addMonster(1101, monsterRow("1", "01monster"), strengthRow(100000, 1, 0), {320, 150});
    Partner* p = battle->addPartner(11, 1000, 10, 0, {330, 150});
    ball(true, false, {300, 150});
    // Twelve frames hold a single check, so the three numbers come from one hit.
    seconds(0.2f);
    EXPECT_LT(m->getHealth(), 100000);
    EXPECT_EQ(m->getShownDamageNumbers().size(), 3u);
    EXPECT_EQ(p->getHealth(), 1000);
}

TEST_F(AvatarSeparateTest, AfterTheHerosDeathItStopsHittingButStays) {
    Player* h = battle->addHero(testProfile(), {300, 150});
    Partner* p = battle->addPartner(11, 100000, 10, 0, {350, 150});
    AvatarSeparate* b = ball(false, false, {300, 150}, -1);
    h->setPosition(250, 150); // behind it, inside the back reach
    seconds(0.2f);
    const int after = p->getHealth();
    EXPECT_LT(after, 100000);
    h->setHealth(1);
    h->beHit(100000);
    ASSERT_EQ(h->getState(), "dead");
    // Six more checks fall within this second and none costs the partner health, yet they still
    // count towards the thirty.
    seconds(1.f);
    EXPECT_EQ(p->getHealth(), after);
    EXPECT_TRUE(inBattle(battle, b));
    seconds(4.f);
    EXPECT_FALSE(inBattle(battle, b));
}

// checkHit needs no scene. Facing left from x 400, the box reaches 200 forward and 40 back, so it
// spans 200 to 440 with both ends excluded.
TEST_F(AvatarSeparateTest, TheBoxFollowsTheDirection) {
    auto* b = AvatarSeparate::create();
    b->createAvatar(1, false, -1, 10, 80, 80, 200, 40, false);
    b->setPosition(400, 150);
    EXPECT_TRUE(b->checkHit({201, 150}));
    EXPECT_FALSE(b->checkHit({200, 150}));
    EXPECT_TRUE(b->checkHit({439, 150}));
    EXPECT_FALSE(b->checkHit({440, 150}));
}

} // namespace
