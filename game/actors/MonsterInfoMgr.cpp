#include "game/actors/MonsterInfoMgr.h"

#include <memory>

#include "engine/core/Log.h"

namespace {
std::unique_ptr<MonsterInfoMgr>& sharedMgr() {
    static std::unique_ptr<MonsterInfoMgr> instance;
    return instance;
}
} // namespace

MonsterInfoMgr* MonsterInfoMgr::getInstance() {
    auto& instance = sharedMgr();
    if (!instance) instance.reset(new MonsterInfoMgr());
    return instance.get();
}

void MonsterInfoMgr::destroyInstance() {
    sharedMgr().reset();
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
        for (size_t c = 0; c < 3; ++c)
            row[kColumns[c]] = c + 1 < cells.size() ? cells[c + 1] : std::string();
        _levels[static_cast<int>(r) + 1] = std::move(row);
    }
}

MonsterInfoMgr::StrengthRow MonsterInfoMgr::getMosterStrengthLvDict(int level) const {
    auto it = _levels.find(level);
    return it == _levels.end() ? StrengthRow() : it->second;
}
