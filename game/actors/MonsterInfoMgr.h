#pragma once
// Monster strength by level: the hit points ("mHP"), attack ("mATK") and defence percent ("mDEF")
// a monster row's "strength" names. Levels 1 to 100 rise steadily through the story; 101 to 119
// are the raid rows and the last raid's final boss. Read once from the embedded table
// "MonsterStrength" (level, hit points, attack, defence), row n stored under level n.

#include <map>
#include <string>

#include "game/data/TableLoader.h"

class MonsterInfoMgr {
public:
    using StrengthRow = std::map<std::string, std::string>;

    static MonsterInfoMgr* getInstance();
    static void destroyInstance();

    void init();
    // Row n (counted from 1) goes under level n; its first cell is not read. A row with fewer than
    // four cells gets empty texts for the missing ones.
    void initWithRows(const game::data::Table& rows);

    // A copy of the level's row; a level not in the table gives an empty row (every value 0).
    [[nodiscard]] StrengthRow getMosterStrengthLvDict(int level) const;
    [[nodiscard]] size_t size() const { return _levels.size(); }

private:
    MonsterInfoMgr() = default;

    std::map<int, StrengthRow> _levels;
};
