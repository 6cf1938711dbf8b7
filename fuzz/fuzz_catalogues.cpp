// Arbitrary text as one of the balance tables (the first byte picks which), and then what the game
// does with that catalogue: equipment statistics and tooltips through a loaded profile, item packs
// opened into it, skill prices, partner statistics and the fight point, stage rows with their waves
// and monsters, monster strength by level, tasks, store pages and achievements. Never a crash or
// undefined arithmetic, whatever the cells hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/host/TestHost.h"
#include "engine/storage/UserDefault.h"
#include "game/actors/MonsterInfoMgr.h"
#include "game/battle/MapInfoMgr.h"
#include "game/data/TableLoader.h"
#include "game/foundation/QebSaveData.h"
#include "game/foundation/StringTable.h"
#include "game/frontend/AchievementData.h"
#include "game/frontend/StoreData.h"
#include "game/frontend/Task.h"
#include "game/partners/PartnerData.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/profile/EquipData.h"
#include "game/profile/ItemMgr.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/profile/SkillData.h"

namespace {

void setUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    auto dir =
        std::filesystem::temp_directory_path() / ("panda-hero-fuzz-tables-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::FileUtils::getInstance()->setDataDirectory(dir.string());
    auto host = std::make_unique<engine::TestHost>();
    host->setVersionText("0");
    engine::HostBridge::setCurrent(std::move(host));
    engine::setLogSink([](const std::string&) {});
    // The other catalogues as shipped.
    EquipData::getInstance()->init();
    PartnerData::getInstance()->init();
    ItemMgr::getInstance()->init();
    SkillData::getInstance()->init();
    StringTable::getInstance()->init();
    MapInfoMgr::getInstance()->init();
    MonsterInfoMgr::getInstance()->init();
}

// The numbers of the first cells, the ids the catalogue now answers for.
std::vector<int> ids(const game::data::Table& table) {
    std::vector<int> out;
    for (const auto& row : table)
        if (!row.empty() && out.size() < 64) out.push_back(std::atoi(row[0].c_str()));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpOnce();
    if (size < 1) return 0;
    const int which = data[0] % 9;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    auto table = game::data::parseTable(text, "fuzz");
    if (!table) return 0;
    const std::vector<int> keys = ids(*table);

    auto* store = engine::UserDefault::getInstance();
    store->removeKeysWithPrefix("");
    auto* profile = PlayerInfoMgr::getInstance();
    profile->init(1);

    switch (which) {
    case 0: { // equipment: statistics through the profile, tooltips, prices
        auto* equip = EquipData::getInstance();
        equip->initEquipDict(text);
        for (int id : keys) {
            (void)equip->getEquipInfo(id);
            for (int place = 0; place < PlayerInfoMgr::kEquipPlaces; ++place)
                profile->setEquip(id, place);
            (void)profile->getPlayerBattleInfo();
            (void)profile->setEquipBackPack(id, 0, true, 2);
        }
        break;
    }
    case 1: { // items and packs opened into the profile
        auto* items = ItemMgr::getInstance();
        items->initItemDict(text);
        for (int id : keys) {
            (void)items->chkCanGetItem(id);
            items->gainItem(id, 1, 2);
        }
        break;
    }
    case 2: { // skill strengthening prices and tooltips
        auto* skills = SkillData::getInstance();
        skills->initSkillDict(text);
        for (int skill = 0; skill <= 7; ++skill)
            for (int level : {-1, 0, 1, 5, 11, 12, 1000}) {
                (void)skills->getStrongMoney(skill, level);
                (void)skills->getSkillToolTip(skill, level);
            }
        break;
    }
    case 3: { // partners: statistics by level, the fight point of a formation holding them
        auto* partners = PartnerData::getInstance();
        partners->initPartnerDict(text);
        int place = 0;
        for (int id : keys) {
            (void)partners->getPartnerInfo(id);
            PartnerInfoManager::getInstance()->partnerLvUp(id);
            if (place < PlayerInfoMgr::kFormationPlaces) profile->setPartnerFormation(place++, id);
        }
        profile->updatePlayerFightPoint();
        break;
    }
    case 4: { // stages: rows, their waves and monsters
        MapInfoMgr::Tables tables;
        tables.stages = table;
        tables.monsters = table;
        tables.traps = table;
        tables.conversations = table;
        auto* map = MapInfoMgr::getInstance();
        map->initWithTables(tables);
        for (int id : keys) {
            auto row = map->getFBData(id);
            for (int k = 1; k <= 4; ++k)
                for (int wave : Qeb_Utility::split_i(row["stage" + std::to_string(k)], ";"))
                    for (int monster : Qeb_Utility::split_i(map->getMonsterGroup(wave)["monsterID"], "|"))
                        (void)map->getMonsterData(monster);
            (void)map->getFBTrapData(id);
            (void)map->getStoryConversation(id);
        }
        break;
    }
    case 5: { // monster strength by level
        auto* monsters = MonsterInfoMgr::getInstance();
        monsters->initWithRows(*table);
        for (int id : keys)
            (void)monsters->getMosterStrengthLvDict(id);
        break;
    }
    case 6:
        Task::getInstance()->initTaskDict(text);
        break;
    case 7:
        StoreData::getInstance()->initStoreDict(text);
        break;
    default:
        AchievementData::getInstance()->initAchievementDict(text);
        break;
    }
    PlayerInfoMgr::destroyInstance();
    PartnerInfoManager::destroyInstance();
    QebSaveData::destroyInstance();
    // The shipped tables again for the next input, where this one replaced them.
    if (which == 0) EquipData::getInstance()->init();
    if (which == 4) {
        MapInfoMgr::destroyInstance();
        MapInfoMgr::getInstance()->init();
    }
    return 0;
}
