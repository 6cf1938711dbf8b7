/*
 * Holds the battle's calculations as functions that keep no state: attack step names, movement,
 * the gold counter, cooldowns, healing, music and picture names. Callers own the values and pass
 * them in, some by reference, as with the percentage in stepCoolDown(). Apart from the random roll
 * for critical hits, the same input gives the same result.
 */
#include "game/battle/BattleRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Random.h"
#include "game/foundation/StageId.h"

using engine::Vec2;

float BattleRules::clampKnockBackX(float x) {
    return std::clamp(x, 25.f, 770.f);
}

bool BattleRules::rollCritical() {
    // Both ends count, so 1 to 10 out of 100 is a 10 percent chance.
    return engine::Random::randomInt(1, 100) <= 10;
}

bool BattleRules::stepDazes(const std::string& step) {
    return step == "attack6_3" || step == "attack7_5";
}

bool BattleRules::isLastStep(const std::string& step) {
    return step == "attack1_1" || step == "attack2_1" || step == "attack3_2" || step == "attack4_6" ||
           step == "attack5_3" || step == "attack6_3";
}

int BattleRules::moveOf(const std::string& step) {
    auto us = step.find('_');
    // The underscore must come after at least one character of the number, so "attack_1" gives 0.
    // "attack12_3" has it at index 8 and gives 12.
    if (step.rfind("attack", 0) != 0 || us == std::string::npos || us < 7) return 0;
    return std::atoi(step.substr(6, us - 6).c_str());
}

std::string BattleRules::nextStep(const std::string& step) {
    auto us = step.find('_');
    int n = moveOf(step);
    // Names that are not attack steps come back unchanged, which also keeps a missing underscore
    // out of the substr() below. "attack3_1" becomes "attack3_2", whether or not such a step
    // exists.
    if (n == 0) return step;
    int m = std::atoi(step.substr(us + 1).c_str());
    return "attack" + std::to_string(n) + "_" + std::to_string(m + 1);
}

std::string BattleRules::queuedStepForAnimation(const std::string& animation) {
    // The three animations form a ring: the first queues attack 2, the second attack 3 and the
    // third attack 1 again.
    if (animation == "act01") return "attack2_1";
    if (animation == "act02") return "attack3_1";
    if (animation == "act03") return "attack1_1";
    return {};
}

bool BattleRules::isComboAnimation(const std::string& animation) {
    return animation == "act01" || animation == "act02" || animation == "act03";
}

Vec2 BattleRules::heroStep(const Vec2& from, int sx, int sy) {
    // Diagonal steps are shorter per axis so that they are not much faster, and height moves at
    // half rate: from (100, 100) a diagonal step leads to (104, 102), a straight one up to (100,
    // 103).
    float step = (sx != 0 && sy != 0) ? 4.f : 6.f;
    Vec2 to = from;
    // The limit is tested before the move, so the hero can pass it by one step: from x = 800 he
    // still goes to 806 and stops there.
    if (!((from.x < 0.f && sx == -1) || (from.x > 800.f && sx == 1)))
        to.x = from.x + static_cast<float>(sx) * step;
    if (!((from.y < 60.f && sy == -1) || (from.y > 256.f && sy == 1)))
        to.y = from.y + static_cast<float>(sy) * step * 0.5f;
    return to;
}

std::pair<Vec2, Vec2> BattleRules::shakePoints(const Vec2& p, int mode) {
    Vec2 d;
    switch (mode) {
    case 1:
        d = Vec2(3, 4);
        break;
    case 2:
        d = Vec2(0, 4);
        break;
    case 3:
        d = Vec2(3, 0);
        break;
    default:
        break;
    }
    // Two points on opposite sides of p: mode 1 at (100, 50) gives (97, 46) and (103, 54).
    return {p - d, p + d};
}

int BattleRules::stepShownGold(int shown, int target, bool& counting) {
    // By the gap left, so a counter near the int range never steps past it.
    const long long gap = static_cast<long long>(target) - shown;
    // Also covers a target below the shown value, so spent gold appears at once and only gains are
    // counted up.
    if (gap <= 1) {
        counting = false;
        return target;
    }
    // Takes the largest step smaller than the gap. From 0 to 2500 it adds 1000, 1000, then
    // hundreds, so the counter slows as it gets close.
    for (int step : {10000, 1000, 100, 10, 1}) {
        if (step < gap) {
            shown += step;
            break;
        }
    }
    // A remaining gap of 1 is closed at once: from 0 to 11 the step of 10 leaves 1, so 11 is
    // returned and counting is false.
    counting = static_cast<long long>(target) - shown > 1;
    return counting ? shown : target;
}

float BattleRules::coolDownRate(float cdSeconds) {
    if (cdSeconds <= 0.f) return 100.f; // no cooldown: the dial is empty on the next frame
    // Percent per frame at 60 frames a second: 10 seconds are 600 frames, so about 0.167.
    return 100.f / (cdSeconds / 0.016666668f);
}

bool BattleRules::stepCoolDown(float& percent, float rate) {
    // A dial within a rounding error of empty counts as empty, so a 10 s dial is free after
    // exactly 600 frames whatever the float steps add up to.
    if (percent > 1e-3f) {
        percent = std::max(0.f, percent - rate);
        // Still false on the call that empties the dial; the next call returns true.
        return false;
    }
    percent = 0.f;
    return true;
}

bool BattleRules::wantsAutoHeal(int thresholdPercent, int health, int maxHealth, int bottles) {
    if (maxHealth <= 0) return false;
    float p = static_cast<float>(health) / static_cast<float>(maxHealth) * 100.f;
    // The health must be strictly below the threshold: 30 of 100 with a threshold of 30 does not
    // heal, 29 does. A hero at 0 health is not healed.
    return static_cast<float>(thresholdPercent) > p && thresholdPercent > 0 && bottles > 0 && health > 0;
}

int BattleRules::chapterMusic(int stageId, MusicFor use) {
    // The last chapter of each row, the battle's music and the pause menu's toggle. The tutorial
    // plays as the first chapters; ids above chapter 8 have none (-1).
    struct Row {
        int lastChapter, battle, pauseToggle;
    };
    static constexpr Row kRows[] = {{2, 9, 5}, {4, 3, 3}, {5, 4, 4}, {6, 8, 8}, {7, 9, 9}, {8, 10, 10}};
    const StageId id(stageId);
    const int chapter = id.isTutorial() || stageId < 0 ? 1 : id.chapter();
    // The first row whose last chapter is high enough wins, so the rows must stay in ascending
    // order. Chapter 3 passes the row ending at 2 and takes the one ending at 4.
    for (const Row& row : kRows)
        if (chapter <= row.lastChapter) return use == MusicFor::BATTLE ? row.battle : row.pauseToggle;
    return -1;
}

bool BattleRules::offersAid(int stageId) {
    return StageId(stageId).isTutorial() || stageId == 10100 || stageId == 10300 || stageId == 20300 ||
           stageId == 20600;
}

int BattleRules::stageMusic(int stageId) {
    return chapterMusic(stageId, MusicFor::BATTLE);
}

std::string BattleRules::bossPortrait(int id) {
    // Ids without a case below keep this picture.
    const char* pic = "boss01icon";
    switch (id) {
    case 1603:
    case 6603:
        pic = "boss02icon";
        break;
    case 2303:
        pic = "boss03icon";
        break;
    case 2603:
        pic = "boss04icon";
        break;
    case 3303:
    case 7303:
        pic = "boss05icon";
        break;
    case 3603:
    case 7603:
        pic = "boss06icon";
        break;
    case 4303:
        pic = "boss07icon";
        break;
    case 4603:
        pic = "boss08icon";
        break;
    case 5303:
    case 8303:
        pic = "boss09icon";
        break;
    case 5603:
    case 8603:
        pic = "boss10icon";
        break;
    default:
        break;
    }
    return std::string("partnerIcon/") + pic + ".png";
}

std::string BattleRules::goldText(int gold) {
    if (gold <= 1000000) return std::to_string(gold);
    // Whole ten-thousands, with the rest dropped: 1234567 shows as 123万, while exactly 1000000 is
    // still written out.
    return std::to_string(gold / 10000) + "万";
}
