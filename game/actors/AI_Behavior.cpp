/*
 * Drives monsters and partners through a small state machine, one step per AIMove call. Each
 * fighter's tick first drops a lost target, then counts its countdown down, picks a new plan once
 * that has run out, and carries out its current action in the same tick. The action, target and
 * countdown live on the fighter itself, while the nearest distance is kept here once per side.
 * Monsters go before partners, so partners react to what monsters did in the same tick. Steps
 * toward a target or a formation place go through the same clamping and stepping helpers.
 */
#include "game/actors/AI_Behavior.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "game/actors/Monster.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"

// With every entry 1, a draw from this table always yields AI_CHASE, but it still consumes a
// number from the shared random engine.
const int AI_Behavior::AIAction_Lazy[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// Two entries in ten are 0, so a fifth of the plans let a monster flee when its health is low;
// partnerAct does not read the value.
const int AI_Behavior::AIAction_Aggressive[10] = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1};

namespace {

double distanceBetween(const AvatarBase* a, const AvatarBase* b) {
    const engine::Vec2 pa = a->getPosition(), pb = b->getPosition();
    return std::hypot(double(pa.x) - double(pb.x), double(pa.y) - double(pb.y));
}

// Compares addresses without dereferencing f, so it can be asked about a target that is no longer
// in the battle.
template <typename T> bool contains(const std::vector<T*>& list, const AvatarBase* f) {
    return std::find(list.begin(), list.end(), f) != list.end();
}

} // namespace

void AI_Behavior::AIMove(Player* hero, const std::vector<Partner*>& partners,
                         const std::vector<Monster*>& monsters) {
    // Held for the tick: a fighter that leaves mid-tick stays valid until the tick ends. The list
    // is kept from tick to tick (a tick within a tick, which nothing does today, holds its own).
    std::vector<engine::RefPtr<engine::Ref>> nested;
    std::vector<engine::RefPtr<engine::Ref>>& held = _ticking ? nested : _held;
    const bool outer = !_ticking;
    _ticking = true;
    held.clear();
    held.emplace_back(hero);
    for (Partner* p : partners)
        held.emplace_back(p);
    for (Monster* m : monsters)
        held.emplace_back(m);
    for (Monster* m : monsters)
        monsterTick(m, hero, partners, monsters);
    for (Partner* p : partners)
        partnerTick(p, hero, partners, monsters);
    // Releases the fighters now instead of at the next tick, while the vector keeps its capacity
    // for reuse.
    held.clear();
    // Only the outer tick clears the flag. If a nested one did, another nested tick would take
    // _held and release the fighters the outer tick still uses.
    if (outer) _ticking = false;
}

engine::Vec2 AI_Behavior::adjustBoarderPosition(const engine::Vec2& point) {
    return {std::clamp(point.x, 0.f, 800.f), std::clamp(point.y, 60.f, 256.f)};
}

// The axes move independently, so a diagonal step can be longer than step. From (100, 100) to
// (300, 120) with step 50 gives (150, 120): x advances by 50, while y is closer than that and
// takes the goal's exact value, so nothing overshoots.
engine::Vec2 AI_Behavior::stepToward(const engine::Vec2& from, const engine::Vec2& to, float step) {
    auto axis = [step](float a, float b) {
        if (std::fabs(b - a) < step) return b;
        return b > a ? a + step : a - step;
    };
    return {axis(from.x, to.x), axis(from.y, to.y)};
}

void AI_Behavior::doEnemyRunAway(AvatarBase* fighter) {
    if (!fighter) return;
    const int dx = engine::Random::randomInt(-1, 1);
    const int dy = engine::Random::randomInt(-1, 1);
    const engine::Vec2 p = fighter->getPosition();
    engine::Vec2 goal(p.x + 50.f * float(dx), p.y + 50.f * float(dy));
    const engine::Rect visible = engine::Director::getInstance()->getVisibleRect();
    const float h = fighter->getContentSize().height;
    // Each axis is cancelled on its own and only when moving outward, so a fighter at one edge can
    // still slide along it or come back in. With the left edge at 0, a fighter at x 30 drawn to go
    // left would reach -20 and keeps x 30.
    if ((dx == -1 && goal.x < visible.getMinX()) || (dx == 1 && goal.x > visible.getMaxX())) goal.x = p.x;
    if ((dy == -1 && goal.y < visible.getMinY() + h * 0.25f) ||
        (dy == 1 && goal.y > visible.getMaxY() - h * 0.5f)) {
        goal.y = p.y;
    }
    fighter->walkTo(goal);
}

namespace {

// What a fighter in reach strikes with, drawn from these tables: a boss any of its three attacks,
// a partner its attack, its first skill twice as often, its second skill as often, or nothing.
enum class Strike { NONE, ATTACK, SKILL1, SKILL2 };
// The draws in monsterAct and partnerAct use fixed bounds, 0 to 2 and 0 to 5, which must follow
// any change in the length of these tables.
constexpr Strike kBossStrikes[3] = {Strike::ATTACK, Strike::SKILL1, Strike::SKILL2};
constexpr Strike kPartnerStrikes[6] = {Strike::ATTACK, Strike::SKILL1, Strike::SKILL1,
                                       Strike::SKILL2, Strike::SKILL2, Strike::NONE};

void strike(AvatarBase* f, Strike s) {
    switch (s) {
    case Strike::ATTACK:
        f->attack();
        break;
    case Strike::SKILL1:
        f->skill01();
        break;
    case Strike::SKILL2:
        f->skill02();
        break;
    case Strike::NONE:
        break;
    }
}

// The sheep (partner 12) heals instead of using its second skill.
bool isSheep(const AvatarBase* f) {
    return f->getPlayerName() == "12";
}

} // namespace

// Actions other than a chase go on, and the countdown is left alone, so the fighter stands until
// it runs out.
void AI_Behavior::dropTarget(AvatarBase* f) {
    f->setTarget(nullptr);
    if (f->getAIAction() == AI_CHASE) f->setAIAction(AI_STAND);
}

// A countdown of 2 returns false twice, leaving 1 and then 0, and true on the third tick. The
// action therefore still runs once with the countdown at 0, which several cases below test for.
bool AI_Behavior::countdownRanOut(AvatarBase* f) {
    if (f->getAICountdown() < 1) return true;
    f->setAICountdown(f->getAICountdown() - 1);
    return false;
}

// The reset of nearest has to come before any considerTarget call, or distances from another
// fighter's decision would rule out this one's candidates.
void AI_Behavior::startPlan(AvatarBase* f, float& nearest, int action, int longestChase) {
    f->setTarget(nullptr);
    nearest = kNoTarget;
    f->setAIAction(action);
    f->setAIAggressive(AIAction_Aggressive[engine::Random::randomInt(0, 9)]);
    f->setAICountdown(action == AI_CHASE ? engine::Random::randomInt(5, longestChase)
                                         : engine::Random::randomInt(1, 4));
}

// The strict comparison keeps the earlier candidate on a tie and ignores anyone 1200 or more away.
void AI_Behavior::considerTarget(AvatarBase* f, AvatarBase* candidate, float& nearest) {
    const double d = distanceBetween(candidate, f);
    if (d < nearest) {
        f->setTarget(candidate);
        nearest = static_cast<float>(d);
    }
}

// The exact float comparison works because startPlan assigns this same constant. As the distance
// is shared, a chase also ends when the side's latest decision found nobody. The zero countdown
// makes the next tick pick a new plan.
AvatarBase* AI_Behavior::chasedTarget(AvatarBase* f, float nearest) {
    AvatarBase* target = f->getTarget();
    if ((target && target->getState() == "dead") || nearest == kNoTarget || !target) {
        f->setTarget(nullptr);
        f->setAICountdown(0);
        f->setAIAction(AI_STAND);
        return nullptr;
    }
    return target;
}

void AI_Behavior::stepToAttackPlace(AvatarBase* f, AvatarBase* target, float step) {
    const engine::Vec2 goal = adjustBoarderPosition(target->getBestAttackPosition(f->getPosition()));
    f->walkTo(stepToward(f->getPosition(), goal, step));
}

void AI_Behavior::monsterTick(Monster* m, Player* hero, const std::vector<Partner*>& partners,
                              const std::vector<Monster*>& monsters) {
    const std::string state = m->getState();
    // Returning here leaves the countdown frozen. After the daze, AI_DAZED matches no case in
    // monsterAct, so the monster does nothing until the rest of the countdown has passed.
    if (state == "daze") {
        m->setTarget(nullptr);
        m->setAIAction(AI_DAZED);
        return;
    }
    if (!hero || hero->getState() == "dead") {
        m->setTarget(nullptr);
        m->setAIAction(AI_STAND);
        return;
    }
    if (state == "dead") return;

    // A target that died or left the battle is dropped.
    if (AvatarBase* target = m->getTarget()) {
        const bool isPartner = contains(partners, target);
        // The state is read only for a target found among the partners; one that is neither listed
        // nor the hero is dropped without being touched.
        if ((isPartner && target->getState() == "dead") || (!isPartner && target != hero)) dropTarget(m);
    }
    if (countdownRanOut(m)) monsterDecide(m, hero, partners);
    monsterAct(m, hero, partners, monsters);
}

// The hero is measured first, so a partner must be strictly nearer to be chosen: with the hero at
// 300, a partner at 300 is passed over and one at 250 is taken. monsterTick has already ruled out
// a dead hero.
void AI_Behavior::monsterDecide(Monster* m, Player* hero, const std::vector<Partner*>& partners) {
    startPlan(m, _monsterNearest, AIAction_Lazy[engine::Random::randomInt(0, 9)], 7);
    considerTarget(m, hero, _monsterNearest);
    for (Partner* p : partners)
        if (p->getState() != "dead") considerTarget(m, p, _monsterNearest);
}

void AI_Behavior::monsterAct(Monster* m, Player* hero, const std::vector<Partner*>& partners,
                             const std::vector<Monster*>& monsters) {
    switch (m->getAIAction()) {
    case AI_STAND:
        m->onIdle();
        break;
    case AI_CHASE: {
        AvatarBase* target = chasedTarget(m, _monsterNearest);
        if (!target) break;
        const float ratio = m->getMaxHealth() > 0 ? float(m->getHealth()) / float(m->getMaxHealth()) : 0.f;
        // At 20 of 100 health the monster flees, at 21 it does not. A flight takes three steps:
        // one now and one in each of the next two ticks.
        if (m->getAIAggressive() == 0 && ratio <= 0.2f) {
            doEnemyRunAway(m);
            m->setAIAction(AI_FLEE_OR_FOLLOW);
            m->setAICountdown(2);
        } else if (target->isInRange(m)) {
            if (m->getState() == "attacking") break;
            m->setBattleLists(hero, partners, monsters);
            strike(m, m->getAvatarType() == AvatarBase::AVATAR_BOSS
                          ? kBossStrikes[engine::Random::randomInt(0, 2)]
                          : Strike::ATTACK);
            m->setAIAttackCount(m->getAIAttackCount() + 1);
            // The count is not reset here, so from the fifth strike on every strike has a one in
            // five chance of being followed by a flight. Otherwise AI_WAIT passes two ticks
            // without action before a new plan.
            if (m->getAIAttackCount() >= 5 && engine::Random::randomInt(0, 4) == 0) {
                doEnemyRunAway(m);
                m->setAIAction(AI_FLEE_OR_FOLLOW);
            } else {
                m->setAIAction(AI_WAIT);
            }
            m->setAICountdown(2);
        } else {
            stepToAttackPlace(m, target, 50.f);
        }
        break;
    }
    case AI_FLEE_OR_FOLLOW:
        doEnemyRunAway(m);
        if (m->getAICountdown() < 1) {
            m->setAIAction(AI_STAND);
            m->setAICountdown(0);
        }
        break;
    case AI_WAIT_HEAL:
        if (m->getAICountdown() == 0) m->onIdle();
        break;
    default:
        break;
    }
}

void AI_Behavior::partnerTick(Partner* p, Player* hero, const std::vector<Partner*>& partners,
                              const std::vector<Monster*>& monsters) {
    // Unlike a monster, a partner keeps its target and action unchanged when the hero is dead.
    if (p->getState() == "dead" || !hero || hero->getState() == "dead") return;

    // A target that died or is no monster of the battle is dropped.
    if (AvatarBase* target = p->getTarget()) {
        const bool isMonster = contains(monsters, target);
        if ((isMonster && target->getState() == "dead") || !isMonster) dropTarget(p);
    }
    // Deciding and acting must share a tick for healing: the ally chosen as heal target is no
    // monster, so the check above drops it on the next tick, after skill02 has been called.
    if (countdownRanOut(p)) partnerDecide(p, hero, partners, monsters);
    partnerAct(p, hero, partners, monsters);
}

void AI_Behavior::partnerDecide(Partner* p, Player* hero, const std::vector<Partner*>& partners,
                                const std::vector<Monster*>& monsters) {
    // With no monsters the lazy table is not drawn from, and the countdown is the short one of 1
    // to 4 ticks.
    startPlan(p, _partnerNearest,
              monsters.empty() ? AI_RETURN : AIAction_Lazy[engine::Random::randomInt(0, 9)], 8);
    for (Monster* m : monsters)
        if (m->getState() != "dead") considerTarget(p, m, _partnerNearest);
    if (!isSheep(p)) return;
    // The sheep heals: anyone of its side below 40 % draws it.
    auto low = [](const AvatarBase* f) {
        return f->getMaxHealth() > 0 && float(f->getHealth()) / float(f->getMaxHealth()) < 0.4f;
    };
    bool partnerLow = false;
    // Without a break, the last low partner in the list wins, and the sheep may pick itself. A low
    // hero then takes precedence over all of them.
    for (Partner* other : partners) {
        if (low(other)) {
            p->setTarget(other);
            partnerLow = true;
        }
    }
    if (low(hero)) {
        p->setTarget(hero);
        p->setAIAction(AI_HEAL);
    } else if (partnerLow) {
        p->setAIAction(AI_HEAL);
    }
}

void AI_Behavior::partnerAct(Partner* p, Player* hero, const std::vector<Partner*>& partners,
                             const std::vector<Monster*>& monsters) {
    const engine::Vec2 formationPlace = adjustBoarderPosition(hero->getPosition() + p->getFormationOffset());
    const std::string heroState = hero->getState();
    switch (p->getAIAction()) {
    case AI_STAND:
        if (heroState == "walking") {
            p->setAIAction(AI_FLEE_OR_FOLLOW);
            p->setAICountdown(1);
        } else {
            p->onIdle();
        }
        break;
    case AI_CHASE: {
        AvatarBase* target = chasedTarget(p, _partnerNearest);
        if (!target) break;
        if (target->isInRange(p)) {
            if (p->getState() == "attacking") break;
            p->setBattleLists(hero, partners, monsters);
            const Strike s = kPartnerStrikes[engine::Random::randomInt(0, 5)];
            // For the sheep this raises a plain attack to three chances in six, with two for the
            // first skill and one for nothing.
            strike(p, s == Strike::SKILL2 && isSheep(p) ? Strike::ATTACK : s);
            p->setAIAction(AI_WAIT);
            p->setAICountdown(3);
        } else {
            stepToAttackPlace(p, target, 120.f);
        }
        break;
    }
    case AI_FLEE_OR_FOLLOW:
        // Equality can be reached because stepToward returns the place's own coordinates once they
        // are within a step. Until then the countdown is set back to 1 each tick, so following is
        // not interrupted by a new decision.
        if (p->getPosition() == formationPlace) {
            p->setAICountdown(heroState == "walking" ? 1 : 0);
        } else {
            p->walkTo(stepToward(p->getPosition(), formationPlace, 120.f));
            p->setAICountdown(1);
        }
        // A fight overrides following: the zero countdown brings a new plan next tick. With no
        // monsters the loop does not run, so an attacking hero alone changes nothing.
        for (Monster* m : monsters) {
            if (p->isInRange(m) || heroState == "attacking") p->setAICountdown(0);
        }
        break;
    case AI_RETURN: {
        const engine::Vec2 pos = p->getPosition();
        const bool near =
            std::fabs(pos.x - formationPlace.x) <= 40.f && std::fabs(pos.y - formationPlace.y) <= 40.f;
        if ((heroState == "walking" || heroState == "idle") && near) {
            p->onIdle();
        } else if (heroState == "attacking") {
            p->onIdle();
        } else {
            p->walkTo(stepToward(pos, formationPlace, 120.f));
            // Without monsters the countdown of 1 keeps the walk going tick after tick; once some
            // appear, standing with 0 makes the partner decide anew on the next tick.
            if (monsters.empty()) {
                p->setAICountdown(1);
            } else {
                p->setAICountdown(0);
                p->setAIAction(AI_STAND);
            }
        }
        break;
    }
    case AI_WAIT_HEAL:
        // The countdown of 3 set by the heal reaches 0 on the third tick after it; only then does
        // the partner go idle, one tick before its next decision.
        if (p->getAICountdown() == 0) p->onIdle();
        break;
    case AI_HEAL:
        p->skill02();
        p->setAICountdown(3);
        p->setAIAction(AI_WAIT_HEAL);
        break;
    default:
        break;
    }
}
