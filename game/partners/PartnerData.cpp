/*
 * Fills an id-to-row map from the "Partners" table and answers lookups from it. init() has to run
 * before the first lookup, since until then every id comes back as an empty row.
 */
#include "game/partners/PartnerData.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "game/data/EmbeddedTables.h"
#include "game/data/TableLoader.h"
#include "game/foundation/SharedInstance.h"

namespace {

// The order is that of the table's cells after the id; moving a name here would put the texts
// under the wrong keys.
const char* const kColumns[] = {"PartnerPic", "PartnerDB",   "Intro",   "Price",     "HPM",     "ATKM",
                                "DEFM",       "Skill1_icon", "Skill1",  "Strength1", "SIntro1", "Skill2_icon",
                                "Skill2",     "Strength2",   "SIntro2", "CoinType"};

} // namespace

PartnerData* PartnerData::getInstance() {
    return SharedInstance<PartnerData>::get(SharedKind::Catalogue, [] { return new PartnerData(); });
}

void PartnerData::init() {
    game::data::loadCatalogue("PartnerData", "Partners",
                              [this](std::string_view text) { initPartnerDict(text); });
}

void PartnerData::initPartnerDict(std::string_view text) {
    game::data::addNamedRows(text, "Partners", kColumns, _partners);
}

PartnerData::Record PartnerData::getPartnerInfo(int id) const {
    // Uses find() so that asking for an unknown id does not add an empty partner to the catalogue.
    auto it = _partners.find(id);
    return it == _partners.end() ? Record{} : it->second;
}
