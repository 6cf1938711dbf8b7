/*
 * Turns an equipment id into a text record by combining the id's digits with the row the tier
 * tables hold for it. init() feeds each table through initEquipDict() into _equips; getEquipInfo()
 * then reads the row, splits the id, files the one or two parameters under the statistics that
 * kind of piece has, and passes the finished record to getTooltip(). The remaining queries work on
 * digits or on the map alone.
 */
#include "game/profile/EquipData.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "game/data/EmbeddedTables.h"
#include "game/data/TableLoader.h"
#include "game/foundation/SharedInstance.h"
#include "game/foundation/StringTable.h"

namespace {

const char* const kTierTables[] = {"EquipTier1", "EquipTier2", "EquipTier3", "EquipTier4", "EquipTier5"};
const char* const kColumns[] = {"itemName", "strongPrice", "salePrice", "param1", "param2"};

// Text ids of the rune statistics' tooltip parts.
constexpr int kTextRepel = 1009;
constexpr int kTextSleep = 1010;
constexpr int kTextRecoveryHP = 1011;
constexpr int kTextCd = 1012;
constexpr int kTextDamageP = 1013;

// A missing column reads as empty text rather than throwing, which is what lets getEquipInfo()
// work on an empty row.
std::string field(const EquipData::Record& record, const std::string& key) {
    auto it = record.find(key);
    return it == record.end() ? std::string() : it->second;
}

} // namespace

EquipData* EquipData::getInstance() {
    return SharedInstance<EquipData>::get(SharedKind::Catalogue, [] { return new EquipData(); });
}

void EquipData::init() {
    for (const char* name : kTierTables)
        game::data::loadCatalogue("EquipData", name, [this](std::string_view text) { initEquipDict(text); });
}

void EquipData::initEquipDict(std::string_view text) {
    game::data::addNamedRows(text, "equipment", kColumns, _equips);
}

EquipData::Record EquipData::getEquipInfo(int id) {
    // A piece without a row is still described from its digits; the empty row is remembered.
    const Record& row = _equips[id];
    const std::string param1 = field(row, "param1");
    const std::string param2 = field(row, "param2");

    // For 24307 these give tier 2, kind 4, quality 3 and level 7.
    const int tier = id / 10000;
    const int kind = id / 1000 % 10;
    const int quality = id / 100 % 10;
    const int level = id % 100;

    // Two digits keep level 7 as "07", and 24307 gets "24308" as its next level: 243 followed by
    // 08.
    char levelText[16];
    std::snprintf(levelText, sizeof levelText, "%02d", level);
    char nextText[32];
    std::snprintf(nextText, sizeof nextText, "%d%02d", id / 100, level + 1);

    Record info;
    info["id"] = std::to_string(id);
    info["name"] = field(row, "itemName");
    info["strongPrice"] = field(row, "strongPrice");
    info["salePrice"] = field(row, "salePrice");
    info["level"] = levelText;
    info["quality"] = std::to_string(quality);
    info["type"] = std::to_string(kind);
    info["nextLV"] = nextText;
    // Each statistic starts at "0", the value getTooltip() hides, so the record holds all eight
    // keys whatever the kind.
    for (const char* stat : {"hp", "damage", "defense", "repel", "sleep", "recoveryHP", "cd", "damageP"}) {
        info[stat] = "0";
    }
    // param1 and param2 change their meaning with the kind: health and defence for kind 2, health
    // and damage for kind 3. A kind outside 1 to 4 leaves all eight statistics at "0".
    switch (kind) {
    case 1:
        info["damage"] = param1;
        break;
    case 2:
        info["hp"] = param1;
        info["defense"] = param2;
        break;
    case 3:
        info["hp"] = param1;
        info["damage"] = param2;
        break;
    case 4:
        // A rune's statistic depends on its tier.
        switch (tier) {
        case 1:
            info["repel"] = param1;
            break;
        case 2:
            info["sleep"] = param1;
            break;
        case 3:
            info["recoveryHP"] = param1;
            break;
        case 4:
            info["cd"] = param1;
            break;
        case 5:
            info["damageP"] = param1;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    // Comes after the name, level and statistics are filled in, since the tooltip is made from
    // them.
    auto lines = getTooltip(info);
    info["tooltip0"] = lines[0];
    info["tooltip1"] = lines[1];
    return info;
}

std::vector<int> EquipData::getEquipQuality(int quality) const {
    switch (quality) {
    case 1:
        return {142, 139, 131};
    case 2:
        return {107, 156, 47};
    case 3:
        return {83, 137, 185};
    case 4:
        return {206, 146, 0};
    default:
        return {};
    }
}

int EquipData::getMaxEquipID(int id) const {
    // Integer division drops the level digits: 24307 becomes 24300, then 24312.
    return id / 100 * 100 + 12;
}

int EquipData::getEquipType(int kind) const {
    switch (kind) {
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    default:
        return 0;
    }
}

std::vector<std::string> EquipData::getTooltip(const Record& info) const {
    std::string line0 = field(info, "name") + " LV " + field(info, "level");
    std::string line1;
    // A statistic shows when its value is not "0"; an absent one does not show.
    auto shows = [&info](const char* key, std::string& value) {
        auto it = info.find(key);
        if (it == info.end() || it->second == "0") return false;
        value = it->second;
        return true;
    };
    std::string v;
    // Several parts can join in one line: a kind 2 piece with hp 100 and defense 5 reads "生命+100
    // 防御+5%".
    if (shows("hp", v)) line1 += "生命+" + v;
    if (shows("defense", v)) line1 += " 防御+" + v + "%";
    if (shows("damage", v)) line1 += " 攻击+" + v;
    if (shows("repel", v)) line1 += StringTable::getString(kTextRepel, v.c_str());
    if (shows("sleep", v)) line1 += StringTable::getString(kTextSleep, v.c_str());
    if (shows("recoveryHP", v)) line1 += StringTable::getString(kTextRecoveryHP, v.c_str());
    if (shows("cd", v)) line1 += StringTable::getString(kTextCd, v.c_str());
    if (shows("damageP", v)) line1 += StringTable::getString(kTextDamageP, v.c_str());
    return {line0, line1};
}

bool EquipData::hasEquip(int id) const {
    return _equips.count(id) != 0;
}

int EquipData::getEquipDataLength() const {
    return static_cast<int>(_equips.size());
}
