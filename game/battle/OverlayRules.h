#pragma once
// The rules behind the battle's overlays, apart from their widgets: which pause-menu buttons a
// battle offers, the music the pause menu's toggle turns on, the revives a save slot has taken,
// the story lines a level opens with and what closing them leads to.

#include <string>
#include <vector>

#include "game/battle/MapInfoMgr.h"

class OverlayRules {
public:
    // The pause menu's replay and stage-selection buttons.
    struct PauseButtons {
        bool replayBound = true;     // "resetBtn" answers
        bool replayGreyed = false;   // tinted grey
        bool replayTouchable = true; // can be pressed at all
        bool selectBound = true;     // "selectStageBtn" answers
        bool selectGreyed = false;
    };
    // A raid offers neither replay nor stage selection; stage 1-3 (fields 10300 and 10301) cannot
    // be replayed from the pause menu.
    static PauseButtons pauseButtons(int stageId, int raidType);
    // Music the pause menu's music toggle starts (-1 none): 5 for the tutorial and chapters 1 and
    // 2, 3 for chapters 3 and 4, 4 for chapter 5, 8 to 10 for the raids.
    static int pauseMusic(int stageId);

    // Revives taken in the loaded save slot ("playerResurrectTimes", "partnerResurrectTimes").
    static int heroRevivesUsed();
    static int partnerRevivesUsed();
    static void countHeroRevive();
    static void countPartnerRevive();
    // The one free revive of a slot is offered while none has been taken.
    static bool offersHeroRevive() { return heroRevivesUsed() == 0; }
    static bool offersPartnerRevive() { return partnerRevivesUsed() == 0; }

    // What the battle does when the story dialogue closes.
    enum class DialogueClose { INTRO, RESULT, FIGHT };
    // Level 1 opens the fight with its intro, level 0 (after the last level) shows the won
    // result, any other level lets the fight go on.
    static DialogueClose dialogueCloseFor(int level);
    // The field's lines spoken at the start of `level`, in table order.
    static std::vector<MapInfoMgr::StoryLine> dialogueLines(int stageId, int level);
};
