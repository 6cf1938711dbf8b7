#pragma once
// What the autoplayer reads of the game besides the screen: the loaded slot's figures that the
// hub's screens show a player (level, gold, fight point, stars) and the stage table's
// recommended fight point, the store's catalogue. Read only: this is the one file of the autoplayer that
// looks into the game's own classes, and it only calls their const getters.

#include <map>
#include <vector>

struct ProfileSnapshot {
    bool loaded = false;
    int level = 0;
    int gold = 0;
    int fightPoint = 0;                      // the profile's, partners in the formation included
    int heroFightPoint = 0;                  // the hero's own (level and worn gear)
    std::map<int, int> stars;                // story stage key (and the tutorial) -> best stars
    std::map<int, std::map<int, int>> raids; // raid 1..3 -> stage id -> best stars
    int raidsOpen = 0;                       // raids unlocked (0..3)
    int healingBottles = 0;
    std::vector<int> backpack;    // equipment ids in the backpack, 0 for an empty entry
    std::vector<int> equips;      // worn, by kind (weapon, armour, accessory, rune); 0 for none
    std::vector<int> skillLevels; // skills 1 to 6: -1 locked, else the level (0 to 10)
    std::map<int, int> partners;  // unlocked partner id -> level
    std::vector<int> formation;   // the nine formation places, a partner id or 0
    int formationCapacity = 0;    // how many places may be filled at the hero's level
    std::vector<int> storeBought; // item ids of the once-only goods bought in the store
    std::vector<int> raidEntries; // entries left today of raids 1..3
};

// One good of the store's catalogue, where the store shows it.
struct StoreGood {
    int tab = 0;   // 0..2
    int index = 0; // within the tab: page index / 4, slot index % 4
    int itemId = 0;
    int price = 0;
    bool once = false; // can be bought once a slot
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
    // Gold the partner house asks for the partner's next step: its unlocking when locked, else
    // its next level; 0 when it offers none (the partner is at the hero's level, or unknown).
    [[nodiscard]] static int partnerCost(int id);
    // The store's catalogue, every tab in order.
    [[nodiscard]] static std::vector<StoreGood> storeGoods();
};
