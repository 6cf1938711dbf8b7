#pragma once
// The battle's arithmetic, kept apart from the scene so each rule can be checked on its own (the
// reach, knock-back and damage of one attack step are HeroStrike's): the knock-back limits,
// critical hits, the attack-step chain, the hero's walk inside the field, the screen shake, the gold counter,
// the cooldown dials, automatic healing and the music of a stage. Every random draw comes from
// engine::Random.

#include <string>
#include <utility>

#include "engine/core/Types.h"

class BattleRules {
public:
    // Knock-back never carries an enemy outside x 25 to 770.
    static float clampKnockBackX(float x);
    // One critical roll: 10 %.
    static bool rollCritical();
    // Whether a step dazes the enemy on its own (skill 3's last step, the XP attack's last step).
    static bool stepDazes(const std::string& step);

    // The steps that end a move.
    static bool isLastStep(const std::string& step);
    // The step after "attackN_M": "attackN_(M+1)".
    static std::string nextStep(const std::string& step);
    // The move number N of "attackN_M", 0 when the text has no such shape.
    static int moveOf(const std::string& step);
    // The combo step queued by a press during a combo animation ("act01" -> "attack2_1", ...).
    static std::string queuedStepForAnimation(const std::string& animation);
    static bool isComboAnimation(const std::string& animation);

    // One frame of the hero's walk from `from` with the stick (sx, sy): 6 points a frame, 4 on a
    // diagonal, half of it vertically. Once past x 0..800 or y 60..256 the stick cannot push
    // further outwards (positions are not clamped).
    static engine::Vec2 heroStep(const engine::Vec2& from, int sx, int sy);

    // The two shake points around p for a shake mode (1 both axes, 2 vertical, 3 horizontal).
    static std::pair<engine::Vec2, engine::Vec2> shakePoints(const engine::Vec2& p, int mode);

    // One frame of the gold counter: the shown figure steps towards the profile's by the largest of
    // 10000, 1000, 100, 10, 1 that stays below it; it lands on it (and stops) once one more would
    // reach it. A lower figure is shown at once. Returns the new figure; `counting` tells whether
    // another frame is needed.
    static int stepShownGold(int shown, int target, bool& counting);
    // The gold figure as the player reads it everywhere: up to 1000000 the number, above it the
    // number of ten thousands followed by "万" (so the figure never grows past seven characters).
    static std::string goldText(int gold);

    // Percentage points a cooldown dial loses per frame for a cooldown of cd seconds.
    static float coolDownRate(float cdSeconds);
    // One frame of a dial over a disabled button: the dial loses `rate` points while above 0;
    // at 0 the button comes back (true).
    static bool stepCoolDown(float& percent, float rate);

    // Whether one more bottle is drunk automatically: the threshold is above the health percent,
    // above 0, a bottle is there and the hero lives.
    static bool wantsAutoHeal(int thresholdPercent, int health, int maxHealth, int bottles);

    // The stages whose battle offers the aid button (while the aid skills are not learnt): the
    // tutorial, 1-1, 1-3, 2-3 and 2-6.
    static bool offersAid(int stageId);
    // Background music of a stage (-1 none), also what a boss's death restores.
    static int stageMusic(int stageId);
    // One table from a stage's chapter to its music, for the battle and for the pause menu's
    // music toggle (5 for the tutorial and chapters 1 and 2, else the same as the battle).
    enum class MusicFor { BATTLE, PAUSE_TOGGLE };
    static int chapterMusic(int stageId, MusicFor use);
    // The boss portrait shown in the boss panel.
    static std::string bossPortrait(int monsterId);
};
