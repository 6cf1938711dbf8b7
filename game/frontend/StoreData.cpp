/*
 * Holds the store's goods as string records and hands out copies of them. init gives the loaded
 * table text to initStoreDict, which cuts a row's list into goods at "|" and a good into fields at
 * ";". The table counts tabs from 1 and the getters from 0, so the row of tab 1 is read back with
 * index 0.
 */
#include "game/frontend/StoreData.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "game/data/EmbeddedTables.h"
#include "game/data/TableLoader.h"
#include "game/foundation/Qeb_Utility.h"
#include "game/foundation/SharedInstance.h"

namespace {

// Values are matched to these names by position, so the order here must stay the order in the
// table text.
const char* const kFields[] = {"itemNum", "itemID", "limited", "price", "coinType", "strID", "img"};

} // namespace

StoreData* StoreData::getInstance() {
    return SharedInstance<StoreData>::get(SharedKind::Catalogue, [] { return new StoreData(); });
}

void StoreData::init() {
    game::data::loadCatalogue("StoreData", "Store", [this](std::string_view text) { initStoreDict(text); });
}

void StoreData::initStoreDict(std::string_view text) {
    auto table = game::data::parseTable(text, "Store");
    if (!table) return;
    for (const auto& row : *table) {
        if (row.empty()) continue;
        const int tab = std::atoi(row[0].c_str());
        // Text that is no number is read by atoi as 0 and is skipped here too.
        if (tab < 1 || tab > kTabCount) {
            engine::logWarning("StoreData: no tab %s; row skipped", row[0].c_str());
            continue;
        }
        std::vector<Record> goods;
        const std::string list = row.size() > 1 ? row[1] : std::string();
        if (!list.empty()) {
            for (const auto& good : Qeb_Utility::splitKeepingEmpty(list, '|')) {
                if (good.empty()) continue;
                auto values = Qeb_Utility::splitKeepingEmpty(good, ';');
                Record record;
                size_t i = 0;
                for (const char* name : kFields) {
                    // A good "1;20;0" gets "itemNum" 1, "itemID" 20, "limited" 0 and four empty
                    // strings. Each record thus has all seven keys, which the at("itemID") of the
                    // search below needs.
                    record[name] = i < values.size() ? values[i] : std::string();
                    ++i;
                }
                goods.push_back(std::move(record));
            }
        }
        // A row without goods also gets here and leaves its tab empty.
        _tabs[static_cast<size_t>(tab - 1)] = std::move(goods);
    }
}

std::vector<StoreData::Record> StoreData::getStoreLabelItemList(int tabIndex) const {
    if (tabIndex < 0 || tabIndex >= kTabCount) return {};
    return _tabs[static_cast<size_t>(tabIndex)];
}

StoreData::Record StoreData::getStoreItemInfo(int tabIndex, int itemIndex) const {
    if (tabIndex < 0 || tabIndex >= kTabCount) return {};
    const auto& goods = _tabs[static_cast<size_t>(tabIndex)];
    if (itemIndex < 0 || itemIndex >= static_cast<int>(goods.size())) return {};
    return goods[static_cast<size_t>(itemIndex)];
}

StoreData::Record StoreData::getStoreItemInfoByItemID(int itemId) const {
    for (const auto& goods : _tabs) {
        for (const auto& good : goods) {
            if (std::atoi(good.at("itemID").c_str()) == itemId) return good;
        }
    }
    return {};
}
