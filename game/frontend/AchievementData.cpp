/*
 * Holds the achievement catalogue and the player's progress through it. An id is group * 100 +
 * level; init loads the records and sorts their levels by group, while initRecord reads the
 * highest claimed level of each group from the profile. The next claimable level follows from
 * these two, and achieveValue compares nothing itself but supplies the counter that
 * isMakeAchievement sets against the record's condition. A claim is made of two separate calls,
 * saveAchievementRecord and getReward, which the caller has to pair.
 */
#include "game/frontend/AchievementData.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "game/data/EmbeddedTables.h"
#include "game/data/TableLoader.h"
#include "game/foundation/Qeb_Utility.h"
#include "game/foundation/SharedInstance.h"
#include "game/foundation/StageId.h"
#include "game/profile/ProfileLink.h"

namespace {

// "title" and "condition" are later read with at(), which throws for an absent name, so both must
// stay in this list.
const char* const kColumns[] = {"name", "content", "condition", "type", "reward", "title"};
constexpr const char* kRecordEntry = "Achievement";

// Group 13, level n counts the kills of the n-th boss.
constexpr int kBossIds[] = {1303, 1603, 2303, 2603, 3303, 3603, 4303, 4603, 5303, 5603};

constexpr int kGroupAll = 21;
constexpr int kStoryPrologue = StageId::kTutorial;

} // namespace

AchievementData* AchievementData::getInstance() {
    return SharedInstance<AchievementData>::get(SharedKind::Catalogue, [] { return new AchievementData(); });
}

void AchievementData::init() {
    _achievements.clear();
    _titles.clear();
    game::data::loadCatalogue("AchievementData", "Achievements",
                              [this](std::string_view text) { initAchievementDict(text); });
    // Must follow the loading, because the groups are built from the finished catalogue.
    sortAchievementData();
}

void AchievementData::initAchievementDict(std::string_view text) {
    if (!game::data::addNamedRows(text, "Achievements", kColumns, _achievements)) return;
    // The titles are rebuilt from the whole catalogue, so adding rows from a further text does not
    // list an id twice.
    _titles.clear();
    for (const auto& [id, record] : _achievements) {
        if (std::atoi(record.at("title").c_str()) == 1) _titles.push_back(id);
    }
}

void AchievementData::initRecord() {
    _record.clear();
    ProfileLink* profile = ProfileLink::get();
    if (!profile) {
        engine::log("AchievementData::initRecord: no profile loaded");
        return;
    }
    // strToMap_i and mapToString_i take the two separators in opposite order. This call and the
    // one in saveAchievementRecord must change together, or saved progress can no longer be read
    // back.
    _record = Qeb_Utility::strToMap_i(profile->getSlotString(kRecordEntry, ""), ";", "|");
}

// Splits ids by hundreds: 1302 becomes level 2 of group 13. Levels therefore have to stay below
// 100.
void AchievementData::sortAchievementData() {
    _groups.clear();
    // The catalogue is ordered by id, so each group's levels arrive ascending.
    for (const auto& entry : _achievements)
        _groups[entry.first / 100].push_back(entry.first % 100);
}

std::vector<int> AchievementData::getAchievementSortDataByID(int group) const {
    auto it = _groups.find(group);
    return it == _groups.end() ? std::vector<int>{} : it->second;
}

AchievementData::Record AchievementData::getAchievementInfoFromID(int id) const {
    auto it = _achievements.find(id);
    return it == _achievements.end() ? Record{} : it->second;
}

int AchievementData::getAchievementRecord(int group) const {
    auto it = _record.find(group);
    return it == _record.end() ? 0 : it->second;
}

// Finds the first level above the highest claimed one, so gaps in the numbering do no harm. With
// levels 1, 2 and 3, a record of 2 gives 3 and a record of 3 gives -1. An unknown group gives -1
// as well, so callers can't tell it from a complete one.
int AchievementData::getNextAchievement(int group) const {
    auto it = _groups.find(group);
    if (it == _groups.end() || it->second.empty()) return -1;
    const int claimed = getAchievementRecord(group);
    if (claimed == 0) return it->second.front();
    for (int level : it->second) {
        if (level > claimed) return level;
    }
    return -1;
}

int AchievementData::achieveValue(int group) const {
    ProfileLink* profile = ProfileLink::get();
    if (!profile) return 0;
    // The level whose counter is shown: the next one, or the last one of a complete group.
    int level = getNextAchievement(group);
    if (level < 0) {
        auto levels = getAchievementSortDataByID(group);
        level = levels.empty() ? 0 : levels.back();
    }
    switch (group) {
    case 11:
        return profile->getSlotInteger("historyMoney", 0);
    case 12:
        return profile->getEnemyDeadNum();
    case 13:
        // Level 1 is the first boss, so level 3 counts the kills of 2303. The range check keeps
        // the index inside the ten ids.
        if (level < 1 || level > static_cast<int>(std::size(kBossIds))) return 0;
        return profile->getBossDeadTimes(kBossIds[level - 1]);
    case 14:
        return profile->getPlayerLV();
    case 15: {
        const int best = profile->getSlotInteger("upGradeEqiupBigestLV", 0);
        // The first level counts up with the best upgrade; later levels only answer yes or no,
        // with 1 from a best of 12 upwards.
        if (level <= 1) return best;
        return best > 11 ? 1 : 0;
    }
    case 16:
        return profile->getSlotInteger("upGradeSkillBigestLV", 0);
    case 17:
        return profile->getPlayerFightPoint();
    case 18:
        return profile->getSlotInteger("addPartnerBigestNum", 0);
    case 19:
        return profile->getSlotInteger("playerResurrectTimes", 0);
    case 20: {
        if (level <= 1) return 1;
        int highest = profile->getNowMaxFubenID();
        // The tutorial's 90000 is larger than the ids of the story stages and would pass a
        // threshold such as 10600 for level 2, so it counts as no progress.
        if (highest == kStoryPrologue) highest = 0;
        // The sixth stage of chapter level − 1: chapter, "0", "6", "00".
        return highest >= (level - 1) * 10000 + 600 ? 1 : 0;
    }
    case kGroupAll:
        for (const auto& entry : _groups) {
            // Requires the other groups to be claimed to the end, not merely reached. The group
            // leaves itself out, since its own unclaimed level would hold the value at 0.
            if (entry.first != kGroupAll && getNextAchievement(entry.first) != -1) return 0;
        }
        return 1;
    default:
        return 0;
    }
}

bool AchievementData::isMakeAchievement(int group) const {
    const int level = getNextAchievement(group);
    if (level < 0) return false;
    const Record row = getAchievementInfoFromID(group * 100 + level);
    // Has to come before at() below, which would throw on an empty record.
    if (row.empty()) return false;
    return achieveValue(group) >= std::atoi(row.at("condition").c_str());
}

// Pays without checking or recording the claim; onClickGetAward does both. For equipment the type
// is the item's id and the reward number is unused.
void AchievementData::getReward(int type, int reward) {
    ProfileLink* profile = ProfileLink::get();
    if (!profile) {
        engine::log("AchievementData::getReward: no profile loaded");
        return;
    }
    switch (type) {
    case kRewardGold:
        profile->gainMoney(reward, kRewardSource);
        break;
    case kRewardExp:
        profile->gainExp(reward);
        break;
    default:
        profile->setEquipBackPack(type, 0, true, kRewardSource);
        break;
    }
}

void AchievementData::saveAchievementRecord(int group, int level) {
    // One number stands for the whole group: storing 3 also marks levels 1 and 2 as claimed, so
    // levels have to be claimed in ascending order.
    _record[group] = level;
    ProfileLink* profile = ProfileLink::get();
    if (!profile) {
        engine::log("AchievementData::saveAchievementRecord: no profile loaded");
        return;
    }
    profile->setSlotString(kRecordEntry, Qeb_Utility::mapToString_i(_record, "|", ";"));
}
