/*
 * Checks the fighters on the hero's side: their statistics, their attacks by id, how they take
 * hits and die, and their show mode. The battle tests mostly give a partner its lists with
 * setBattleLists, fire a frame event directly and read the monster's health, state or place. Where
 * timing matters they start the attack itself and step frames up to its end. Show mode turns off
 * lunges, hits and sprints, while heals and the snake's ball still happen. The last test leaves
 * the battle out altogether and sets up and clears its own scene.
 */
#include "game/actors/Partner.h"

#include <gtest/gtest.h>

#include "ActorsTestSupport.h"
#include "engine/armature/Armature.h"
#include "game/actors/AvatarSeparate.h"

namespace {

using namespace actors_test;

class PartnerTest : public ActorsTest {
protected:
    // No defence and a great deal of health, so a monster survives the attacks in these tests and
    // any loss of health comes from the hit itself.
    Monster* monster(const engine::Vec2& at, int hp = 100000) {
        return battle->addMonster(1101, monsterRow("1", "01monster"), strengthRow(hp, 100, 0), at);
    }
    Player* hero(const engine::Vec2& at = {100, 150}) { return battle->addHero(testProfile(), at); }
};

TEST_F(PartnerTest, StatisticsFromItsLevelAndItsRow) {
    // The arguments after the id are health, attack and defence. Unlike a boss, a partner takes
    // them as they are, without any factor.
    Partner* p = battle->addPartner(21, 8000, 300, 17, {100, 150});
    EXPECT_EQ(p->getAvatarType(), AvatarBase::AVATAR_PARTNER);
    EXPECT_EQ(p->getHealth(), 8000);
    EXPECT_EQ(p->getMaxHealth(), 8000);
    EXPECT_EQ(p->getDefenceValue(), 17);
    EXPECT_EQ(p->getSkill01Damage(), 840); // 300 x 2.8
    EXPECT_EQ(p->getSkill02Damage(), 480); // 300 x 1.6
    EXPECT_EQ(p->getPlayerName(), "21");
    EXPECT_EQ(p->getBossIndex(), 2);
    EXPECT_TRUE(p->getFlipped());
    EXPECT_FALSE(p->isHpBarVisible());
    EXPECT_FLOAT_EQ(p->getMoveSpeed(), 200.f);
    // The pangolin's armour adds its "Strength2" to its defence.
    EXPECT_EQ(battle->addPartner(31, 8000, 300, 30, {100, 150})->getDefenceValue(), 50);
}

TEST_F(PartnerTest, InShowModeAttacksNeitherLungeNorHit) {
    Partner* lion = battle->addPartner(11, 1000, 100, 0, {100, 150});
    // The monster stands 100 points in front, where the attack would normally reach it, so its
    // full health is due to show mode and not to distance.
    Monster* m = monster({200, 150});
    lion->setIsShowMode(true);
    lion->onFrameEvent("attack2_1"); // kind 1
    seconds(0.2f);
    EXPECT_EQ(lion->getPositionX(), 100.f);
    EXPECT_EQ(m->getHealth(), 100000);
}

TEST_F(PartnerTest, TheSheepHealsItselfThenTheWholeSide) {
    Player* h = hero();
    Partner* sheep = battle->addPartner(12, 1000, 100, 0, {150, 150});
    Partner* lion = battle->addPartner(11, 1000, 100, 0, {150, 200});
    Partner* dead = battle->addPartner(22, 1000, 100, 0, {150, 250});
    // Killed before the lists are set, so that the heal for the whole side meets a dead member and
    // must leave it at 0.
    dead->beHit(5000);
    h->setHealth(1000);
    sheep->setHealth(100);
    lion->setHealth(100);
    // Without lists the sheep heals only itself, by a fifth of its full health: 100 + 200 = 300.
    // Once it has them, the hero gets a fifth as well, 2000, and goes from 1000 to 3000.
    sheep->onFrameEvent("attack3_1");
    EXPECT_EQ(sheep->getHealth(), 300);
    EXPECT_EQ(lion->getHealth(), 100);
    EXPECT_EQ(h->getHealth(), 1000);

    sheep->setBattleLists(h, {sheep, lion, dead}, {});
    sheep->onFrameEvent("attack3_1");
    EXPECT_EQ(h->getHealth(), 3000);
    EXPECT_EQ(sheep->getHealth(), 500);
    EXPECT_EQ(lion->getHealth(), 300);
    EXPECT_EQ(dead->getHealth(), 0);
}

TEST_F(PartnerTest, PushedMonstersStayBetween25And770) {
    Player* h = hero({400, 400});
    Partner* bear = battle->addPartner(51, 1000, 100, 0, {700, 150}); // attack 2: kind 1, push 100
    // Pushed by 100, this monster would end at 860 and is stopped at 770. The one below, pushed
    // left from 40, would end at -60 and is stopped at 25.
    Monster* m = monster({760, 150});
    bear->setBattleLists(h, {bear}, {m});
    bear->onFrameEvent("attack2_1");
    seconds(0.2f);
    EXPECT_FLOAT_EQ(m->getPositionX(), 770.f);

    Partner* left = battle->addPartner(51, 1000, 100, 0, {100, 150});
    // Partners start out facing right. This one has to be turned, or its attack and its push would
    // go away from the monster at 40.
    left->setFlipped(false);
    Monster* m2 = monster({40, 150});
    left->setBattleLists(h, {left}, {m2});
    left->onFrameEvent("attack2_1");
    seconds(0.2f);
    EXPECT_FLOAT_EQ(m2->getPositionX(), 25.f);
}

TEST_F(PartnerTest, TheTurtleAndTheGirlDazeWithTheirAttackTwo) {
    Player* h = hero({400, 400});
    // Partner 11 is there for comparison: its second attack also hurts, but the monster only reels
    // and is not dazed.
    for (int id : {22, 52, 11}) {
        Partner* p = battle->addPartner(id, 1000, 100, 0, {100, 150});
        Monster* m = monster({200, 150});
        p->setBattleLists(h, {p}, {m});
        p->onFrameEvent("attack2_1");
        EXPECT_EQ(m->getState(), id == 11 ? "beingHit" : "daze") << id;
        EXPECT_LT(m->getHealth(), 100000) << id;
        p->removeFromParent();
        m->removeFromParent();
    }
}

TEST_F(PartnerTest, CriticalChanceIsFortyPercentForTheSixFishTenForOthers) {
    Player* h = hero({400, 400});
    for (auto [id, expected] : {std::pair{32, 0.40}, std::pair{11, 0.10}}) {
        Partner* p = battle->addPartner(id, 1000, 3000, 0, {100, 150});
        // The health has to outlast 600 hits and still fit in an int. Even if each hit were
        // critical and at the top of its spread, 600 x 4950 is less than three million.
        Monster* m =
            battle->addMonster(1101, monsterRow("1", "01monster"), strengthRow(2000000000, 1, 0), {150, 150});
        p->setBattleLists(h, {p}, {m});
        const int trials = 600;
        int criticals = 0;
        for (int i = 0; i < trials; ++i) {
            p->onFrameEvent("attack1_1"); // kind 1, damage 3000: a third is 1000, x1.5 when critical
            const int shown = -std::stoi(m->getShownDamageNumbers().back());
            // The spread of ten percent keeps the two kinds apart: a plain third is at most 1100
            // and a critical one at least 900 x 1.5 = 1350. One number is enough, since a critical
            // hit raises all three.
            if (shown > 1200) ++criticals;
            // The attack moves both fighters, so they are put back 50 points apart. Otherwise they
            // could drift out of reach and the last number read would be an old one.
            m->setPosition(150, 150);
            p->setPosition(100, 150);
            p->stopAllActions();
        }
        // For a chance of 0.40 over 600 trials the usual scatter is about 0.02, so the allowed
        // 0.06 is three times that; for 0.10 the margin is wider still.
        EXPECT_NEAR(double(criticals) / trials, expected, 0.06) << id;
        p->removeFromParent();
        m->removeFromParent();
    }
}

TEST_F(PartnerTest, AHitWhileAttackingLetsTheAttackRunToItsEnd) {
    Partner* p = battle->addPartner(11, 1000, 100, 0, {100, 150});
    p->attack();
    ASSERT_EQ(p->getState(), "attacking");
    p->beHit(100);
    EXPECT_EQ(p->getHealth(), 900);
    EXPECT_EQ(p->getState(), "attacking");
    // Counted from the start of the attack, the partner is still attacking after 20 frames and
    // idle after 31, so the hit neither shortened nor restarted it.
    step(20);
    EXPECT_EQ(p->getState(), "attacking");
    step(11);
    EXPECT_EQ(p->getState(), "idle");
}

TEST_F(PartnerTest, ReelingEndsWithTheHitAnimation) {
    Partner* p = battle->addPartner(11, 1000, 100, 0, {100, 150});
    p->beHit(10);
    EXPECT_EQ(p->getState(), "beingHit");
    EXPECT_EQ(p->getPlayerState(), AvatarBase::ANIM_HIT);
    EXPECT_EQ(p->getShownDamageNumbers().back(), "-10"); // the raw damage
    EXPECT_TRUE(p->getHitEffect()->isVisible());
    // The hit effect and the reeling end separately: after 11 frames the effect is gone while the
    // partner still reels, and two frames later it is idle.
    step(11);
    EXPECT_EQ(p->getState(), "beingHit");
    EXPECT_FALSE(p->getHitEffect()->isVisible()); // "effect_hit" ran its 10 frames
    step(2);
    EXPECT_EQ(p->getState(), "idle");
    EXPECT_EQ(p->getBody()->getAnimation()->getCurrentMovementID(), "stand");
}

TEST_F(PartnerTest, APartnerDiesAtOnceAndLeavesThreeSecondsLater) {
    Partner* p = battle->addPartner(11, 1000, 100, 10, {100, 150});
    p->setHealth(1);
    int updates = 0;
    engine::NotificationCenter::getInstance()->addObserver(this, "updatePartnerHp",
                                                           [&](engine::Ref*) { ++updates; });
    // A hit of 2 is less than the defence of 10 but still takes the last point of health.
    p->beHit(2);
    EXPECT_EQ(p->getState(), "dead");
    EXPECT_EQ(p->getHealth(), 0);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(battle->deadPartners, std::vector<int>{11});
    // The partner leaves the battle's list at once, while its node stays on the screen for three
    // seconds more.
    EXPECT_TRUE(battle->getpartners().empty());
    EXPECT_NE(battle->getChildByName("partner"), nullptr);
    seconds(3.1f);
    EXPECT_EQ(battle->getChildByName("partner"), nullptr);
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(PartnerTest, ThePangolinSprintsThroughMonsters) {
    Player* h = hero({400, 400});
    Partner* p = battle->addPartner(31, 1000, 1000, 0, {100, 150});
    Monster* m = monster({450, 150});
    p->setBattleLists(h, {p}, {m});
    // The sprint starts only at the animation's frame event, as it does for the boss, and is over
    // once 36 frames have passed.
    p->skill01();
    step(11);
    EXPECT_TRUE(p->isSprinting());
    step(10);
    EXPECT_LT(m->getHealth(), 100000);
    EXPECT_LE(m->getPositionX(), 770.f);
    step(15);
    EXPECT_FALSE(p->isSprinting());

    // In show mode no sprint starts.
    Partner* shown = battle->addPartner(31, 1000, 1000, 0, {100, 250});
    shown->setIsShowMode(true);
    shown->onFrameEvent("attack2_1");
    EXPECT_FALSE(shown->isSprinting());
}

TEST_F(PartnerTest, TheSnakeSendsABallOnThePartnersSide) {
    Partner* snake = battle->addPartner(21, 1000, 100, 0, {100, 150});
    // Show mode does not hold the ball back. It is passed on to the ball, which flies right, the
    // way the partner faces.
    snake->setIsShowMode(true);
    snake->onFrameEvent("attack2_1");
    AvatarSeparate* ball = nullptr;
    for (auto* child : battle->getChildren()) {
        if (auto* b = dynamic_cast<AvatarSeparate*>(child)) ball = b;
    }
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->getIsPartnerSide());
    EXPECT_TRUE(ball->getIsShowMode());
    EXPECT_EQ(ball->getDirection(), 1);
}

} // namespace

namespace {

// The partner house and the formation show partners on screens without a battle or physics.
TEST(PartnerShowMode, PlaysEveryAttackOnAPlainScreen) {
    actors_test::registerTestArmatures();
    auto* screen = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(screen);
    std::vector<Partner*> shown;
    for (int id : {11, 12, 21, 22, 31, 32, 41, 42, 51, 52}) {
        Partner* p = Partner::createWithData(id, actors_test::partnerRow(id), 1000, 100, 10);
        p->setIsShowMode(true);
        // The number of partners already shown gives the place: 0 for the first, then 80 and so on
        // up to 720 for the tenth.
        p->setPosition(80.f * float(shown.size()), 200);
        screen->addChild(p);
        shown.push_back(p);
    }
    // This is partner 12, the sheep. Its second skill heals it once, by a fifth of 1000, which
    // gives the 700 expected below.
    shown[1]->setHealth(500);
    for (int round = 0; round < 3; ++round) {
        for (auto* p : shown) {
            if (round == 0) p->attack();
            if (round == 1) p->skill01();
            if (round == 2) p->skill02();
        }
        // Forty frames are enough for each of these animations to finish, so all partners must be
        // idle before the next round starts.
        for (int f = 0; f < 40; ++f)
            engine::Director::getInstance()->mainLoop(actors_test::kFrame);
        for (auto* p : shown)
            EXPECT_EQ(p->getState(), "idle") << p->getPartnerID();
    }
    EXPECT_EQ(shown[1]->getHealth(), 700);    // the sheep's heal, on itself
    EXPECT_EQ(shown[0]->getPositionX(), 0.f); // no lunges in show mode
    // Six more seconds give the snake's ball time to fly off. It must have removed itself from the
    // screen by then, with no battle there to do it.
    for (int f = 0; f < 6 * 60; ++f)
        engine::Director::getInstance()->mainLoop(actors_test::kFrame);
    for (auto* c : screen->getChildren())
        EXPECT_EQ(dynamic_cast<AvatarSeparate*>(c), nullptr);
    engine::Director::getInstance()->reset();
    engine::ArmatureDataManager::getInstance()->clear();
}

} // namespace
