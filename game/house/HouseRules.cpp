/*
 * Answers the house's questions from plain numbers, records and maps, and changes nothing outside
 * its return values. The backpack layout and the title list are built in one pass over their
 * input, while the strengthening functions return the value to store and leave the writing to the
 * caller. Missing data falls to a harmless result: an absent field counts as 0 and an absent
 * achievement group earns no title.
 */
#include "game/house/HouseRules.h"

#include <algorithm>
#include <cstdlib>

namespace HouseRules {

const std::vector<int>& titleIds() {
    static const std::vector<int> ids = {1104, 1404, 1704, 2002, 1105, 1603, 2003, 2004,
                                         1003, 1502, 2005, 1004, 1205, 1902, 2006, 2101};
    return ids;
}

std::string equipPicture(int id) {
    // Dropping the last two digits removes the level: 92201 and 92212 both give "equip/922.png".
    return "equip/" + std::to_string(id / 100) + ".png";
}

int BackpackView::placeOf(int backpackIndex) const {
    auto it = std::find(indexOfPlace.begin(), indexOfPlace.end(), backpackIndex);
    return it == indexOfPlace.end() ? -1 : static_cast<int>(it - indexOfPlace.begin());
}

BackpackView layoutBackpack(const std::vector<int>& backpack, const std::function<bool(int)>& known) {
    BackpackView view;
    for (int i = 0; i < static_cast<int>(backpack.size()); ++i) {
        const int id = backpack[i];
        // An empty entry uses no place, so later pieces move up: {0, A, B} draws A at place 0 with
        // backpack index 1.
        if (id == 0) continue;
        if (!known(id)) {
            view.unknown.push_back(i);
        } else if (static_cast<int>(view.indexOfPlace.size()) >= kBackpackPlaces) {
            view.overflow.push_back(i);
        } else {
            view.indexOfPlace.push_back(i);
        }
    }
    return view;
}

std::string placeName(int place) {
    return "item_" + std::to_string(place);
}

int field(const Record& info, const char* name) {
    auto it = info.find(name);
    return it == info.end() ? 0 : std::atoi(it->second.c_str());
}

StatChange compare(const Record& candidate, const Record& worn) {
    return {field(candidate, "hp") - field(worn, "hp"), field(candidate, "damage") - field(worn, "damage"),
            field(candidate, "defense") - field(worn, "defense")};
}

std::string changeText(int delta) {
    if (delta == 0) return {};
    return delta > 0 ? "+" + std::to_string(delta) : std::to_string(delta);
}

int recordAfterStrengthen(int stored, int oldLevel) {
    // Stored 3 and oldLevel 3 give 4; stored 5 and oldLevel 3 stay 5.
    if (stored >= 0 && oldLevel >= stored) return oldLevel + 1;
    return stored;
}

int recordAfterFreeRaise(int stored, int raisedId) {
    if (stored < 0 || stored > kMaxEquipLevel) return stored;
    const int value = raisedId == kTutorialArmour ? 1 : kMaxEquipLevel;
    return std::max(stored, value);
}

bool isTitleEarned(int titleId, int nextAchievement) {
    const int achieved = achievedLevel(nextAchievement);
    // Title 1104 needs level 4 of group 11, so a next level of 5 earns it and 4 does not. A
    // complete group gives -1, which would fail the comparison and is tested first.
    return achieved == -1 || achieved >= titleId % 100;
}

std::vector<int> earnedTitles(const std::map<int, int>& nextAchievementOfGroup) {
    std::vector<int> out;
    for (int id : titleIds()) {
        auto it = nextAchievementOfGroup.find(id / 100);
        if (it != nextAchievementOfGroup.end() && isTitleEarned(id, it->second)) out.push_back(id);
    }
    return out;
}

} // namespace HouseRules
