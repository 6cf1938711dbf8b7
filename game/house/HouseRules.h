#pragma once
// The hero house's decisions, kept apart from its widgets so they can be checked on their own:
// where each backpack entry is drawn, what wearing an item would change, what strengthening costs
// and what it records, and which titles the achievements have earned.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace HouseRules {

using Record = std::map<std::string, std::string>;

inline constexpr int kBackpackPlaces = 64; // four pages of sixteen
inline constexpr int kPlacesPerPage = 16;
inline constexpr int kPages = 4;
inline constexpr int kEquipPlaces = 4; // 1 weapon, 2 armour, 3 accessory, 4 rune
inline constexpr int kMaxEquipLevel = 12;
inline constexpr int kMaxSkillLevel = 10;
inline constexpr int kStrongSkills = 4;           // skills 1 to 4 are strengthened; 5 and 6 only bought
inline constexpr int kSkillUnlockLevel = 5;       // hero level from which skills 5 and 6 can be bought
inline constexpr int kSpecialArmourFirst = 92200; // the tutorial armour set: 92201 to 92212
inline constexpr int kSpecialArmourLast = 92299;
inline constexpr int kTutorialArmour = 92201;

// Source and reason codes handed to the profile's gold operations.
inline constexpr int kReasonStrongEquip = 3001;
inline constexpr int kReasonStrongSkill = 3002;
inline constexpr int kSourceSale = 5;
inline constexpr int kReasonBuySkill = 90004;

// The sixteen titles in the order of the title panel's entries "title1" to "title16". A title id is
// the achievement group × 100 + the level that earns it.
const std::vector<int>& titleIds();

// Digits of an equipment id T K Q LL.
[[nodiscard]] inline int equipTier(int id) {
    return id / 10000;
}
[[nodiscard]] inline int equipKind(int id) {
    return id / 1000 % 10;
}
[[nodiscard]] inline int equipQuality(int id) {
    return id / 100 % 10;
}
[[nodiscard]] inline int equipLevel(int id) {
    return id % 100;
}
// "equip/" + tier, kind and quality + ".png": the level does not change the picture.
[[nodiscard]] std::string equipPicture(int id);
// Quality 4 pieces glow and are sold only after a confirmation.
[[nodiscard]] inline bool isTopQuality(int id) {
    return id % 1000 >= 400;
}
[[nodiscard]] inline bool isSpecialArmour(int id) {
    return id >= kSpecialArmourFirst && id <= kSpecialArmourLast;
}

// Where the stored backpack is drawn. Entries are drawn in their stored order, one place each;
// an entry the catalogue does not know is left out (and stays stored), and so is every entry once
// the 64 places are filled.
struct BackpackView {
    std::vector<int> indexOfPlace; // place (0 to 63) -> backpack index
    std::vector<int> unknown;      // backpack indexes of entries the catalogue does not know
    std::vector<int> overflow;     // backpack indexes of known entries with no place left
    // The place a backpack index is drawn at, or -1.
    [[nodiscard]] int placeOf(int backpackIndex) const;
};
[[nodiscard]] BackpackView layoutBackpack(const std::vector<int>& backpack,
                                          const std::function<bool(int)>& known);

// The page (0 to 3) of a place, and its name on that page ("item_" + place).
[[nodiscard]] inline int pageOfPlace(int place) {
    return place / kPlacesPerPage;
}
[[nodiscard]] std::string placeName(int place);

// What wearing `candidate` instead of `worn` (an empty record when the place is empty) changes.
struct StatChange {
    int hp = 0;
    int damage = 0;
    int defense = 0;
};
[[nodiscard]] StatChange compare(const Record& candidate, const Record& worn);
// The change text of one statistic: "+12" for gains, "-5" for losses, empty for none.
[[nodiscard]] std::string changeText(int delta);

// An integer field of a catalogue record (0 when absent or empty).
[[nodiscard]] int field(const Record& info, const char* name);

// "upGradeEqiupBigestLV" / "upGradeSkillBigestLV" after one level was gained from oldLevel: the
// stored value becomes oldLevel + 1 when it is 0 or more and oldLevel reaches it; otherwise it
// stays (a negative stored value is never touched).
[[nodiscard]] int recordAfterStrengthen(int stored, int oldLevel);
// The equipment record after the free raise of a special armour to level 12: 1 for the tutorial
// armour 92201, 12 for the others, applied only to a stored value from 0 to 12, and never lower
// than what was stored.
[[nodiscard]] int recordAfterFreeRaise(int stored, int raisedId);

// Skills: the level a skill can be raised from (skills 1 to 4, levels 0 to 9).
[[nodiscard]] inline bool canRaiseSkill(int skill, int level) {
    return skill >= 1 && skill <= kStrongSkills && level >= 0 && level < kMaxSkillLevel;
}

// Titles: the achieved level of a group from its next level to claim (n − 1 for a positive n,
// -1 when the group is complete), and whether that earns the title.
[[nodiscard]] inline int achievedLevel(int nextAchievement) {
    return nextAchievement > 0 ? nextAchievement - 1 : nextAchievement;
}
[[nodiscard]] bool isTitleEarned(int titleId, int nextAchievement);
// Every earned title, from each group's next level to claim.
[[nodiscard]] std::vector<int> earnedTitles(const std::map<int, int>& nextAchievementOfGroup);

} // namespace HouseRules
