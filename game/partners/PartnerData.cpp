#include "game/partners/PartnerData.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "game/data/EmbeddedTables.h"
#include "game/data/TableLoader.h"

namespace {

const char* const kColumns[] = {"PartnerPic", "PartnerDB",   "Intro",   "Price",     "HPM",     "ATKM",
                                "DEFM",       "Skill1_icon", "Skill1",  "Strength1", "SIntro1", "Skill2_icon",
                                "Skill2",     "Strength2",   "SIntro2", "CoinType"};

} // namespace

PartnerData* PartnerData::getInstance() {
    static PartnerData instance;
    return &instance;
}

void PartnerData::init() {
    auto text = game::data::embeddedTable("Partners");
    if (text.empty()) {
        engine::log("PartnerData: table Partners is not compiled in");
        return;
    }
    initPartnerDict(text);
}

void PartnerData::initPartnerDict(std::string_view text) {
    auto table = game::data::parseTable(text, "Partners");
    if (!table) return;
    game::data::addNamedRows(*table, kColumns, _partners);
}

PartnerData::Record PartnerData::getPartnerInfo(int id) const {
    auto it = _partners.find(id);
    return it == _partners.end() ? Record{} : it->second;
}
