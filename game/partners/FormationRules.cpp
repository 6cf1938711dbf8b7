/*
 * Works out, without keeping any state, how many partners may stand in the formation and what a
 * touch on a place does to it. Formations are passed in as plain vectors, where 0 marks a free
 * place. The functions work in two directions: checked() builds a cleaned copy of a stored
 * formation, while touchPlace() edits the caller's vector directly. touchPlace() does not look at
 * the capacity, so the caller has to ask canPick() before it lets a partner be picked.
 */
#include "game/partners/FormationRules.h"

#include <algorithm>

int FormationRules::placesForLevel(int level) {
    if (level >= 20) return 3;
    if (level >= 3) return 2;
    return 1;
}

int FormationRules::capacity(int levelPlaces, int boughtPlaces) {
    return std::clamp(levelPlaces + boughtPlaces, 0, kPlaces);
}

FormationRules::NextStep FormationRules::nextStep(int level, int boughtPlaces) {
    if (level >= 20) return {};
    if (level >= 3) return {true, 20, boughtPlaces + 3};
    return {true, 3, boughtPlaces + 2};
}

int FormationRules::filled(const std::vector<int>& places) {
    return static_cast<int>(std::count_if(places.begin(), places.end(), [](int id) { return id != 0; }));
}

int FormationRules::placeOf(const std::vector<int>& places, int id) {
    // 0 means a free place, so searching for it would return the first gap as if a partner stood
    // there.
    if (id == 0) return -1;
    auto it = std::find(places.begin(), places.end(), id);
    return it == places.end() ? -1 : static_cast<int>(it - places.begin());
}

// Earlier places win: both the duplicate test and the capacity count look only at what was already
// kept. With capacity 2 and all ids unlocked, {11, 11, 0, 21, 31} keeps 11 in place 1 and 21 in
// place 4, and drops the second 11 as a duplicate and 31 as over the capacity.
FormationRules::Checked FormationRules::checked(const std::vector<int>& stored,
                                                const std::function<bool(int)>& isUnlocked, int capacity) {
    Checked out;
    out.places.assign(kPlaces, 0);
    int kept = 0;
    for (size_t i = 0; i < stored.size(); ++i) {
        const int id = stored[i];
        if (id == 0) continue;
        const std::string where = "place " + std::to_string(i + 1) + " holds " + std::to_string(id);
        if (i >= static_cast<size_t>(kPlaces)) {
            out.dropped.push_back(where + ": there are only " + std::to_string(kPlaces) + " places");
        } else if (!isUnlocked || !isUnlocked(id)) {
            out.dropped.push_back(where + ": not an unlocked partner");
        } else if (placeOf(out.places, id) >= 0) {
            out.dropped.push_back(where + ": already in place " +
                                  std::to_string(placeOf(out.places, id) + 1));
        } else if (kept >= capacity) {
            out.dropped.push_back(where + ": over the capacity of " + std::to_string(capacity));
        } else {
            // The partner keeps its stored index, so gaps between places survive.
            out.places[i] = id;
            ++kept;
        }
    }
    return out;
}

// For {11, 0, 52}, n = 0 and selected = 52, places 0 and 2 are cleared, 52 goes into place 0 and
// the result is {0, 2}. The caller should store the values as they stand after the return.
std::vector<int> FormationRules::touchPlace(std::vector<int>& places, int n, int selected) {
    std::vector<int> written;
    if (n < 0 || n >= static_cast<int>(places.size())) return written;
    if (places[n] != 0) {
        places[n] = 0;
        written.push_back(n);
    }
    if (selected != 0) {
        for (int i = 0; i < static_cast<int>(places.size()); ++i)
            if (i != n && places[i] == selected) {
                places[i] = 0;
                written.push_back(i);
            }
    }
    places[n] = selected;
    // Place n is already listed when it was occupied, and it must not be reported twice.
    if (std::find(written.begin(), written.end(), n) == written.end()) written.push_back(n);
    return written;
}
