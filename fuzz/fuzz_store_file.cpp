// Arbitrary bytes as the store file the game finds at start (the tail past the first 4 KiB pages,
// when the first byte is odd, as its -wal): opening checks it, carries what still reads into a
// fresh store when it is damaged, never crashes; both slots then load and save on what opened.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/host/TestHost.h"
#include "engine/storage/UserDefault.h"
#include "game/foundation/QebSaveData.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/profile/PlayerInfoMgr.h"

namespace fs = std::filesystem;

namespace {

fs::path dataDir() {
    static const fs::path dir = [] {
        auto d = fs::temp_directory_path() / ("panda-hero-fuzz-store-" + std::to_string(::getpid()));
        fs::create_directories(d);
        engine::FileUtils::getInstance()->setDataDirectory(d.string());
        auto host = std::make_unique<engine::TestHost>();
        host->setVersionText("0");
        engine::HostBridge::setCurrent(std::move(host));
        engine::setLogSink([](const std::string&) {});
        return d;
    }();
    return dir;
}

void write(const fs::path& p, const uint8_t* data, size_t size) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dir = dataDir();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        fs::remove_all(e.path(), ec);
    const fs::path db = dir / engine::UserDefault::kFileName;
    size_t mainBytes = size;
    if (size > 0 && (data[0] & 1) && size > 8192) mainBytes = size / 4096 * 4096 / 2 * 2;
    if (mainBytes > 0 && mainBytes < size) {
        write(db, data, mainBytes);
        write(db.string() + "-wal", data + mainBytes, size - mainBytes);
    } else {
        write(db, data, size);
    }

    auto* store = engine::UserDefault::getInstance();
    if (store->isPersistent() && !store->quickCheck()) __builtin_trap();
    if (!store->isPersistent() && store->openProblem() == engine::UserDefault::OpenProblem::None)
        __builtin_trap();
    const bool playable = QebSaveData::getInstance()->checkStoreAtStart();
    if (playable) {
        for (int slot : {1, 2}) {
            auto* profile = PlayerInfoMgr::getInstance();
            profile->init(slot);
            (void)profile->getPlayerBattleInfo();
            profile->gainMoney(1, 2);
            profile->setAllStageInfo(10100, 1);
            (void)QebSaveData::getInstance()->readUserDefault();
            PlayerInfoMgr::destroyInstance();
            PartnerInfoManager::destroyInstance();
        }
        if (!store->quickCheck()) __builtin_trap();
    }
    QebSaveData::destroyInstance();
    engine::UserDefault::destroyInstance();
    return 0;
}
