// Fighters that leave the battle in the middle of a frame, and what they let go of.

#include <gtest/gtest.h>

#include "ActorsTestSupport.h"
#include "engine/armature/Armature.h"
#include "game/actors/AvatarSeparate.h"

namespace {

using namespace actors_test;

class LifetimeTest : public ActorsTest {};

// The hero removes itself from the battle inside the "attackDelay" notice that its own attack
// sends, so the code that sent the notice goes on running on a fighter that has already left its
// parent.
TEST_F(LifetimeTest, TheHeroLeavesFromInsideItsOwnFrameEvent) {
    battle->resolveStrikes = false;
    engine::RefPtr<Player> hero(battle->addHero(testProfile(), {200, 150}));
    // The observer captures this plain pointer and not the RefPtr, because a captured RefPtr would
    // be one more reference and would keep the hero alive through the very moment under test.
    Player* raw = hero.get();
    engine::NotificationCenter::getInstance()->addObserver(this, "attackDelay", [raw](engine::Ref*) {
        raw->removeFromParent(); // the last reference but ours and the armature's delivery
    });
    hero->attack();
    hero.reset(); // the battle's own reference stays until it is destroyed; ours goes now
    step(40);
    EXPECT_EQ(battle->getChildByName("player1"), nullptr);
    // The notification centre is shared between tests, so an observer left behind would be called
    // later with a pointer to a hero that is gone.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(LifetimeTest, AMonsterLeavesWhileItsAttackIsResolving) {
    Player* h = battle->addHero(testProfile(), {300, 150});
    Monster* boss = battle->addMonster(1603, monsterRow("2", "01bosslion"), strengthRow(10, 1000, 0),
                                       {400, 150}, partnerRow(11));
    // The partner has 100 health and no defence against a strength row with attack 1000, so the
    // first hit is sure to kill it and set off the removal below.
    Partner* p = battle->addPartner(11, 100, 10, 0, {350, 150});
    boss->setBattleLists(h, {p}, {boss});
    // The partner's death (from the boss's hit) takes the boss out of the battle at once.
    engine::NotificationCenter::getInstance()->addObserver(
        this, "enemyDead", [boss](engine::Ref*) { boss->removeFromParent(); });
    boss->onFrameEvent("attack1_1");
    EXPECT_EQ(p->getState(), "dead");
    // The removal happened inside onFrameEvent, before it returned. The null machine shows that
    // the boss had already given up its state while its attack was still being worked out.
    EXPECT_EQ(boss->getFSM(), nullptr);
    step(200);
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

// Each monster has 1 health, and they stand ten points apart from x = 320 to 360, just ahead of
// the ball at 300, so several can die while the ball is still going through the enemies.
TEST_F(LifetimeTest, MonstersKilledByABallWhileItWalksThem) {
    battle->addHero(testProfile(), {100, 400});
    for (int i = 0; i < 5; ++i)
        battle->addMonster(1101 + i, monsterRow("1", "01monster"), strengthRow(1, 1, 0),
                           {320.f + 10.f * i, 150});
    auto* ball = AvatarSeparate::create();
    ball->createAvatar(1, true, 1, 1000, 80, 80, 200, 40, false);
    ball->setPosition(300, 150);
    battle->addChild(ball);
    seconds(0.2f);
    EXPECT_EQ(battle->getEnemys().size(), 5u); // dead, blinking
    // A dead monster stays in the enemy list for one second. The first check at 0.2 s falls inside
    // that time and this one, at 1.4 s in all, falls after it.
    seconds(1.2f);
    EXPECT_TRUE(battle->getEnemys().empty());
    EXPECT_EQ(battle->deadMonsters.size(), 5u);
    EXPECT_EQ(battle->looted.size(), 5u);
}

TEST_F(LifetimeTest, OnExitLetsGoOfTheMachineAndEveryReference) {
    Player* h = battle->addHero(testProfile(), {300, 150});
    Monster* m = battle->addMonster(1101, monsterRow("1", "01monster"), strengthRow(100, 1, 0), {400, 150});
    Partner* p = battle->addPartner(11, 100, 10, 0, {350, 150});
    // Both counts are taken before any list, target or attacker is set, so finding the same
    // numbers after the exit shows that every reference taken in between was given back.
    const unsigned heroRefs = h->getReferenceCount();
    const unsigned partnerRefs = p->getReferenceCount();
    m->setBattleLists(h, {p}, {m});
    m->setTarget(p);
    m->addAttacker(p);
    p->addAttacker(m);
    FSM* fsm = m->getFSM();
    // The test's own reference keeps the machine alive after the monster drops it. Without it the
    // count below would be read from freed memory.
    fsm->retain();
    const unsigned fsmRefs = fsm->getReferenceCount();
    m->removeFromParent();
    EXPECT_EQ(fsm->getReferenceCount(), fsmRefs - 1);
    fsm->release();
    EXPECT_EQ(m->getFSM(), nullptr);
    EXPECT_EQ(m->getPlayerName(), "");
    EXPECT_TRUE(m->getDeathFlag());
    EXPECT_EQ(h->getReferenceCount(), heroRefs);
    EXPECT_EQ(p->getReferenceCount(), partnerRefs);
    EXPECT_FALSE(p->isInRange(m));
    // A machine-less fighter ignores what it is told.
    m->walkTo({0, 0});
    m->attack();
    m->beHit(10);
    EXPECT_EQ(m->getState(), "");

    // The same check for a partner: its machine must lose exactly one reference, the partner's
    // own.
    FSM* pf = p->getFSM();
    pf->retain();
    const unsigned pfRefs = pf->getReferenceCount();
    p->removeFromParent();
    EXPECT_EQ(pf->getReferenceCount(), pfRefs - 1);
    EXPECT_EQ(p->getFSM(), nullptr);
    EXPECT_EQ(p->getPlayerName(), "");
    pf->release();
}

} // namespace
