#include "game/frontend/FreeRewardData.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "game/data/EmbeddedTables.h"
#include "game/data/TableLoader.h"

FreeRewardData* FreeRewardData::getInstance() {
    static FreeRewardData instance;
    return &instance;
}

void FreeRewardData::init() {
    auto text = game::data::embeddedTable("FreeRewards");
    if (text.empty()) {
        engine::log("FreeRewardData: table FreeRewards is not compiled in");
        return;
    }
    initFreeRewardDict(text);
}

void FreeRewardData::initFreeRewardDict(std::string_view text) {
    auto table = game::data::parseTable(text, "FreeRewards");
    if (!table) return;
    for (const auto& row : *table) {
        if (row.empty()) continue;
        _rewards[std::atoi(row[0].c_str())] = Record{{"itemID", row.size() > 1 ? row[1] : std::string()},
                                                     {"desc", row.size() > 2 ? row[2] : std::string()}};
    }
}
