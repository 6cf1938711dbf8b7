#pragma once
// The rules of the partner formation, apart from any screen: nine places, each a partner id or 0,
// of which at most `capacity` may be filled; the capacity grows with the hero's level (1 place at
// levels 1 and 2, 2 from level 3, 3 from level 20) plus the places every profile is given.
//
// A stored formation is only trusted within these rules: checked() keeps, place by place, the
// partners that exist, are unlocked, stand in one place only and fit the capacity, and says why
// it dropped the others. The formation screen shows and the battle fields only what it keeps.
// The stored places themselves are left as they are until the player changes the formation.

#include <functional>
#include <string>
#include <vector>

class FormationRules {
public:
    static constexpr int kPlaces = 9;

    // Places the hero's level gives (1, 2 or 3).
    [[nodiscard]] static int placesForLevel(int level);
    // How many partners may stand in the formation: the places of the level (as the profile keeps
    // them) plus the bought ones; never below 0.
    [[nodiscard]] static int capacity(int levelPlaces, int boughtPlaces);

    // The next capacity step shown under the places: at which level it comes and the capacity
    // then. `shown` is false once the hero is level 20 or more (no further step).
    struct NextStep {
        bool shown = false;
        int level = 0;
        int capacity = 0;
    };
    [[nodiscard]] static NextStep nextStep(int level, int boughtPlaces);

    // Number of non-zero places.
    [[nodiscard]] static int filled(const std::vector<int>& places);
    // Index (0 to 8) of the place that holds id, -1 when none does.
    [[nodiscard]] static int placeOf(const std::vector<int>& places, int id);

    // What may stand in a formation read from the save: always nine places. `isUnlocked` answers
    // for a partner id whether it is a catalogue partner the player has unlocked.
    struct Checked {
        std::vector<int> places;
        std::vector<std::string> dropped; // one line per place left out, saying why
        [[nodiscard]] bool changed() const { return !dropped.empty(); }
    };
    [[nodiscard]] static Checked checked(const std::vector<int>& stored,
                                         const std::function<bool(int)>& isUnlocked, int capacity);

    // Touching place n (0 to 8) with `selected` picked (0 when none): a partner already there
    // leaves it; the picked partner leaves any other place it holds and takes place n. Places
    // outside 0 to 8 change nothing. Returns the places written, in order, so the caller can
    // store each one.
    static std::vector<int> touchPlace(std::vector<int>& places, int n, int selected);
    // Whether a partner may be picked for placing: only while a place is free.
    [[nodiscard]] static bool canPick(const std::vector<int>& places, int capacity) {
        return filled(places) < capacity;
    }
};
