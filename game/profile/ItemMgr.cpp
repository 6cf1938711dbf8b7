/*
 * Looks up catalogue rows and turns an item id into profile changes. gainItem() wraps the whole
 * gain in one profile action and hands over to gainItemAtDepth(), which opens packs by calling
 * itself for each content, sends the other types to the matching ProfileLink call and then saves.
 * chkCanGetItem() and getSkillItemID() read the same rows without changing the profile.
 */
#include "game/profile/ItemMgr.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "game/data/EmbeddedTables.h"
#include "game/data/TableLoader.h"
#include "game/foundation/Qeb_Utility.h"
#include "game/foundation/SharedInstance.h"
#include "game/profile/ProfileLink.h"

namespace {

// Packs may hold packs; a table whose packs hold each other must not open forever.
constexpr int kMaxPackDepth = 8;

const char* const kColumns[] = {"type", "desc"};

} // namespace

ItemMgr* ItemMgr::getInstance() {
    return SharedInstance<ItemMgr>::get(SharedKind::Catalogue, [] { return new ItemMgr(); });
}

void ItemMgr::init() {
    game::data::loadCatalogue("ItemMgr", "Items", [this](std::string_view text) { initItemDict(text); });
}

void ItemMgr::initItemDict(std::string_view text) {
    game::data::addNamedRows(text, "Items", kColumns, _items);
}

ItemMgr::Record ItemMgr::getItemInfo(int id) const {
    auto it = _items.find(std::to_string(id));
    return it == _items.end() ? Record{} : it->second;
}

bool ItemMgr::gainItem(int id, int count, int source) {
    ProfileLink* profile = ProfileLink::get();
    // Without a profile there is no action to open; gainItemAtDepth() logs it and answers false.
    if (!profile) return gainItemAtDepth(id, count, source, 0);
    // A pack and everything in it are stored together.
    profile->beginAction();
    const bool result = gainItemAtDepth(id, count, source, 0);
    profile->endAction();
    return result;
}

bool ItemMgr::gainItemAtDepth(int id, int count, int source, int depth) {
    ProfileLink* profile = ProfileLink::get();
    if (!profile) {
        engine::log("ItemMgr::gainItem %d: no profile loaded", id);
        return false;
    }
    const Record item = getItemInfo(id);
    // An id without a row is treated as a pack with no contents, so it gives nothing and still
    // answers true.
    const int type = item.empty() ? kTypePack : std::atoi(item.at("type").c_str());
    const std::string desc = item.empty() ? std::string() : item.at("desc");

    if (type == kTypePack) {
        // The item asked for is depth 0, so packs are opened at depths 0 to 7 and a pack at depth
        // 8 is refused.
        if (depth >= kMaxPackDepth) {
            engine::log("ItemMgr::gainItem %d: packs nested too deep; not opened", id);
            return true;
        }
        // A pack opens once per call, whatever the count; its contents in ascending id order.
        for (const auto& [contained, containedCount] : Qeb_Utility::strToMap_i(desc, ";", "|")) {
            gainItemAtDepth(contained, containedCount, source, depth + 1);
        }
        return true;
    }

    bool result = true;
    // For a skill, a piece of equipment or a partner, desc holds one number: the skill from 1 to
    // 6, the equipment id or the partner id.
    const int value = std::atoi(desc.c_str());
    switch (type) {
    case kTypeGold:
        profile->gainMoney(count, source);
        break;
    case kTypeCounted:
        profile->gainItem(id, count, source);
        break;
    case kTypeSkill:
        if (value >= 1 && value <= 6) {
            // Skills count from 1 in the table and from 0 in the profile: skill 5 goes to place 4.
            profile->unlockSkill(value - 1);
            profile->storeBuyLimitedItem(id);
        } else {
            engine::log("ItemMgr::gainItem %d: no skill %d", id, value);
        }
        break;
    case kTypeEquip:
        result = profile->setEquipBackPack(value, 0, true, source);
        break;
    case kTypePartner:
        // Only a locked partner is raised (which unlocks it); an unlocked one keeps its level.
        if (profile->getPartnerLv(value) == 0) profile->partnerLvUp(value);
        break;
    default:
        engine::log("ItemMgr::gainItem %d: unknown type %d", id, type);
        break;
    }
    profile->saveToFile();
    return result;
}

bool ItemMgr::chkCanGetItem(int id, int /*ignored*/) {
    const Record item = getItemInfo(id);
    const int type = item.empty() ? kTypePack : std::atoi(item.at("type").c_str());
    if (type != kTypePack) return true;
    int pieces = 0;
    for (const auto& entry : Qeb_Utility::strToMap_i(item.empty() ? "" : item.at("desc"), ";", "|")) {
        const Record contained = getItemInfo(entry.first);
        if (!contained.empty() && std::atoi(contained.at("type").c_str()) == kTypeEquip) ++pieces;
    }
    // With no equipment inside, the answer depends neither on a loaded profile nor on free places.
    if (pieces == 0) return true;
    ProfileLink* profile = ProfileLink::get();
    return profile && profile->getBackPackNum() >= pieces;
}

int ItemMgr::getSkillItemID(int skill) const {
    int best = 0;
    for (const auto& [key, item] : _items) {
        if (std::atoi(item.at("type").c_str()) != kTypeSkill) continue;
        if (std::atoi(item.at("desc").c_str()) != skill) continue;
        // The map is ordered by text, where "100000" comes before "90001", so the smallest id is
        // found by comparing numbers.
        const int id = std::atoi(key.c_str());
        if (best == 0 || id < best) best = id;
    }
    return best;
}
