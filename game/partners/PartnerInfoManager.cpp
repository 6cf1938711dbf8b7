/*
 * Keeps the level of each partner for the loaded save slot and derives statistics and costs from
 * it. init() reads the levels from the save into _levels, getPartnerLv() answers from that map,
 * and partnerLvUp() changes it and writes the whole map back. The formulas combine this level with
 * the multipliers and price in PartnerData. The profile code reaches the same functions through
 * the callbacks installed on first use.
 */
#include "game/partners/PartnerInfoManager.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "game/foundation/QebSaveData.h"
#include "game/foundation/Qeb_Utility.h"
#include "game/foundation/SharedInstance.h"
#include "game/partners/PartnerData.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/profile/ProfilePartners.h"

namespace {

int partnerValue(int id, const char* key) {
    // The [] works on a temporary copy of the row, so a missing key or partner gives an empty
    // text, hence 0, and leaves the catalogue unchanged.
    return std::atoi(PartnerData::getInstance()->getPartnerInfo(id)[key].c_str());
}

int clampedInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

} // namespace

PartnerInfoManager* PartnerInfoManager::getInstance() {
    if (!ProfilePartners::isInstalled()) installProfilePartners();
    return SharedInstance<PartnerInfoManager>::get(SharedKind::State,
                                                   [] { return new PartnerInfoManager(); });
}

// The callbacks capture nothing and ask for the instance each time they run, so they hold no stale
// pointer after destroyInstance().
void PartnerInfoManager::installProfilePartners() {
    ProfilePartners::install({
        [] { getInstance()->init(); },
        [](int id) { return getInstance()->getPartnerLv(id); },
        [](int id) { getInstance()->partnerLvUp(id); },
        [](int id) { return partnerValue(id, "Price"); },
    });
}

void PartnerInfoManager::destroyInstance() {
    SharedInstance<PartnerInfoManager>::destroy();
}

// An empty result means that no slot is loaded; callers test for it and leave the save alone.
std::string PartnerInfoManager::saveKey() {
    auto* profile = PlayerInfoMgr::getInstance();
    return profile->getIsSlotLoaded() ? profile->getSaveFileStr("partners") : std::string();
}

std::string PartnerInfoManager::levelsToString(const std::map<int, int>& levels) {
    return Qeb_Utility::mapToString_i(levels, "|", ";");
}

void PartnerInfoManager::init() {
    // Cleared before the slot test, so levels of a previous slot never remain when none is loaded.
    _levels.clear();
    const std::string key = saveKey();
    if (key.empty()) return;
    // A text such as "11|3;52|1" gives partner 11 level 3 and partner 52 level 1. If an id is
    // repeated, the last piece wins.
    for (const auto& piece : Qeb_Utility::split(QebSaveData::getInstance()->getStringForKey(key), ";")) {
        auto pair = Qeb_Utility::split_i(piece, "|");
        if (pair.size() < 2) {
            engine::logWarning("PartnerInfoManager: saved partner \"%s\" has no level; skipped",
                               piece.c_str());
            continue;
        }
        if (pair[1] < 0 || pair[1] > PlayerInfoMgr::kMaxStoredLevel) {
            // Only the value in memory is corrected here: -2 is read as 0, which counts as locked.
            // The save changes with the next partnerLvUp().
            const int fixed = std::clamp(pair[1], 0, PlayerInfoMgr::kMaxStoredLevel);
            engine::log("PartnerInfoManager: partner %d is saved at level %d; read as %d", pair[0], pair[1],
                        fixed);
            pair[1] = fixed;
        }
        _levels[pair[0]] = pair[1];
    }
}

int PartnerInfoManager::getPartnerLv(int id) const {
    auto it = _levels.find(id);
    return it == _levels.end() ? 0 : it->second;
}

// True means the partner is still to be unlocked, false that it can be levelled.
bool PartnerInfoManager::getLevelUpOrUnlock(int id) const {
    return getPartnerLv(id) < 1;
}

int PartnerInfoManager::getUnlockPartnerNum() const {
    const std::string key = saveKey();
    if (key.empty()) return 0;
    return static_cast<int>(Qeb_Utility::split(QebSaveData::getInstance()->getStringForKey(key), ";").size());
}

// Checks neither price nor the hero's level; callers do that first. For a new partner the
// notification goes out once the level is in memory but before it is saved.
void PartnerInfoManager::partnerLvUp(int id) {
    auto it = _levels.find(id);
    if (it == _levels.end()) {
        _levels[id] = 1;
        engine::NotificationCenter::getInstance()->postNotification("partnerUnLock");
    } else {
        it->second += 1;
    }
    const std::string key = saveKey();
    if (key.empty()) {
        engine::log("PartnerInfoManager::partnerLvUp: no slot loaded; partner %d not saved", id);
        return;
    }
    QebSaveData::getInstance()->setStringForKey(key, levelsToString(_levels));
}

// Statistics are worked out wide and kept within the int range.
int PartnerInfoManager::getBlood(int id, int extra) const {
    const long long level = static_cast<long long>(getPartnerLv(id)) + extra;
    // The multiplier is a percentage: level 1 with an HPM of 120 gives (1000 + 10000) * 120 / 100
    // = 13200.
    return clampedInt((level * 1000 + 10000) * partnerValue(id, "HPM") / 100);
}

int PartnerInfoManager::getAttack(int id, int extra) const {
    const long long level = static_cast<long long>(getPartnerLv(id)) + extra;
    // Multiplying before dividing loses only the final fraction: level 2 with an ATKM of 110 gives
    // 110 * 285 / 100 = 313.
    return clampedInt(partnerValue(id, "ATKM") * (level * 35 + 215) / 100);
}

int PartnerInfoManager::getDefence(int id, int /*extra*/) const {
    return partnerValue(id, "DEFM");
}

int PartnerInfoManager::getLevelUpMoney(int id) const {
    const long long level = getPartnerLv(id);
    // The division by 1500 comes first and drops the remainder, so the base is a multiple of 100:
    // a price of 4000 gives 200. Each level above 1 adds a fifth of that, so level 4 costs 200 + 3
    // * 40 = 320.
    const long long base = partnerValue(id, "Price") / 1500 * 100;
    return clampedInt(level <= 1 ? base : base + (level - 1) * (base / 5));
}

int PartnerInfoManager::getPartnerHp(int id) const {
    auto it = _partnerHp.find(id);
    return it == _partnerHp.end() ? 0 : it->second;
}
