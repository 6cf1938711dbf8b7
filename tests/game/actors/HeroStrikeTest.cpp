/*
 * Checks how one step of the hero's attack is turned into hits on the monsters. The reach tests
 * use plain positions, while the strike tests set the step on the hero with a frame event and then
 * call resolve themselves, with the battle's own handling switched off. They cover knock-back,
 * field limits, defence, criticals, daze and dead monsters. The combo test at the end leaves the
 * battle's handling on and follows a whole attack from key press to damage numbers.
 */
#include "game/actors/HeroStrike.h"

#include <gtest/gtest.h>

#include "ActorsTestSupport.h"

namespace {

using namespace actors_test;

TEST(HeroStrikeReach, StrictEdgesInBothDirections) {
    const HeroStrike::Reach normal = HeroStrike::reachOf("attack1_1");
    const HeroStrike::Reach far = HeroStrike::reachOf("attack6_2");
    const engine::Vec2 hero(300, 150);
    struct Case {
        HeroStrike::Reach reach;
        int facing;
        engine::Vec2 enemy;
        bool in;
    };
    // With the hero at x 300, the normal reach ends before 220 points in front, 40 behind and 80
    // up or down. So 519 is in and 520 is out, and 261 is in behind the hero. Facing left mirrors
    // this: 81 is in, 80 is out. The far reach ends before 400 in front. A facing of 0 reaches
    // nobody, even at a distance that would otherwise count.
    const Case cases[] = {
        {normal, 1, {520, 150}, false}, {normal, 1, {519, 150}, true},   {normal, 1, {250, 150}, false},
        {normal, 1, {261, 150}, true},  {normal, 1, {400, 230}, false},  {normal, 1, {400, 229}, true},
        {normal, 1, {400, 70}, false},  {normal, -1, {81, 150}, true},   {normal, -1, {80, 150}, false},
        {normal, -1, {339, 150}, true}, {normal, -1, {340, 150}, false}, {far, 1, {699, 150}, true},
        {far, 1, {700, 150}, false},    {far, 1, {400, 249}, true},      {normal, 0, {400, 150}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeroStrike::inReach(c.reach, hero, c.facing, c.enemy), c.in)
            << c.enemy.x << "," << c.enemy.y;
}

class HeroStrikeTest : public ActorsTest {
protected:
    void SetUp() override {
        ActorsTest::SetUp();
        // Otherwise the frame event sent by strike() could be resolved by the battle as well, and
        // one step would hit twice.
        battle->resolveStrikes = false;
        hero = battle->addHero(testProfile(), {300, 150});
    }
    // So much health and no defence let the monster survive the strikes, so its position can be
    // checked afterwards.
    Monster* monster(float x, float y = 150) {
        return battle->addMonster(1101, monsterRow("1", "01monster"), strengthRow(1000000, 1, 0), {x, y});
    }
    // The step must be set on the hero first, because resolve is not given its name and takes it
    // from the hero.
    HeroStrike::Result strike(const std::string& step, int repel, int facing = 1, bool screen = false) {
        hero->onFrameEvent(step);
        return HeroStrike::resolve(hero, battle->getEnemys(), 3000, facing, screen, repel);
    }
    Player* hero = nullptr;
};

TEST_F(HeroStrikeTest, KnockBackByRepel) {
    Monster* m = monster(400);
    strike("attack1_1", 0);
    EXPECT_FLOAT_EQ(m->getPositionX(), 405.f); // a 5-point knock
    // Puts the monster back, so the next result does not include the 5 points from before.
    m->setPosition(400, 150);
    strike("attack1_1", 100);
    EXPECT_FLOAT_EQ(m->getPositionX(), 520.f); // thrown to 220 in front of the hero
    m->setPosition(400, 150);
    strike("attack3_1", 100);
    EXPECT_FLOAT_EQ(m->getPositionX(), 400.f); // no knock-back in the third move
    strike("attack4_6", 0);
    EXPECT_FLOAT_EQ(m->getPositionX(), 400.f);
    // The last step of this move pushes over time, so the position was unchanged right after the
    // strike. Waiting 0.25 s covers the whole 0.2 s push.
    seconds(0.25f);
    EXPECT_FLOAT_EQ(m->getPositionX(), 420.f); // 20 over 0.2 s
}

TEST_F(HeroStrikeTest, KnockBackStaysOnTheField) {
    hero->setPosition(600, 150);
    Monster* right = monster(650);
    strike("attack1_1", 100); // thrown to 820
    // The throw would end at 600 + 220 = 820, but the monster is held at the right limit of 770.
    // The left side below works the same way: 200 - 220 = -20 becomes 25.
    EXPECT_FLOAT_EQ(right->getPositionX(), 770.f);
    hero->setPosition(200, 150);
    Monster* left = monster(180);
    right->setPosition(650, 400); // out of reach
    strike("attack1_1", 100, -1); // thrown to -20
    EXPECT_FLOAT_EQ(left->getPositionX(), 25.f);
}

TEST_F(HeroStrikeTest, NothingInReachScoresNothing) {
    // 300 points in front of the hero, well past the normal reach of 220.
    Monster* m = monster(600);
    const auto r = strike("attack1_1", 0);
    EXPECT_FALSE(r.scoring);
    EXPECT_EQ(m->getHealth(), 1000000);
    // The XP attack reaches everyone.
    EXPECT_TRUE(strike("attack7_1", 0, 1, true).scoring);
    EXPECT_LT(m->getHealth(), 1000000);
}

TEST_F(HeroStrikeTest, DefenceCriticalsAndDaze) {
    // Needs enough health for 500 strikes without dying, and 2000000000 still fits in a 32-bit
    // int.
    Monster* m =
        battle->addMonster(1101, monsterRow("1", "01monster"), strengthRow(2000000000, 1, 50), {400, 150});
    int criticals = 0;
    const int trials = 500;
    for (int i = 0; i < trials; ++i) {
        m->setPosition(400, 150);
        const auto r = strike("attack2_1", 0);
        ASSERT_TRUE(r.scoring);
        criticals += r.critical;
        // The shown text carries a minus sign, so the number is negated to get the damage. Only
        // the last number of the strike is examined.
        const int shown = -std::stoi(m->getShownDamageNumbers().back());
        // 3000 through defence 50 is 1500, a third 500: 450 to 550, or x1.5 when critical
        if (r.critical) {
            // The lowest critical is 450 x 1.5 = 675 and the highest normal hit is 550, so the two
            // ranges cannot overlap and a wrong flag would be noticed.
            EXPECT_GE(shown, 675);
        } else {
            EXPECT_LE(shown, 550);
        }
    }
    // Accepts 30 to 70 criticals in 500 strikes. That is about three standard deviations either
    // side of the expected 50.
    EXPECT_NEAR(double(criticals) / trials, 0.10, 0.04);
    EXPECT_NE(m->getState(), "daze");
    strike("attack6_3", 0);
    EXPECT_EQ(m->getState(), "daze");
}

TEST_F(HeroStrikeTest, DeadMonstersAreSkipped) {
    Monster* m = monster(400);
    // One point of health makes the first strike fatal. The second strike at the same place must
    // then find nobody to score on.
    m->setHealth(1);
    strike("attack1_1", 0);
    EXPECT_EQ(m->getState(), "dead");
    EXPECT_FALSE(strike("attack2_1", 0).scoring);
}

} // namespace

namespace {

class HeroComboTest : public actors_test::ActorsTest {};

TEST_F(HeroComboTest, EachStepOfTheComboStrikesTheMonstersInReach) {
    Player* hero = battle->addHero(actors_test::testProfile(), {300, 150});
    // 100 points in front of the hero and so in reach; the other monster stands 400 in front and
    // must stay untouched throughout.
    Monster* near = battle->addMonster(1101, actors_test::monsterRow("1", "01monster"),
                                       actors_test::strengthRow(1000000, 1, 20), {400, 150});
    Monster* far = battle->addMonster(1102, actors_test::monsterRow("1", "01monster"),
                                      actors_test::strengthRow(1000000, 1, 20), {700, 150});
    hero->attack();
    step(16); // "attack1_1"
    EXPECT_EQ(battle->strikes, 1);
    hero->attack(); // while act01 runs: act02
    step(16);       // "attack2_1"
    hero->attack(); // act03
    step(31);       // "attack3_1", "attack3_2", then the end
    // One strike each from the first and second moves and two from the third. All four score,
    // because the near monster stays in reach despite being knocked back.
    EXPECT_EQ(battle->strikes, 4);
    EXPECT_EQ(battle->scoringStrikes, 4);
    // Each strike shows its damage as three numbers, so four strikes leave twelve.
    EXPECT_EQ(near->getShownDamageNumbers().size(), 12u);
    EXPECT_TRUE(far->getShownDamageNumbers().empty());
    EXPECT_LT(near->getHealth(), 1000000);
    EXPECT_EQ(hero->getState(), "idle");
}

} // namespace
