// The autoplayer's cost, headless:
// - the program itself playing a new slot's tutorial and chapter 1 (`panda-hero --headless --autoplay
//   --autoplay-until 10600`, seed 1): frames per second of game played and the time per frame,
//   the figure `make balance` scales with (the whole seeded campaign is some 600000 frames);
// - the autoplayer's look at the screen (SceneView::refresh) on the busiest fight, the hero, five
//   partners and 10201's second-level wave (and three more copies of it), per look and per node
//   seen, as a share of the 16.67 ms frame budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/BenchBattleField.h"
#include "bench/BenchDataDir.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Random.h"
#include "game/actors/MonsterInfoMgr.h"
#include "game/autoplay/SceneView.h"
#include "game/battle/BattleEntry.h"
#include "game/battle/BattleInfoMgr.h"
#include "game/battle/BattleScene.h"
#include "game/battle/MapInfoMgr.h"
#include "game/partners/PartnerData.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/profile/EquipData.h"
#include "game/profile/ItemMgr.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/profile/SkillData.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr double kBudgetMs = 1000.0 / 60.0;
using Clock = std::chrono::steady_clock;

// The program's run: its "N frames" line (-1 when it failed or printed none).
long long playTutorialAndChapterOne(const std::filesystem::path& dataDir) {
    const std::string cmd = std::string("'") + PANDA_PROGRAM + "' --headless --no-audio --assets '" +
                            PANDA_ASSETS_DIR + "' --data-dir '" + dataDir.string() +
                            "' --seed 1 --clock '2027-01-02 13:00' --autoplay --autoplay-until 10600 2>&1";
    FILE* out = ::popen(cmd.c_str(), "r");
    if (!out) return -1;
    long long frames = -1;
    char line[512];
    while (std::fgets(line, sizeof line, out))
        std::sscanf(line, "panda-hero: %lld frames", &frames);
    return ::pclose(out) == 0 ? frames : -1;
}

void BM_AutoplayProgramTutorialAndChapter1(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("panda-hero-bench-autoplay-" + std::to_string(::getpid()));
    double seconds = 0;
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir, ec);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        const long long n = playTutorialAndChapterOne(dir);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        if (n <= 0) {
            state.SkipWithError("the program did not play through chapter 1");
            break;
        }
        frames += n;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["frames_per_second"] = seconds > 0 ? static_cast<double>(frames) / seconds : 0.0;
    state.counters["us_per_frame"] = frames ? seconds * 1e6 / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_AutoplayProgramTutorialAndChapter1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AutoplayLookAtBusyFight(benchmark::State& state) {
    const auto dir = openBenchDataDir("autoplay-look");
    engine::FileUtils::getInstance()->setAssetsRoot(PANDA_ASSETS_DIR);
    loadBattleTables();
    BattleInfoMgr::getInstance()->init();
    auto* profile = PlayerInfoMgr::getInstance();
    profile->init(1);
    auto* partners = PartnerInfoManager::getInstance();
    partners->init();
    profile->setMaxPartnerFormation(9);
    for (int i = 0; i < 5; ++i) {
        partners->partnerLvUp(kBenchTeam[i]);
        profile->setPartnerFormation(i, kBenchTeam[i]);
        partners->setPartnerHp(kBenchTeam[i], partners->getBlood(kBenchTeam[i], 0));
    }
    BattleEntry::preloadArmatures();
    auto* director = engine::Director::getInstance();
    director->setRenderer(nullptr);
    director->reset();
    engine::Random::seed(7);
    MapInfoMgr::getInstance()->enterFB(10201);
    director->runWithScene(BattleScene::createScene());
    director->mainLoop(kFrame);
    BattleScene* b = runningBattle();
    holdSecondLevel(b, static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) {
        if (i % 10 == 0) b->attackButtonClick(nullptr, BattleScene::TouchType::BEGAN);
        director->mainLoop(kFrame);
    }
    double nodes = 0, us = 0;
    SceneView v; // kept from look to look, as the autoplayer keeps it
    for (auto _ : state) {
        const auto t0 = Clock::now();
        v.refresh();
        us += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        nodes += static_cast<double>(v.nodes().size());
        benchmark::DoNotOptimize(v.nodes().data());
    }
    const double looks = static_cast<double>(state.iterations());
    state.counters["nodes"] = nodes / looks;
    state.counters["us_per_node"] = nodes > 0 ? us / nodes : 0.0;
    state.counters["budget_share"] = us / looks / (kBudgetMs * 1000.0);
    director->reset();
    closeBenchDataDir(dir);
}
BENCHMARK(BM_AutoplayLookAtBusyFight)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
