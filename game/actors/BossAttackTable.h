#pragma once
// The bosses' three attacks, by boss index (0 lion 11, 1 sheep 12, 2 snake 21, 3 turtle 22,
// 4 pangolin 31, 5 six-fish 32, 6 eagle 41, 7 bear 42, 8 big face 51, 9 girl 52). A partner uses
// its creature's row too.
//
// Kinds: 1 lunge, then hit what is in the box with a 5-point knock; 2 stab everyone, no box;
// 3 heal the side; 4 the snake's lightning ball; 5 lunge, then hit what is in the box and push it;
// 6 the pangolin's sprint (its hits come from the sprint ticks); 0 nothing.

struct BossAttack {
    int kind = 0;
    int up = 80;
    int down = 80;
    int front = 200;
    int back = 40;
    float duration = 0.1f; // seconds of the lunge and the push
    float lunge = 0.f;     // points the attacker moves forward first
    float push = 0.f;      // points the target is pushed
};

class BossAttackTable {
public:
    static constexpr int kBosses = 10;

    // Attack 1, 2 or 3 of a boss index 0 to 9; a kind-0 attack for anything else.
    [[nodiscard]] static BossAttack get(int attack, int bossIndex);
    // The boss index of a creature kind (partner id): 11 -> 0, 12 -> 1, 21 -> 2, ... 52 -> 9.
    [[nodiscard]] static int bossIndexOf(int kind) { return (kind / 10 - 1) * 2 + kind % 10 - 1; }
    // A partner's chance in percent that a kind-1 hit is critical (the six-fish, index 5, has 40).
    [[nodiscard]] static int criticalChance(int bossIndex);
};
