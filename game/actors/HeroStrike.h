#pragma once
// One step of the hero's attack against the monsters: which are in reach, how far each is
// knocked back, whether the hit is critical (10 %), the damage (through the monster's
// beHitWithNumEffect, so its defence applies) and whether it is dazed. The battle scene runs it at
// each attack step of the hero's animations and adds the screen shake and the combo count.

#include <string>
#include <vector>

#include "engine/core/Types.h"

class Monster;
class Player;

class HeroStrike {
public:
    // Knocked-back monsters stay between these x values.
    static constexpr float kMinX = 25.f;
    static constexpr float kMaxX = 770.f;
    static constexpr int kCriticalChance = 10;

    struct Result {
        bool scoring = false;  // at least one monster was hit
        bool critical = false; // at least one hit was critical
        int hits = 0;
    };

    struct Reach {
        float forward = 220.f;
        float up = 80.f;
        float down = 80.f;
        float behind = 40.f;
    };

    // The reach of the step named by the hero's last frame event ("attack6_*" reach further).
    [[nodiscard]] static Reach reachOf(const std::string& step);
    // Whether a monster at `enemy` is in reach of a hero at `hero` facing `facing` (+1 right, -1
    // left); the edges are outside.
    [[nodiscard]] static bool inReach(const Reach& reach, const engine::Vec2& hero, int facing,
                                      const engine::Vec2& enemy);

    // Resolves the step named by hero->getLastFrameEvent() against every living monster.
    // screenAttack: the XP attack, every monster counts as in reach. repel: the hero's "repel".
    static Result resolve(Player* hero, const std::vector<Monster*>& enemies, int hitDamage, int facing,
                          bool screenAttack, int repel);
};
