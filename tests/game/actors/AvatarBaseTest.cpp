/*
 * Checks the behaviour that heroes, partners and monsters share: the attack box, healing, attacker
 * lists, defence, walking, daze and the stab effect. The box is tested as a plain function, while
 * the other tests put fighters into the battle of ActorsTest and call them directly. None of them
 * starts the AI, so a fighter moves or changes state only through the test's own calls and the
 * frames it steps.
 */
#include "game/actors/AvatarBase.h"

#include <gtest/gtest.h>

#include "ActorsTestSupport.h"
#include "engine/armature/Armature.h"

namespace {

using namespace actors_test;

// With the origin at (100, 100) and direction 1, the box spans x from 60 to 250 and y from 20 to
// 180, both ends excluded: 249.9 hits and 250 does not. Direction -1 mirrors it to x from -50 to
// 140. Directions 0 and 2 hit nothing, not even the origin itself.
TEST(AttackBox, EdgesAreOutsideAndOnlyTwoDirectionsHit) {
    const engine::Vec2 o(100.f, 100.f);
    struct Case {
        engine::Vec2 point;
        int direction;
        bool inside;
    };
    // up 80, down 80, front 150, back 40
    const Case cases[] = {
        {{200.f, 100.f}, 1, true},   {{249.9f, 100.f}, 1, true},  {{250.f, 100.f}, 1, false},
        {{60.f, 100.f}, 1, false},   {{60.1f, 100.f}, 1, true},   {{200.f, 180.f}, 1, false},
        {{200.f, 20.f}, 1, false},   {{200.f, 179.f}, 1, true},   {{0.f, 100.f}, -1, true},
        {{-50.f, 100.f}, -1, false}, {{140.f, 100.f}, -1, false}, {{139.f, 100.f}, -1, true},
        {{200.f, 100.f}, -1, false}, {{100.f, 100.f}, 0, false},  {{100.f, 100.f}, 2, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AvatarBase::isInAttackRange(80, 80, 150, 40, o, c.direction, c.point), c.inside)
            << c.point.x << "," << c.point.y << " d=" << c.direction;
    }
}

class FighterBaseTest : public ActorsTest {};

// The two candidates lie 100 points left and right of the monster, at x 300 and 500, and keep its
// own y of 150 whatever the asker's y is.
TEST_F(FighterBaseTest, BestAttackPositionIsTheNearerSideAndTiesGoRight) {
    Monster* m = battle->addMonster(1101, monsterRow("1", "01monster"), strengthRow(100, 10, 0), {400, 150});
    EXPECT_EQ(m->getBestAttackPosition({100, 150}), engine::Vec2(300, 150));
    EXPECT_EQ(m->getBestAttackPosition({700, 150}), engine::Vec2(500, 150));
    EXPECT_EQ(m->getBestAttackPosition({400, 400}), engine::Vec2(500, 150)); // straight above: a tie
}

TEST_F(FighterBaseTest, HealIsTwentyPercentRoundedDownAndCapped) {
    Monster* m = battle->addMonster(1101, monsterRow("1", "01monster"), strengthRow(100, 10, 0), {400, 150});
    struct Case {
        int health, max, expected;
    };
    // The heal is a fifth of the maximum, not of the current health: 95 + 20 is capped at 100, 50
    // + 19.8 gives 69, and 1 + 1.4 gives 2.
    for (const Case c : {Case{95, 100, 100}, Case{0, 100, 20}, Case{50, 99, 69}, Case{1, 7, 2}}) {
        m->setMaxHealth(c.max);
        m->setHealth(c.health);
        m->useAddHp();
        EXPECT_EQ(m->getHealth(), c.expected) << c.health << "/" << c.max;
        EXPECT_FLOAT_EQ(m->getHpBarPercent(), 100.f * float(c.expected) / float(c.max));
    }
    // One effect is counted for each of the four heals, the capped one included.
    EXPECT_EQ(m->getHealEffectCount(), 4);
    // The heal effects play out and go.
    const size_t children = m->getChildrenCount();
    // Twelve frames outlast the ten of the heal effects, so their nodes have left the monster by
    // then.
    step(12);
    EXPECT_LT(m->getChildrenCount(), children);
}

TEST_F(FighterBaseTest, HealReportsBySide) {
    int player = 0, partner = 0, boss = 0;
    auto* center = engine::NotificationCenter::getInstance();
    center->addObserver(this, "updatePlayerHP", [&](engine::Ref*) { ++player; });
    center->addObserver(this, "updatePartnerHp", [&](engine::Ref*) { ++partner; });
    center->addObserver(this, "updateBossHp", [&](engine::Ref*) { ++boss; });
    battle->addHero(testProfile(), {100, 150})->useAddHp();
    battle->addPartner(11, 1000, 100, 10, {150, 150})->useAddHp();
    battle->addMonster(1603, monsterRow("2", "01bosslion"), strengthRow(100, 10, 0), {400, 150})->useAddHp();
    // A plain monster heals without posting any of the three notifications, so the boss count
    // stays at 1.
    battle->addMonster(1101, monsterRow("1", "01monster"), strengthRow(100, 10, 0), {400, 150})->useAddHp();
    EXPECT_EQ(player, 1);
    EXPECT_EQ(partner, 1);
    EXPECT_EQ(boss, 1);
    // The observers capture the local counters by reference, so they have to go before the test
    // returns.
    center->removeAllObservers(this);
}

TEST_F(FighterBaseTest, AttackersKeepDuplicatesAndLetGoOnExit) {
    Monster* m = battle->addMonster(1101, monsterRow("1", "01monster"), strengthRow(100, 10, 0), {400, 150});
    Partner* p = battle->addPartner(11, 1000, 100, 10, {150, 150});
    // Taken after both fighters are in place, so the references of the layer and the battle are
    // already in it. From here each addAttacker adds one, each matching removeAttacker takes one
    // away, and removing an absent fighter changes nothing.
    const unsigned refs = m->getReferenceCount();
    p->addAttacker(m);
    p->addAttacker(m);
    EXPECT_EQ(m->getReferenceCount(), refs + 2);
    p->removeAttacker(m);
    EXPECT_TRUE(p->isInRange(m));
    p->removeAttacker(m);
    EXPECT_FALSE(p->isInRange(m));
    p->removeAttacker(m); // absent: nothing
    EXPECT_EQ(m->getReferenceCount(), refs);

    // A fighter that leaves the scene takes itself out of the lists of those it touches.
    p->addAttacker(m);
    m->addAttacker(p);
    m->setTarget(p);
    // The battle's own reference keeps the monster alive after this, so its cleared target, state
    // machine and state can still be read.
    m->removeFromParent();
    EXPECT_FALSE(p->isInRange(m));
    EXPECT_EQ(m->getTarget(), nullptr);
    EXPECT_EQ(m->getFSM(), nullptr);
    EXPECT_EQ(m->getState(), "");
}

TEST_F(FighterBaseTest, DefenceOfOneHundredAbsorbsEverythingButStillReels) {
    Monster* m =
        battle->addMonster(1101, monsterRow("1", "01monster"), strengthRow(1000, 10, 100), {400, 150});
    m->beHit(5000);
    EXPECT_EQ(m->getHealth(), 1000);
    EXPECT_EQ(m->getState(), "beingHit");
    // Back to idle, so the second hit does not land on a fighter that is still reeling.
    m->onIdle();
    m->beHitWithNumEffect(5000, true);
    EXPECT_EQ(m->getHealth(), 1000);
}

TEST_F(FighterBaseTest, WalkingTurnsMovesAtTheMoveSpeedAndReaimsAWalkUnderWay) {
    Partner* p = battle->addPartner(11, 1000, 100, 10, {100, 150});
    p->walkTo({300, 150}); // 200 points at 200 per second
    EXPECT_EQ(p->getState(), "walking");
    EXPECT_EQ(p->getPlayerState(), AvatarBase::ANIM_WALK);
    EXPECT_EQ(p->getBody()->getAnimation()->getCurrentMovementID(), "walk");
    seconds(0.5f);
    // Half of the one-second walk is done. The tolerance of 4 covers one frame of movement, about
    // 3.3 points.
    EXPECT_NEAR(p->getPositionX(), 200.f, 4.f);
    // The new walk covers about 200 points, so it needs one second and the 1.5 s below leave room.
    // Facing left means not flipped, with a negative x scale on the body.
    p->walkTo({0, 150}); // re-aimed: turns left
    EXPECT_FALSE(p->getFlipped());
    EXPECT_LT(p->getBody()->getScaleX(), 0.f);
    seconds(1.5f);
    EXPECT_NEAR(p->getPositionX(), 0.f, 1.f);
    p->walkTo({0, 200}); // straight up: no turn
    EXPECT_FALSE(p->getFlipped());
}

TEST_F(FighterBaseTest, DazeAndStab) {
    Monster* m = battle->addMonster(1101, monsterRow("1", "01monster"), strengthRow(1000, 10, 0), {400, 150});
    m->toDaze();
    EXPECT_EQ(m->getState(), "daze");
    EXPECT_TRUE(m->isGiddyVisible());
    m->beStabEffect();
    m->beStabEffect();
    EXPECT_EQ(m->getStabEffectCount(), 2);
    // 63 frames, just past a daze of about one second.
    seconds(1.05f);
    EXPECT_EQ(m->getState(), "idle");
    EXPECT_FALSE(m->isGiddyVisible());
}

// An effect that has played leaves the children but is kept for reuse, so later stabs must bring
// back one of the first two nodes, with its movement, z-order and position set again. The count
// still rises per stab: 2 + 3 = 5.
TEST_F(FighterBaseTest, AStabThatHasPlayedPlaysAgainOnTheNextOne) {
    Monster* m = battle->addMonster(1101, monsterRow("1", "01monster"), strengthRow(1000, 10, 0), {400, 150});
    auto stabs = [m] {
        std::vector<engine::Armature*> out;
        for (engine::Node* c : m->getChildren())
            if (auto* a = dynamic_cast<engine::Armature*>(c);
                a && a->getArmatureName() == "01sheepeffect/Ext_Vain_Stab")
                out.push_back(a);
        return out;
    };
    m->beStabEffect();
    m->beStabEffect(); // the first still plays: a second one of its own
    ASSERT_EQ(stabs().size(), 2u);
    const std::vector<engine::Armature*> first = stabs();
    step(12); // both played (10 frames) and went
    EXPECT_TRUE(stabs().empty());
    for (int i = 0; i < 3; ++i) {
        m->beStabEffect();
        ASSERT_EQ(stabs().size(), 1u);
        engine::Armature* again = stabs()[0];
        EXPECT_TRUE(again == first[0] || again == first[1]);
        EXPECT_EQ(again->getAnimation()->getCurrentMovementID(), "Ext_Vain_Stab");
        EXPECT_EQ(again->getLocalZOrder(), 1000);
        EXPECT_EQ(again->getPosition(), engine::Vec2(70.f, 40.f));
        // Half way through the ten frames the effect must still be there, which shows that it
        // restarted and did not resume at its end; seven more frames take it past the end.
        step(5);
        ASSERT_EQ(stabs().size(), 1u) << "it plays its ten frames again";
        step(7);
        EXPECT_TRUE(stabs().empty());
    }
    EXPECT_EQ(m->getStabEffectCount(), 5);
}

} // namespace
