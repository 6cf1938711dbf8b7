/*
 * Keeps the bosses' attacks in constant tables and hands out rows by value. get picks the table by
 * attack number and the row by boss index, and criticalChance uses the same index, so a boss must
 * have the same place in all of the tables.
 */
#include "game/actors/BossAttackTable.h"

namespace {

// kind, up, down, front, back, duration, lunge, push
constexpr BossAttack kAttack1[BossAttackTable::kBosses] = {
    {1, 80, 80, 200, 40, 0.1f, 5, 5},  {1, 80, 80, 200, 40, 0.1f, 5, 5}, {1, 80, 80, 200, 200, 0.1f, 5, 5},
    {1, 80, 80, 200, 200, 0.1f, 5, 5}, {1, 80, 80, 200, 40, 0.1f, 5, 5}, {1, 80, 80, 200, 40, 0.1f, 5, 5},
    {1, 80, 80, 200, 40, 0.1f, 5, 5},  {1, 80, 80, 200, 40, 0.1f, 5, 5}, {1, 80, 80, 200, 40, 0.1f, 5, 5},
    {1, 80, 80, 200, 40, 0.1f, 5, 5},
};

// For example, get(2, 4) returns kind 6 with a lunge of 300 and a push of 50.
constexpr BossAttack kAttack2[BossAttackTable::kBosses] = {
    {1, 80, 80, 200, 40, 0.1f, 0, 50},   {2, 80, 80, 200, 40, 0.1f, 5, 5},
    {4, 80, 80, 200, 200, 0.1f, 5, 10},  {5, 100, 100, 200, 200, 0.1f, 5, 5},
    {6, 80, 80, 200, 40, 0.1f, 300, 50}, {1, 80, 80, 200, 40, 0.1f, 5, 10},
    {1, 80, 80, 200, 40, 0.1f, 5, 5},    {1, 80, 80, 200, 40, 0.1f, 5, 50},
    {1, 80, 80, 200, 40, 0.1f, 5, 100},  {5, 120, 120, 200, 200, 0.1f, 5, 5},
};

// Rows of kind 0 still carry box and push figures, so callers must look at the kind first.
constexpr BossAttack kAttack3[BossAttackTable::kBosses] = {
    {5, 80, 80, 200, 40, 0.1f, 10, 10}, {3, 80, 80, 200, 40, 0.1f, 5, 5}, {1, 80, 80, 200, 200, 0.f, 0, 0},
    {1, 80, 80, 200, 200, 0.1f, 0, 5},  {0, 80, 80, 200, 40, 0.1f, 5, 5}, {0, 80, 80, 200, 40, 0.1f, 5, 5},
    {5, 80, 80, 200, 40, 0.1f, 5, 100}, {0, 80, 80, 200, 40, 0.1f, 5, 5}, {0, 80, 80, 200, 40, 0.1f, 5, 5},
    {1, 80, 80, 200, 40, 0.1f, 5, 5},
};

constexpr int kCritical[BossAttackTable::kBosses] = {10, 10, 10, 10, 10, 40, 10, 10, 10, 10};

} // namespace

BossAttack BossAttackTable::get(int attack, int bossIndex) {
    // bossIndexOf does no range check: kind 0 gives (0 - 1) * 2 + 0 - 1 = -3, which must be
    // stopped before it indexes a table.
    if (bossIndex < 0 || bossIndex >= kBosses) return BossAttack{};
    switch (attack) {
    case 1:
        return kAttack1[bossIndex];
    case 2:
        return kAttack2[bossIndex];
    case 3:
        return kAttack3[bossIndex];
    default:
        return BossAttack{};
    }
}

int BossAttackTable::criticalChance(int bossIndex) {
    return bossIndex >= 0 && bossIndex < kBosses ? kCritical[bossIndex] : 10;
}
