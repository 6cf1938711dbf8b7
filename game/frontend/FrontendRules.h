#pragma once
// The decisions of the front-end screens, kept apart from their widgets so each can be tested on
// its own: what a save slot shows, the gold text, which tutorial pointer the main menu shows,
// which stage the stage selection offers next, which raids are open and which raid stage comes
// next, and when the first-battle pointer blinks on the combat panel.

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "game/foundation/StageId.h"

class FrontendRules {
public:
    static constexpr int kTutorialStage = StageId::kTutorial;
    static constexpr int kNoStageYet =
        StageId::of(1, 0).value(); // chapter 1, stage 0: what a slot shows before 1-1
    static constexpr int kGoldShownWhole = 1000000;

    // --- Start screen ---
    // A slot whose stage record text is "0" or "1" has never been started.
    [[nodiscard]] static bool isEmptySlot(const std::string& recordText);
    // The highest stage key in a slot's record text: the largest key other than the tutorial
    // when it holds two entries or more, else 10000. A text that does not decode counts as
    // holding nothing.
    [[nodiscard]] static int highestStageOf(const std::string& recordText);
    // What the two slots show (after the start button).
    struct SlotListing {
        bool newGame1 = false, continue1 = false;
        bool newGame2 = false, continue2 = false;
        bool shiftNewGame1 = false; // no saves at all: one new-game button, 40 to the left
    };
    [[nodiscard]] static SlotListing listSlots(const std::string& record1, const std::string& record2);

    // --- Main menu ---
    // Gold up to 1000000 as the number, above it as gold / 10000 followed by "万".
    [[nodiscard]] static std::string goldText(int gold);
    enum class MenuGuide { HeroHouse, Fight, Formation, PartnerHouse, None };
    [[nodiscard]] static MenuGuide menuGuide(int step, int highestWon, int unlockedPartners);
    // Whether the daily award is due with that pointer (none of steps 1 to 3 is shown).
    [[nodiscard]] static bool dailyAwardWithGuide(MenuGuide guide);
    // The daily check: true when now falls on another local calendar day than last (0 = never).
    [[nodiscard]] static bool isNewLocalDay(std::time_t last, std::time_t now);

    // --- Stage selection ---
    struct StagePick {
        int chapter = 1;
        int stage = 1;
        bool opensNext = true; // the picked stage is the one made available beyond the won ones
    };
    // The stage offered first for the highest won stage id (90000 when only the tutorial).
    [[nodiscard]] static StagePick nextStoryStage(int highestWon);
    // "%d0%d00"
    [[nodiscard]] static int stageKey(int chapter, int stage);
    // "equip/" + the first three digits of the preview equipment of chapter and part.
    [[nodiscard]] static int previewEquipId(int chapter, int part);

    // --- Raid selection ---
    struct RaidVisibility {
        bool lock[3] = {true, true, true};
        bool info[3] = {true, true, true}; // the entries-left panels
    };
    [[nodiscard]] static RaidVisibility raidVisibility(int raidProgress);
    // The raid stage shown selected for its record (stage key -> stars) of raid n (1 to 3).
    [[nodiscard]] static int nextRaidStage(int raid, const std::map<int, int>& records);
    // The entries-left list made sound: three values in 0 to 3 (missing or odd values become 3).
    [[nodiscard]] static std::vector<int> soundRaidCounts(const std::vector<int>& counts,
                                                          bool* changed = nullptr);

    // --- Combat panel and stage selection pointer ---
    [[nodiscard]] static bool showsFightPointer(int step, int highestWon);
};
