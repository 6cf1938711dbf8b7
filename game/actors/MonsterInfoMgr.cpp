/*
 * Turns the embedded strength table into a map from level to three texts, taking the level from a
 * row's position. Creating the instance loads nothing, so init or initWithRows must run before a
 * lookup can find a level.
 */
#include "game/actors/MonsterInfoMgr.h"

#include <memory>

#include "engine/core/Log.h"
#include "game/foundation/SharedInstance.h"

MonsterInfoMgr* MonsterInfoMgr::getInstance() {
    return SharedInstance<MonsterInfoMgr>::get(SharedKind::Catalogue, [] { return new MonsterInfoMgr(); });
}

void MonsterInfoMgr::destroyInstance() {
    SharedInstance<MonsterInfoMgr>::destroy();
}

void MonsterInfoMgr::init() {
    auto rows = game::data::loadEmbeddedTable("MonsterStrength");
    if (rows) initWithRows(*rows);
}

void MonsterInfoMgr::initWithRows(const game::data::Table& rows) {
    static const char* const kColumns[] = {"mHP", "mATK", "mDEF"};
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto& cells = rows[r];
        if (cells.size() < 4) engine::log("MonsterInfoMgr: row %zu has %zu cells", r, cells.size());
        StrengthRow row;
        // Cell 0 is skipped: the cells "7", "500", "40" give mHP "500", mATK "40" and an empty
        // mDEF.
        for (size_t c = 0; c < 3; ++c)
            row[kColumns[c]] = c + 1 < cells.size() ? cells[c + 1] : std::string();
        _levels[static_cast<int>(r) + 1] = std::move(row);
    }
}

MonsterInfoMgr::StrengthRow MonsterInfoMgr::getMosterStrengthLvDict(int level) const {
    auto it = _levels.find(level);
    return it == _levels.end() ? StrengthRow() : it->second;
}
