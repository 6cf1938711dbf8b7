#pragma once
// The rules of the battle's pointers: where each pointer of the tutorial stage points and in what
// order, the lessons of the first entries to stages 1-1, 1-3, 1-5 and 2-1 (skills that fly in,
// skills still locked, the auto-heal slider), the two first-heal pointers of a save slot, and the
// pictures a pointer is drawn with at each guide step.

#include <string>

#include "engine/core/Types.h"
#include "game/foundation/StageId.h"

class GuideRules {
public:
    // A pointer: its hint picture "newHandGuide/<picture>.png" and where it stands, the finger,
    // the blinking frame over the target and the frame's scale (0, 0 = unscaled).
    struct Pointer {
        int picture = 0;
        int hintX = 0, hintY = 0;
        int fingerX = 0, fingerY = 0;
        int targetX = 0, targetY = 0;
        float scaleX = 0.f, scaleY = 0.f;
    };

    // The tutorial stage's pointers by guide step 1 (joystick), 2 (attack), 3 (skill 1).
    static Pointer tutorialPointer(int step);
    // The finger layout: "effect/finger2" at steps 1 and 5, else "effect/finger".
    static std::string fingerLayout(int step);
    // The finger is drawn at half size for the heal pointers (steps 4 and 6).
    static float fingerScale(int step);
    // The frame picture by guide step.
    static std::string framePicture(int step);

    // The controls after the pointer of step s has been tapped (doNextNewHandGuide).
    struct Controls {
        bool act = false;         // anything changes at all
        bool joystick = false;    // joystick touchable and shown
        bool attack = false;      // attack button touchable
        bool skills[3] = {};      // skills 1 to 3 touchable
        bool nextPointer = false; // another pointer follows (tutorialPointer(s + 1))
        bool startFight = false;  // the AI tick starts, skill 4 hidden, the aid button shown
    };
    static Controls afterPointer(int step);

    // A stage lesson of a first entry: a is the highest stage won (90000 reads as 0), b the field.
    struct Lesson {
        bool any = false;         // the field teaches something
        bool locked[3] = {};      // skills 1 to 3 dead and dim (opacity 50)
        bool guideActive = false; // the fight waits for the lesson
        std::string newSkill;     // picture of the skill that flies in ("" none)
        int skill = 0;            // the skill it unlocks (1 to 3)
        int skillX = 0, skillY = 0;
        bool sliderPointer = false; // the auto-heal slider pointer (10200)
    };
    static Lesson stageLesson(int maxStageWon, int stageId);
    static Pointer sliderPointer();

    // The hero's first-heal pointer: a story stage, the hero hurt, not shown before in the slot,
    // a bottle owned, no result on screen.
    static bool wantsHeroHealPointer(bool resultShown, int stageId, int health, int maxHealth, int firstBlood,
                                     int bottles);
    static Pointer heroHealPointer();
    // The same for a partner, whose portrait frame stands at (frameX, frameY); position is its
    // 1-based place in the partner list.
    static bool wantsPartnerHealPointer(bool resultShown, int stageId, int health, int maxHealth,
                                        int partnerFirstBlood, int bottles);
    static Pointer partnerHealPointer(int position, float frameX, float frameY);

    // Where a hint bubble of that size, asked for at `at` (its lower left corner), is drawn so that
    // all of it is on the screen: moved in by as much as it would stick out, whatever its text.
    // A bubble larger than the screen keeps its left or lower edge on the screen's.
    static engine::Vec2 hintInside(const engine::Vec2& at, const engine::Size& size,
                                   const engine::Rect& screen);

    // The pointers are drawn below every menu and dialog the battle opens (pause, revive, the aid
    // dialog, the story lines, the result: z-order 10000 and up), so a pointer whose target is
    // covered waits under the dialog until it closes; above the controls (1000).
    static constexpr int kPointerZOrder = 9000;
};
