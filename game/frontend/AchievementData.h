#pragma once
// The achievements: eleven groups (11 to 21) of graded goals, claimed level by level. Holds the
// catalogue (id = group × 100 + level), the groups with their levels, the titles, and the progress
// of the loaded slot (group to last claimed level, saved under the slot entry "Achievement"). The
// counters and the rewards go through ProfileLink.

#include <map>
#include <string>
#include <string_view>
#include <vector>

class AchievementData {
public:
    using Record = std::map<std::string, std::string>;

    // Reward kinds of the "type" cell; any other value is the id of the equipment piece given.
    static constexpr int kRewardGold = 0;
    static constexpr int kRewardExp = 1;
    // Source code of the gold and equipment an achievement pays.
    static constexpr int kRewardSource = 6;

    static AchievementData* getInstance();

    // Loads (again) the achievement table, rebuilding the catalogue, the groups and the titles.
    void init();
    // Adds the rows of a table text: id, "name", "content", "condition", "type", "reward", "title".
    void initAchievementDict(std::string_view text);
    // Loads the progress of the loaded slot; nothing stored means every group at 0.
    void initRecord();
    // Rebuilds the groups (each group's levels in ascending order) from the catalogue.
    void sortAchievementData();

    [[nodiscard]] std::map<int, Record> getAchievementData() const { return _achievements; }
    [[nodiscard]] std::map<int, std::vector<int>> getAchievementSortData() const { return _groups; }
    // The levels of a group in ascending order; empty for an unknown group.
    [[nodiscard]] std::vector<int> getAchievementSortDataByID(int group) const;
    // Number of groups.
    [[nodiscard]] int getAchievementSortDataLength() const { return static_cast<int>(_groups.size()); }
    // Copy of one row; empty for an unknown id.
    [[nodiscard]] Record getAchievementInfoFromID(int id) const;

    // The next level to claim: the first level when none is claimed, −1 when the group is complete
    // (or unknown), otherwise the first level above the claimed one.
    [[nodiscard]] int getNextAchievement(int group) const;
    // The last claimed level of a group, 0 when none.
    [[nodiscard]] int getAchievementRecord(int group) const;
    // The group's counter (gold ever gained, kills, boss kills, level, ...).
    [[nodiscard]] int achieveValue(int group) const;
    // True when the counter reaches the "condition" of the next level; false for a complete group.
    [[nodiscard]] bool isMakeAchievement(int group) const;
    // Pays a reward: type 0 gold, type 1 experience, otherwise the equipment piece with id = type.
    void getReward(int type, int reward);
    // Records the claimed level of a group and stores the progress of the slot.
    void saveAchievementRecord(int group, int level);
    // Ids of the rows whose completion grants a hero title, ascending.
    [[nodiscard]] std::vector<int> getTitleArray() const { return _titles; }

private:
    AchievementData() = default;
    std::map<int, Record> _achievements;
    std::map<int, std::vector<int>> _groups;
    std::map<int, int> _record;
    std::vector<int> _titles;
};
