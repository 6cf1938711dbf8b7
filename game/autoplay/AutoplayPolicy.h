#pragma once
// How the autoplayer plays: the thresholds and the lists of buttons it presses. A designer
// changes the game's automatic player here (AutoplayPolicy.cpp holds the values, with a line
// on each); the rest of the autoplayer only carries these choices out.

#include <string>
#include <vector>

struct AutoplayPolicy {
    // --- battle ---
    float engageReachX =
        0; // design units ahead of the hero within which its swing lands: it stops there and strikes
    float engageReachY = 0; // ... and up or down
    float keepAwayX =
        0; // closer than this a monster touches the hero and hits back: the hero backs off first
    float fieldLeftX = 0;  // the hero backs off no further left than this ...
    float fieldRightX = 0; // ... nor further right
    float chaseLeftX = 0;  // the hero walks up to a foe no further left than this ...
    float chaseRightX = 0; // ... nor further right (they come to it there)
    float lineSlack = 0;   // carried this far past that line by its own swings, it steps back
    float crowdRadius = 0; // enemies this near on each side are counted to choose the side to fight
    float waitX =
        0; // with no enemy about, the hero waits here for the next wave (not at the edge they come from)
    int attackEvery = 0;             // frames between presses of the attack button
    int skillEvery = 0;              // frames between two skill presses (a ready dial only)
    std::vector<std::string> skills; // the skill buttons, in the order they are tried
    int skillCrowd = 0;              // a skill is fired at this many enemies in reach (or at a boss)
    std::string sprintSkill;         // the skill that dashes the hero ahead through the foes ...
    float sprintLength = 0;          // ... this far: used only where it lands this far inside the field ...
    float sprintMargin = 0;          // ... (never into a corner), and to get out of one
    std::string xpButton;            // the XP attack's button: fired when ready at a boss or a crowd
    int xpCrowd = 0;                 // ... of this many in reach
    float drinkBelow = 0;            // health bar percentage under which a healing bottle is drunk
    int drinkEvery = 0;              // frames between two drinks
    float stickReach = 0;            // how far the finger drags the joystick from its origin
    bool collectLoot = true;         // walk over what is left on the ground before walking on
    // --- every screen ---
    int tapEvery = 0; // frames between two taps on a menu or an overlay
    // Pressed whenever shown, first match first: dialogues, pointers, the revive offer, a joining
    // partner, the reward cards, the result's way home.
    std::vector<std::string> alwaysTap;
    // Tutorial pointers: a shown widget whose name begins with one of these is pressed.
    std::vector<std::string> pointerPrefixes;
    // The menu's pointer at the fight button (by the start of its name): followed only after the
    // hub's spending, since it stays up between battles.
    std::string battlePointer;
    // A layer of the hub with nothing left to do is closed with the first of these shown.
    std::vector<std::string> closeButtons;
    // --- hub spending ---
    // Worn places (1 weapon, 2 armour, 3 accessory, 4 rune) and skills (11 to 14 for skills 1 to
    // 4) strengthened in the hero house, in this order, one level a tap while the gold lasts.
    std::vector<int> strengthenPlaces;
    // A skill is raised no further than one level per this many hero levels (the gear needs the
    // gold too).
    int heroLevelsPerSkillLevel = 0;
    // Menu buttons opened once after each battle to claim what can be claimed (a task's accept
    // button is on the tap list; an achievement row's button has the prefix below).
    std::vector<std::string> claimScreens;
    // The partner house: each partner (its "ButtonN") selected in turn, unlocked and raised one
    // level a tap while the gold lasts (and the hero's level allows), after each battle.
    bool raisePartners = true;
    std::string achievementClaimPrefix;
    // The hero house: backpack pieces no better than the worn one of their kind are sold, all
    // but this many of each kind (the best ones are kept).
    bool sellWorsePieces = true;
    int sparesKept = 0;
    // The formation: unlocked partners are dragged from the list onto the free places, the
    // highest level first, while the hero's level leaves a place free.
    bool fillFormation = true;
    // The store: these goods (item ids), bought in this order once the gold after paying is
    // still at least goldReserve.
    std::vector<int> assists;
    int goldReserve = 0;
    // From this hero level on (0: never), while one of those assists is not bought yet, the gold
    // is saved for it: the worn gear is not strengthened and the partners are not raised (the
    // skills still are), and it is bought as soon as the gold pays for it (no reserve kept).
    int saveForAssistsFromLevel = 0;
    // Menu buttons of the day's gifts, tapped whenever shown (their panels' buttons are on the
    // tap list).
    std::vector<std::string> giftButtons;
    // Raids: a raid with no entries left today is played again the next day (the game's clock
    // moves on, when it is a set one), at most this many days in a run; 0 ends the run there.
    int raidDays = 0;
    // --- campaign ---
    int attemptsPerStage = 0;  // a stage lost this many times in a row ends the campaign
    int grindAfterLosses = 0;  // lost this many times in a row (again), a stage that can be won ...
    int grindReplays = 0;      // ... is replayed this many times before the next try; 0: never
    int grindStars = 0;        // at a raid wall, a stage won with this many stars is ground on first
    bool playRaids = true;     // enter the raids once they are open, after the story
    long long stuckFrames = 0; // frames on one screen without any change that count as stuck

    // The default policy (the one `make balance` runs).
    [[nodiscard]] static AutoplayPolicy standard();
};
