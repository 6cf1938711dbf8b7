// The integer entries of both save slots over their whole range (each from four input bytes):
// loading reads them as safe values, and the profile's own arithmetic on them (statistics, fight
// point, experience, gold, counters, the backpack) stays defined; a second load of what was saved
// is the same profile.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/host/TestHost.h"
#include "engine/storage/UserDefault.h"
#include "game/foundation/QebSaveData.h"
#include "game/partners/PartnerData.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/profile/EquipData.h"
#include "game/profile/ItemMgr.h"
#include "game/profile/PlayerInfoMgr.h"

namespace {

// The order here decides which input bytes feed which entry: 14 entries of four bytes make 56
// bytes a slot. Adding or moving a name changes what existing corpus inputs mean.
const char* const kIntegerEntries[] = {
    "money",
    "playerLV",
    "exp",
    "maxPartnerFormation",
    "boughtMaxPartnerFormation",
    "backPackSize",
    "raidFuben",
    "AutoAddHpPercent",
    "enemyDeadNum",
    "historyMoney",
    "NewHandGuideStep",
    "playerResurrectTimes",
    "partnerResurrectTimes",
    "addPartnerBigestNum",
};

// The fuzzer calls its entry point many times in one process, so the static flag keeps this work
// to the first call. The process id in the directory name keeps fuzzers running side by side out
// of each other's data.
void setUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    auto dir =
        std::filesystem::temp_directory_path() / ("panda-hero-fuzz-ints-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::FileUtils::getInstance()->setDataDirectory(dir.string());
    auto host = std::make_unique<engine::TestHost>();
    host->setVersionText("0");
    engine::HostBridge::setCurrent(std::move(host));
    engine::setLogSink([](const std::string&) {});
    EquipData::getInstance()->init();
    PartnerData::getInstance()->init();
    ItemMgr::getInstance()->init();
}

// Moves the caller's pointer and size past what it read, so successive calls walk the input. With
// fewer than four bytes left, the remaining bytes of the value stay zero, and an exhausted input
// yields 0 without reading anything. The bytes are taken in the machine's own order: 01 02 alone
// reads as 513 on a little-endian one.
int32_t take(const uint8_t*& data, size_t& size) {
    int32_t v = 0;
    const size_t n = size < 4 ? size : 4;
    std::memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpOnce();
    auto* store = engine::UserDefault::getInstance();
    store->removeKeysWithPrefix("");
    for (int slot : {1, 2})
        for (const char* name : kIntegerEntries)
            store->setIntegerForKey("Save" + std::to_string(slot) + "_" + name, take(data, size));
    // Partner levels and a formation place, so the fight point counts partners too.
    store->setStringForKey("Save1_partnerFormation", "11;21;0;0;0;0;0;0;0");
    // Comes after the 112 bytes of both slots, so shorter inputs give 0. It covers the full signed
    // range, so the gains below are also tried with negative amounts.
    const int32_t gain = take(data, size);

    for (int slot : {1, 2}) {
        auto* p = PlayerInfoMgr::getInstance();
        p->init(slot);
        if (p->getPlayerLV() < 1 || p->getBackPackNum() < 0) __builtin_trap();
        (void)p->getPlayerBattleInfo();
        (void)p->getBasicBattleInfo();
        (void)p->getLevelExp();
        p->gainExp(gain);
        p->gainMoney(gain, 2);
        (void)p->expendMoney(gain, 3);
        p->addEnemyDeadNum();
        p->setBossDeadTimes(1103);
        p->saveBattleCounters();
        (void)p->setEquipBackPack(31201, 0, true, 2);
        p->gainItem(PlayerInfoMgr::kHealingBottle, gain, 2);
        (void)p->useItem(PlayerInfoMgr::kHealingBottle);
        PartnerInfoManager::getInstance()->partnerLvUp(11);
        p->updatePlayerFightPoint();
        const int money = p->getMoney(), level = p->getPlayerLV(), exp = p->getExp();
        p->init(slot);
        // The first three values were read after all the operations, so this also covers what
        // those changed.
        if (p->getMoney() != money || p->getPlayerLV() != level || p->getExp() != exp) __builtin_trap();
        // Both singletons go before the next pass, so slot 2 starts from new objects and not from
        // what slot 1 left in memory.
        PlayerInfoMgr::destroyInstance();
        PartnerInfoManager::destroyInstance();
    }
    QebSaveData::destroyInstance();
    return 0;
}
