/*
 * Fills one shared catalogue of login gifts from a table text: init has the loader fetch the text
 * and pass it to initFreeRewardDict, which adds the rows to _rewards.
 */
#include "game/frontend/FreeRewardData.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "game/data/EmbeddedTables.h"
#include "game/data/TableLoader.h"
#include "game/foundation/SharedInstance.h"

FreeRewardData* FreeRewardData::getInstance() {
    return SharedInstance<FreeRewardData>::get(SharedKind::Catalogue, [] { return new FreeRewardData(); });
}

void FreeRewardData::init() {
    game::data::loadCatalogue("FreeRewardData", "FreeRewards",
                              [this](std::string_view text) { initFreeRewardDict(text); });
}

void FreeRewardData::initFreeRewardDict(std::string_view text) {
    // These names become the keys of each Record, so readers must look cells up by the same
    // spelling.
    static const char* const kColumns[] = {"itemID", "desc"};
    game::data::addNamedRows(text, "FreeRewards", kColumns, _rewards);
}
