/*
 * Checks what monsters and partners decide to do in battle, one AI round at a time. Most tests
 * place actors at chosen points, call tick() and read back the action, target, countdown and move
 * destination, without letting any engine time pass. An actor whose countdown has run out decides
 * anew, while one with a countdown left carries on, and many tests set it by hand to choose
 * between the two. Random choices are repeated some hundred times and compared with the expected
 * share. The last test runs a real fight with time passing.
 */
#include "game/actors/AI_Behavior.h"

#include <gtest/gtest.h>

#include "ActorsTestSupport.h"
#include "engine/armature/Armature.h"

namespace {

using namespace actors_test;

// Short ways to put actors on the field with harmless default numbers, so that each test states
// just positions and the values it is about.
class AITest : public ActorsTest {
protected:
    Monster* monster(const engine::Vec2& at, int hp = 1000) {
        return battle->addMonster(1101, monsterRow("1", "01monster"), strengthRow(hp, 10, 0), at);
    }
    Monster* boss(const engine::Vec2& at) {
        return battle->addMonster(1603, monsterRow("2", "01bosslion"), strengthRow(1000, 10, 0), at,
                                  partnerRow(11));
    }
    Player* hero(const engine::Vec2& at) { return battle->addHero(testProfile(), at); }
    // Runs one round for the hero, the partners and the monsters together. It only decides and
    // starts moves; positions change when frames run, so destinations can be compared exactly.
    void tick() { battle->AIMove(battle->getPlayer(), battle->getpartners(), battle->getEnemys()); }
    // M carries on with action 1 against the hero without deciding this tick.
    static void keepChasing(Monster* m, Player* h, int aggressive) {
        // The countdown is what holds off a new decision. Action, aggression and target are then
        // set by hand, so the outcome does not hang on what a decision would have picked.
        m->setAICountdown(5);
        m->setAIAction(AI_Behavior::AI_CHASE);
        m->setAIAggressive(aggressive);
        m->setTarget(h);
    }
};

TEST(AIBorder, PointsAreClampedToTheField) {
    // The field runs from 0 to 800 in x and from 60 to 256 in y. Each axis is clamped alone, so
    // (900, -50) becomes (800, 60), and a point inside stays as it is.
    const std::pair<engine::Vec2, engine::Vec2> cases[] = {
        {{-5, 100}, {0, 100}},    {{805, 100}, {800, 100}}, {{400, 10}, {400, 60}},
        {{400, 300}, {400, 256}}, {{400, 200}, {400, 200}}, {{900, -50}, {800, 60}},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(AI_Behavior::adjustBoarderPosition(in), out) << in.x << "," << in.y;
}

TEST(AITables, LazyAlwaysChasesAndEightInTenAreAggressive) {
    int chase = 0, aggressive = 0;
    for (int i = 0; i < 10; ++i) {
        // Adds 1 for each entry that equals the chase action. The tables have ten entries, so the
        // sums read as tenths.
        chase += AI_Behavior::AIAction_Lazy[i] == 1;
        aggressive += AI_Behavior::AIAction_Aggressive[i];
    }
    EXPECT_EQ(chase, 10);
    EXPECT_EQ(aggressive, 8);
}

TEST_F(AITest, AMonsterThatFindsNobodyGoesIdle) {
    // The hero is 1400 away from the monster, beyond the 1200 within which a target is looked for.
    hero({-1000, 150});
    Monster* m = monster({400, 150});
    tick();
    EXPECT_EQ(m->getAIAction(), AI_Behavior::AI_STAND);
    // With no countdown left the monster looks again in the next round, so it notices a hero who
    // comes nearer.
    EXPECT_EQ(m->getAICountdown(), 0);
    EXPECT_EQ(m->getTarget(), nullptr);
    EXPECT_FLOAT_EQ(battle->getMonsterNearestDistance(), AI_Behavior::kNoTarget);
}

// The hero is 500 from a and 1400 from b, so only a finds him. The nearest distance is one value
// for all monsters, and b, deciding last, leaves it at "nobody"; a reads that in the next round,
// when it does not decide itself.
TEST_F(AITest, TheNearestDistanceIsSharedByTheMonsters) {
    Player* h = hero({-1000, 150});
    Monster* a = monster({-500, 150});
    Monster* b = monster({400, 150});
    tick();
    EXPECT_EQ(a->getTarget(), h);
    EXPECT_EQ(a->getAIAction(), AI_Behavior::AI_CHASE);
    EXPECT_EQ(a->getState(), "walking");
    EXPECT_EQ(a->getMoveDestination(), engine::Vec2(-450, 150)); // toward (-900, 150) clamped to (0, 150)
    EXPECT_EQ(b->getAIAction(), AI_Behavior::AI_STAND);
    // b's decision found nobody: a stands down although its target lives.
    tick();
    EXPECT_EQ(a->getAIAction(), AI_Behavior::AI_STAND);
    EXPECT_EQ(a->getTarget(), nullptr);
}

TEST_F(AITest, LowHealthMakesOnlyTheTimidFlee) {
    struct Case {
        int health;
        int aggressive;
        bool flees;
    };
    // Health is out of 1000: at 200 a monster without aggression flees, at 210 it does not, so the
    // limit lies at a fifth with 200 included. An aggressive one fights on at 200.
    for (const Case c : {Case{200, 0, true}, Case{200, 1, false}, Case{210, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.health) + "/" + std::to_string(c.aggressive));
        Player* h = hero({300, 150});
        // It has no countdown, so it decides in this tick and sets the shared nearest distance.
        // Without it m, which does not decide, would find nobody near and stand down.
        Monster* primer = monster({500, 150});
        Monster* m = monster({400, 150});
        // Puts m in touch with the hero, so it can attack where it stands and does not have to
        // walk first.
        h->addAttacker(m);
        keepChasing(m, h, c.aggressive);
        m->setHealth(c.health);
        tick();
        ASSERT_EQ(primer->getTarget(), h);
        if (c.flees) {
            EXPECT_EQ(m->getAIAction(), AI_Behavior::AI_FLEE_OR_FOLLOW);
            EXPECT_EQ(m->getAICountdown(), 2);
            EXPECT_NE(m->getState(), "attacking");
        } else {
            EXPECT_EQ(m->getState(), "attacking");
            EXPECT_EQ(m->getAIAction(), AI_Behavior::AI_WAIT);
            EXPECT_EQ(m->getAIAttackCount(), 1);
            EXPECT_EQ(m->getHero(), h);
        }
        for (auto* f : battle->getEnemys())
            f->removeFromParent();
        // The cases share one battle, so the actors of this one must go before the next adds its
        // own.
        h->removeFromParent();
        battle->enemyAIMove(); // nothing left to move
    }
}

TEST_F(AITest, AfterFiveAttacksAMonsterFleesOneTimeInFive) {
    Player* h = hero({300, 150});
    monster({500, 150}); // decides first and keeps the nearest distance below 1200
    Monster* m = monster({400, 150});
    h->addAttacker(m);
    // The tick adds one attack, so 0 tests the first attack and 4 the fifth, from which on fleeing
    // becomes possible.
    for (int startCount : {0, 4}) {
        int fled = 0;
        const int trials = 400;
        for (int i = 0; i < trials; ++i) {
            // Aggressive and at full health, so the low-health rule cannot be the reason for
            // fleeing.
            keepChasing(m, h, 1);
            m->setAIAttackCount(startCount);
            m->onIdle();
            tick();
            // The attack is counted in every trial, also in those that end in fleeing.
            ASSERT_EQ(m->getAIAttackCount(), startCount + 1);
            if (m->getAIAction() == AI_Behavior::AI_FLEE_OR_FOLLOW) ++fled;
            // Stops the walk and puts the monster back, so that each trial starts from the same
            // place.
            m->stopAllActions();
            m->setPosition(400, 150);
        }
        if (startCount == 0) {
            EXPECT_EQ(fled, 0);
        } else {
            // With 400 trials at one in five the share strays by about 0.02, so 0.06 is three
            // times the usual spread and a chance failure is rare.
            EXPECT_NEAR(double(fled) / trials, 0.2, 0.06);
        }
    }
}

TEST_F(AITest, ABossPicksOneOfItsThreeAttacks) {
    Player* h = hero({300, 150});
    monster({500, 150});
    Monster* b = boss({400, 150});
    h->addAttacker(b);
    std::map<std::string, int> seen;
    for (int i = 0; i < 300; ++i) {
        keepChasing(b, h, 1);
        // Set back each round, or the fifth attack would bring in fleeing and spoil the even
        // thirds.
        b->setAIAttackCount(0);
        b->onIdle();
        tick();
        ++seen[b->getBody()->getAnimation()->getCurrentMovementID()];
    }
    // No movement other than the three attacks may turn up. Of 300 rounds each should get about
    // 100, with a usual spread near 8, so 30 is a wide margin.
    EXPECT_EQ(seen.size(), 3u);
    for (const char* a : {"act01", "act02", "act03"})
        EXPECT_NEAR(seen[a], 100, 30) << a;
}

TEST_F(AITest, ChasingStepsFiftyTowardTheBestPlaceOnTheField) {
    hero({750, 40});
    Monster* m = monster({780, 40});
    tick();
    // The best place is 100 beside the hero on the monster's side. From (780, 40) the clamped
    // point is 20 away on both axes, less than one step, so the monster goes right to it.
    EXPECT_EQ(m->getMoveDestination(), engine::Vec2(800, 60)); // (850, 40) clamped
    Player* far = battle->getPlayer();
    far->setPosition(700, 150);
    m->setPosition(100, 200);
    tick();
    // The step of 50 applies to each axis on its own: x goes from 100 to 150 and y from 200 to
    // 150. A straight step of 50 would not reach both.
    EXPECT_EQ(m->getMoveDestination(), engine::Vec2(150, 150)); // toward (600, 150)
}

TEST_F(AITest, DazedMonstersAndADeadHero) {
    Player* h = hero({300, 150});
    Monster* dazed = monster({400, 150});
    Monster* other = monster({500, 150});
    // Given a target by hand, so the check below shows that the daze takes it away.
    dazed->setTarget(h);
    dazed->toDaze();
    tick();
    EXPECT_EQ(dazed->getAIAction(), AI_Behavior::AI_DAZED);
    EXPECT_EQ(dazed->getTarget(), nullptr);
    EXPECT_EQ(other->getTarget(), h);
    h->setHealth(1);
    // Health 1 and a huge hit make sure the hero dies, whatever defence is taken off.
    h->beHit(100000);
    tick();
    EXPECT_EQ(other->getTarget(), nullptr);
    EXPECT_EQ(other->getAIAction(), AI_Behavior::AI_STAND);
}

TEST_F(AITest, AStaleTargetIsDropped) {
    // The hero is 1400 away and out of reach, so the partner is the one target to be found, and
    // nobody replaces it once it is dead.
    Player* h = hero({-1000, 150});
    Partner* p = battle->addPartner(11, 100, 10, 0, {350, 150});
    Monster* m = monster({400, 150});
    tick();
    EXPECT_EQ(m->getTarget(), p);
    p->beHit(100000);
    ASSERT_EQ(p->getState(), "dead");
    // With a countdown left the monster is not due to decide, so the dead target has to be noticed
    // while it carries on.
    m->setAICountdown(3);
    m->setAIAction(AI_Behavior::AI_CHASE);
    m->setTarget(p);
    tick();
    EXPECT_EQ(m->getTarget(), nullptr);
    EXPECT_EQ(m->getAIAction(), AI_Behavior::AI_STAND);
    (void)h;
}

TEST_F(AITest, FleeingStaysInsideTheVisibleArea) {
    hero({300, 150});
    Monster* m = monster({0, 50});
    // Repeated because the direction may vary from call to call. The monster starts in the lower
    // left corner of the area, where a step to the left or down has no room and must be held at
    // the edge.
    for (int i = 0; i < 100; ++i) {
        m->setPosition(0, 50);
        battle->doEnemyRunAway(m);
        const engine::Vec2 d = m->getMoveDestination();
        EXPECT_GE(d.x, 0.f);
        EXPECT_GE(d.y, 50.f);
        // A step is 50 in x: to the right it gives 50, to the left it is held at 0.
        EXPECT_TRUE(d.x == 0.f || d.x == 50.f);
    }
}

TEST_F(AITest, PartnersWithNoMonstersReturnToTheirPlace) {
    Player* h = hero({400, 150});
    Partner* p = battle->addPartner(11, 1000, 10, 0, {100, 100});
    p->setFormationOffset({-70, 70});
    tick();
    EXPECT_EQ(p->getAIAction(), AI_Behavior::AI_RETURN);
    // The place is the hero's position plus the offset, (400 - 70, 150 + 70). The step of 120
    // counts for each axis: x goes from 100 to 220, and y, exactly 120 away, arrives.
    EXPECT_EQ(p->getMoveDestination(), engine::Vec2(220, 220)); // 120 toward (330, 220)
    EXPECT_EQ(p->getAICountdown(), 1);
    p->stopAllActions();
    // It is 30 short on both axes, near enough to count as in place. Without such a margin
    // partners would keep making tiny corrections.
    p->setPosition(300, 190); // within 40 of the place on both axes
    tick();
    EXPECT_EQ(p->getState(), "idle");
    (void)h;
}

TEST_F(AITest, PartnersFollowAWalkingHero) {
    Player* h = hero({400, 150});
    Partner* p = battle->addPartner(11, 1000, 10, 0, {100, 150});
    Monster* far = monster({-2000, 150});
    p->setFormationOffset({-70, 0});
    tick(); // decides: nobody within 1200 -> stands down
    EXPECT_EQ(p->getAIAction(), AI_Behavior::AI_STAND);
    h->walkTo({500, 150});
    // The countdown keeps the partner from deciding, so the hero's walking alone switches it to
    // following. The first tick changes the action and the second one starts the move.
    p->setAICountdown(2);
    tick();
    EXPECT_EQ(p->getAIAction(), AI_Behavior::AI_FLEE_OR_FOLLOW);
    tick();
    // The place is (330, 150), and one step of 120 from x 100 gives 220.
    EXPECT_EQ(p->getMoveDestination(), engine::Vec2(220, 150)); // toward hero + offset
    (void)far;
}

TEST_F(AITest, PartnersAttackWhatTheyTouch) {
    Player* h = hero({100, 400});
    Partner* p = battle->addPartner(42, 1000, 10, 0, {300, 150});
    Monster* m = monster({400, 150});
    // Marks the partner as touching the monster, so it attacks at once, without a walk.
    m->addAttacker(p);
    // Tallies 240 rounds by movement. A sixth is 40 rounds: act01 gets the plain attack and one
    // skill, 40 + 80 = 120, act02 gets the other skill, 80, and the remaining 40 start no attack.
    std::map<std::string, int> seen;
    for (int i = 0; i < 240; ++i) {
        p->setAICountdown(0);
        p->onIdle();
        tick();
        EXPECT_EQ(p->getTarget(), m);
        EXPECT_EQ(p->getAIAction(), AI_Behavior::AI_WAIT);
        EXPECT_EQ(p->getAICountdown(), 3);
        ++seen[p->getState() == "attacking" ? p->getBody()->getAnimation()->getCurrentMovementID() : "none"];
    }
    // attack 1 in 6, skill 1 2 in 6, skill 2 2 in 6 (the bear has no attack 3: it plays "act01")
    EXPECT_NEAR(seen["act01"], 120, 25);
    EXPECT_NEAR(seen["act02"], 80, 25);
    EXPECT_NEAR(seen["none"], 40, 20);
    // The four counts must make up all rounds, so no other movement was played.
    EXPECT_NEAR(seen["act01"] + seen["act02"] + seen["act03"] + seen["none"], 240, 0);
    EXPECT_EQ(p->getHero(), h);
}

TEST_F(AITest, TheSheepHealsWhenTheSideIsLow) {
    Player* h = hero({100, 150});
    Partner* sheep = battle->addPartner(12, 1000, 10, 0, {150, 150});
    // A monster within reach, so the sheep could fight and healing has to win over attacking.
    monster({600, 150});
    // Low enough to make the side count as hurt; with it the sheep turns to the hero as its
    // target.
    h->setHealth(3000);
    tick();
    EXPECT_EQ(sheep->getTarget(), h);
    EXPECT_EQ(sheep->getAIAction(), AI_Behavior::AI_WAIT_HEAL);
    EXPECT_EQ(sheep->getAICountdown(), 3);
    EXPECT_EQ(sheep->getState(), "attacking");
    EXPECT_EQ(sheep->getBody()->getAnimation()->getCurrentMovementID(), "act03");
}

TEST_F(AITest, DeadPartnersAndADeadHeroLeavePartnersAlone) {
    Player* h = hero({100, 150});
    Partner* p = battle->addPartner(11, 1000, 10, 0, {150, 150});
    p->setAICountdown(4);
    h->setHealth(1);
    h->beHit(100000);
    tick();
    // An untouched countdown shows that partners are passed over altogether once the hero is dead,
    // not just given nothing to do.
    EXPECT_EQ(p->getAICountdown(), 4);
}

} // namespace

namespace {

// A monster chases to 100 points beside the hero, where their boxes (100 wide each) meet edge to
// edge: that counts as touching, so the monster attacks from there.
class AITouchTest : public actors_test::ActorsTest {};

TEST_F(AITouchTest, AMonsterAtItsBestPlaceTouchesTheHeroAndAttacks) {
    Player* h = battle->addHero(actors_test::testProfile(), {300, 150});
    Monster* m = battle->addMonster(1101, actors_test::monsterRow("1", "01monster"),
                                    actors_test::strengthRow(1000, 10, 0), {420, 150});
    battle->startFight();
    // Runs until the first attack, with 600 steps as a limit so that a monster that never attacks
    // fails the test and does not hang it.
    for (int f = 0; f < 600 && m->getAIAttackCount() == 0; ++f)
        step();
    EXPECT_EQ(m->getAIAttackCount(), 1);
    // It started at 420 and stopped at the best place, 300 + 100, without pushing into the hero.
    EXPECT_EQ(m->getPosition(), engine::Vec2(400, 150));
    EXPECT_TRUE(h->isInRange(m));
    EXPECT_TRUE(m->getIsCanAttack());
    // The hit lands some time after the attack begins, so the hero's health is read a second
    // later.
    seconds(1.f);
    EXPECT_LT(h->getHealth(), h->getMaxHealth());
}

} // namespace
