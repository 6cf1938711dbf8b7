/*
 * Applies one attack step of the hero to a list of monsters. resolve takes the step name from the
 * hero, gets its reach from reachOf, filters the living monsters with inReach, and for each one
 * left works out a landing place, deals the damage, may daze it and then moves it. The result sums
 * up the step for the caller.
 */
#include "game/actors/HeroStrike.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MoveTo.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "game/actors/Monster.h"
#include "game/actors/Player.h"

HeroStrike::Reach HeroStrike::reachOf(const std::string& step) {
    Reach reach;
    if (step == "attack6_1" || step == "attack6_2" || step == "attack6_3") {
        reach.forward = 400.f;
        reach.up = 100.f;
    }
    return reach;
}

bool HeroStrike::inReach(const Reach& reach, const engine::Vec2& hero, int facing,
                         const engine::Vec2& enemy) {
    if (!(hero.y + reach.up > enemy.y && hero.y - reach.down < enemy.y)) return false;
    // With the default reach, a hero at x 300 facing right hits monsters strictly between x 260
    // and 520. Facing left, the span is mirrored to 80 and 340.
    if (facing == 1) return hero.x + reach.forward > enemy.x && hero.x - reach.behind < enemy.x;
    if (facing == -1) return hero.x - reach.forward < enemy.x && hero.x + reach.behind > enemy.x;
    return false;
}

HeroStrike::Result HeroStrike::resolve(Player* hero, const std::vector<Monster*>& enemies, int hitDamage,
                                       int facing, bool screenAttack, int repel) {
    Result result;
    if (!hero) return result;
    engine::RefPtr<Player> heldHero(hero);
    // A hit can lead to a monster's removal, so references are held for the whole loop.
    std::vector<engine::RefPtr<Monster>> held(enemies.begin(), enemies.end());
    const std::string step = hero->getLastFrameEvent();
    const Reach reach = reachOf(step);
    float duration = 0.f;
    for (auto& enemy : held) {
        if (hero->getState() == "dead") break;
        if (enemy->getState() == "dead") continue;
        const engine::Vec2 hp = hero->getPosition();
        const engine::Vec2 ep = enemy->getPosition();
        if (!screenAttack && !inReach(reach, hp, facing, ep)) continue;

        float targetX = ep.x;
        if (step == "attack3_1" || step == "attack3_2") {
            targetX = ep.x;
        } else if (step == "attack4_6" || step == "attack5_1") {
            targetX = float(static_cast<int>(ep.x + float(facing) * 20.f));
            duration = 0.2f;
        } else if (engine::Random::randomInt(1, 100) > repel) {
            targetX = float(static_cast<int>(ep.x + float(facing) * 5.f));
        } else if (std::fabs(hp.x - ep.x) < 220.f) {
            targetX = float(static_cast<int>(hp.x + float(facing) * 220.f));
        }

        const bool critical = engine::Random::randomInt(1, 100) <= kCriticalChance;
        if (critical) result.critical = true;
        enemy->beHitWithNumEffect(hitDamage, critical);
        if (hero->getIsHitWithDaze() || step == "attack6_3" || step == "attack7_5") enemy->toDaze();

        // The landing place comes from the position before the hit, then is limited: a knock from
        // 768 to 773 ends at 770.
        const engine::Vec2 to(std::clamp(targetX, kMinX, kMaxX), ep.y);
        if (duration > 0.f) {
            enemy->runAction(engine::MoveTo::create(duration, to));
        } else {
            enemy->setPosition(to);
        }
        result.scoring = true;
        ++result.hits;
    }
    return result;
}
