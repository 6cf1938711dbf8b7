// Speed of the profile: every change saves the slot, so a save (one durable store transaction of
// eighteen entries) must stay far below a frame; loading a slot happens once per start.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/BenchDataDir.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/host/TestHost.h"
#include "engine/storage/UserDefault.h"
#include "game/partners/PartnerData.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/profile/EquipData.h"
#include "game/profile/PlayerInfoMgr.h"

namespace fs = std::filesystem;

namespace {

// A private data directory, a quiet host and the catalogues, as after launch.
struct BenchProfile {
    BenchProfile() {
        dir = openBenchDataDir("profile");
        EquipData::getInstance()->init();
        PartnerData::getInstance()->init();
        PartnerInfoManager::installProfilePartners();
        auto* p = PlayerInfoMgr::getInstance();
        p->init(1);
        for (int i = 0; i < 40; ++i)
            p->setEquipBackPack(11101 + (i % 4) * 1000, 0, true, 7);
        for (int stage = 1; stage <= 6; ++stage)
            p->setAllStageInfo(10000 + stage * 100, 3);
    }
    ~BenchProfile() { closeBenchDataDir(dir); }
    fs::path dir;
};
PlayerInfoMgr* profile() {
    static BenchProfile bench;
    return PlayerInfoMgr::getInstance();
}

// A durable save: the stored gold differs from the profile's each time, so the store really
// writes (a save in which nothing changed writes nothing and would time only the comparison).
void BM_ProfileSaveToFile(benchmark::State& state) {
    auto* p = profile();
    auto* store = engine::UserDefault::getInstance();
    const std::string key = p->getSaveFileStr("money");
    int stale = 0;
    for (auto _ : state) {
        // The stored gold made stale outside the timing, so the save has to write it again.
        state.PauseTiming();
        store->setIntegerForKey(key, --stale);
        state.ResumeTiming();
        p->saveToFile();
    }
}
BENCHMARK(BM_ProfileSaveToFile)->Unit(benchmark::kMicrosecond);

void BM_ProfileGainMoney(benchmark::State& state) {
    auto* p = profile();
    for (auto _ : state)
        benchmark::DoNotOptimize(p->gainMoney(1, 2));
}
BENCHMARK(BM_ProfileGainMoney)->Unit(benchmark::kMicrosecond);

void BM_ProfileInitSlot(benchmark::State& state) {
    auto* p = profile();
    for (auto _ : state)
        p->init(1);
}
BENCHMARK(BM_ProfileInitSlot)->Unit(benchmark::kMicrosecond);

void BM_ProfileBattleInfo(benchmark::State& state) {
    auto* p = profile();
    for (auto _ : state)
        benchmark::DoNotOptimize(p->getPlayerBattleInfo());
}
BENCHMARK(BM_ProfileBattleInfo)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
