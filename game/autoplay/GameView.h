#pragma once
// What the autoplayer reads of the game besides the screen: the loaded slot's figures that the
// hub's screens show a player (level, gold, fight point, stars) and the stage table's
// recommended fight point. Read only: this is the one file of the autoplayer that looks into
// the game's own classes, and it only calls their const getters.

#include <map>
#include <vector>

struct ProfileSnapshot {
    bool loaded = false;
    int level = 0;
    int gold = 0;
    int fightPoint = 0;
    std::map<int, int> stars;                // story stage key (and the tutorial) -> best stars
    std::map<int, std::map<int, int>> raids; // raid 1..3 -> stage id -> best stars
    int raidsOpen = 0;                       // raids unlocked (0..3)
    int healingBottles = 0;
    std::vector<int> backpack; // equipment ids in the backpack, 0 for an empty entry
    std::vector<int> equips;   // worn, by kind (weapon, armour, accessory, rune); 0 for none
};

class GameView {
public:
    [[nodiscard]] static ProfileSnapshot read();
    // The first field's "battlepower" of a stage key; 0 when the table has no such stage.
    [[nodiscard]] static int recommendedFightPoint(int stageKey);
    // The tutorial stage's key.
    [[nodiscard]] static int tutorialStage();
    // The key of the stage whose field is being played (0 before any was entered).
    [[nodiscard]] static int currentStageKey();
};
