// The busiest fight, drawn and updated:
// - drawing: the hero, five partners and the ten-monster wave of 10201's second level, with
//   the game's real pictures and armatures and damage numbers flying, drawn frame after frame by
//   SDL's software renderer (the renderer of every machine without an accelerated one) onto a
//   surface of the window's format. It reports the draw calls per frame, the turned parts the
//   renderer laid out itself per frame, the mean and 99th-percentile drawn frame time, and as
//   "engine_over_sdl" the ratio of a drawn frame to the same frame's SDL calls replayed in plain
//   SDL. Composed (composed:1, the default on the software renderer) the renderer does nearly all
//   the pixel work itself and its SDL calls are the frame's one upload and one copy (and what SDL
//   draws into the composed frame for it), so the ratio is large and says only how little is left
//   to SDL; drawn copy by copy (composed:0) it is what the engine adds on top of SDL itself,
//   laying out the turned parts among it;
//   "cpu_" figures count this thread's processor time only, for a machine busy with other work;
// - updating: the headless frame (battle update, AI, physics, actions, armatures) with 16, 46 and
//   116 fighters on the field, as a share of the 16.67 ms frame budget and per fighter (so that
//   growth with the crowd shows), and the allocations (operator new calls of this program) per
//   steady frame: of the whole frame, of the physics step alone and of the AI tick alone; and the
//   allocations of a drawn frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "bench/BenchBattleField.h"
#include "bench/BenchDataDir.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SdlRenderer.h"
#include "game/actors/Monster.h"
#include "game/actors/MonsterInfoMgr.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"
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

// Every allocation of this program, counted (the benchmarks read the count around what they
// measure).
namespace {
std::atomic<unsigned long long> gAllocations{0};
void* counted(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* countedAligned(std::size_t size, std::align_val_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
} // namespace
void* operator new(std::size_t size) {
    return counted(size);
}
void* operator new[](std::size_t size) {
    return counted(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a) {
    return countedAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return countedAligned(size, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

unsigned long long allocations() {
    return gAllocations.load(std::memory_order_relaxed);
}

constexpr float kFrame = 1.f / 60.f;
constexpr double kBudgetMs = 1000.0 / 60.0;

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}
// This thread's processor time, in ms: on a busy machine the wall clock also counts the time
// other programs had the processor.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct BusyFight {
    BusyFight() {
        dir = openBenchDataDir("busy-fight");
        engine::FileUtils::getInstance()->setAssetsRoot(PANDA_ASSETS_DIR);
        loadBattleTables();
        BattleInfoMgr::getInstance()->init();
        auto* p = PlayerInfoMgr::getInstance();
        p->init(1);
        PartnerInfoManager::getInstance()->init();
        p->setMaxPartnerFormation(9);
        for (int i = 0; i < 5; ++i) {
            PartnerInfoManager::getInstance()->partnerLvUp(kBenchTeam[i]);
            p->setPartnerFormation(i, kBenchTeam[i]);
        }
        BattleEntry::preloadArmatures();
        director = engine::Director::getInstance();
        director->reset();
    }
    ~BusyFight() {
        director->setRenderer(nullptr);
        director->reset();
        closeBenchDataDir(dir);
    }

    // 10201 on its second level with `extraWaves` more copies of its wave; everyone kept alive.
    BattleScene* start(int extraWaves) {
        director->setRenderer(nullptr);
        director->reset();
        engine::Random::seed(7);
        auto* partners = PartnerInfoManager::getInstance();
        for (int id : kBenchTeam)
            partners->setPartnerHp(id, partners->getBlood(id, 0));
        MapInfoMgr::getInstance()->enterFB(10201);
        director->runWithScene(BattleScene::createScene());
        director->mainLoop(kFrame);
        BattleScene* b = runningBattle();
        holdSecondLevel(b, extraWaves);
        for (int i = 0; i < 120; ++i)
            step(b, i);
        return b;
    }
    // One headless frame, the hero attacking all the time.
    void step(BattleScene* b, int frame) {
        if (frame % 10 == 0) b->attackButtonClick(nullptr, BattleScene::TouchType::BEGAN);
        director->mainLoop(kFrame);
    }
    std::filesystem::path dir;
    engine::Director* director = nullptr;
};

BusyFight& fight() {
    static BusyFight f;
    return f;
}

// The game's window as SDL's software renderer draws it: its surface is XRGB8888, under X and
// headless alike.
struct Software {
    explicit Software(bool composing = true) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_XRGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<engine::SdlRenderer>(sdl, surface->format->format);
        renderer->setPresentOnEndFrame(false);
        renderer->setComposing(composing);
    }
    ~Software() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    void draw(engine::Scene* scene) {
        renderer->beginFrame({800, 480}, engine::Color4B::BLACK);
        scene->visit(*renderer, engine::AffineTransform::IDENTITY, false);
        renderer->endFrame();
    }
    SDL_Surface* surface;
    SDL_Renderer* sdl;
    std::unique_ptr<engine::SdlRenderer> renderer;
};

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
    return v[i];
}

void BM_BusyFightDrawn(benchmark::State& state) {
    auto& f = fight();
    BattleScene* b = f.start(0);
    Software out(state.range(0) != 0);
    engine::Scene* scene = f.director->getRunningScene();
    out.draw(scene); // pictures and texts loaded before timing
    std::vector<double> drawMs, drawCpuMs;
    double drawCalls = 0, maxDrawCalls = 0, replayMs = 0, turned = 0;
    int frame = 0, replays = 0;
    for (auto _ : state) {
        f.step(b, frame++);
        auto t0 = Clock::now();
        const double c0 = threadMs();
        out.draw(scene);
        drawCpuMs.push_back(threadMs() - c0);
        drawMs.push_back(msSince(t0));
        const double calls = out.renderer->stats().drawCalls;
        turned += out.renderer->stats().turnedParts;
        drawCalls += calls;
        maxDrawCalls = std::max(maxDrawCalls, calls);
        if (frame % 8 == 0) {
            // The same frame once more, its SDL calls recorded, then replayed in plain SDL.
            engine::SdlRenderer::CallLog log;
            out.renderer->setCallLog(&log);
            out.draw(scene);
            out.renderer->setCallLog(nullptr);
            auto r0 = Clock::now();
            engine::SdlRenderer::replay(out.sdl, log);
            replayMs += msSince(r0);
            ++replays;
        }
    }
    const double n = static_cast<double>(drawMs.size());
    double mean = 0;
    for (double ms : drawMs)
        mean += ms;
    mean = n > 0 ? mean / n : 0.0;
    state.counters["fighters"] = static_cast<double>(1 + b->getpartners().size() + b->getEnemys().size());
    state.counters["draw_calls"] = n > 0 ? drawCalls / n : 0.0;
    state.counters["draw_calls_max"] = maxDrawCalls;
    state.counters["turned_parts"] = n > 0 ? turned / n : 0.0; // laid out by the renderer, per frame
    state.counters["draw_mean_ms"] = mean;
    state.counters["draw_p99_ms"] = percentile(drawMs, 0.99);
    state.counters["p99_budget_share"] = percentile(drawMs, 0.99) / kBudgetMs;
    double cpuMean = 0;
    for (double ms : drawCpuMs)
        cpuMean += ms;
    state.counters["cpu_mean_ms"] = n > 0 ? cpuMean / n : 0.0;
    state.counters["cpu_p99_ms"] = percentile(drawCpuMs, 0.99);
    state.counters["engine_over_sdl"] = replays && replayMs > 0 ? mean / (replayMs / replays) : 0.0;
}
// composed:1 composes the frame in the renderer (the default on SDL's software renderer);
// composed:0 draws it copy by copy through SDL, as before composing.
BENCHMARK(BM_BusyFightDrawn)
    ->ArgName("composed")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

// The damage numbers playing on the field's fighters now (their children at the numbers' z).
size_t damageNumbersOn(BattleScene* b) {
    size_t n = 0;
    auto count = [&n](engine::Node* fighter) {
        for (engine::Node* c : fighter->getSortedChildren())
            n += c->getLocalZOrder() == 15000 ? 1 : 0;
    };
    if (b->getPlayer()) count(b->getPlayer());
    for (auto* p : b->getpartners())
        count(p);
    for (auto* m : b->getEnemys())
        count(m);
    return n;
}

// The headless update of a frame with 16, 46 or 116 fighters (0, 3 or 10 extra waves).
void BM_BusyFightUpdate(benchmark::State& state) {
    auto& f = fight();
    BattleScene* b = f.start(static_cast<int>(state.range(0)));
    engine::PhysicsWorld* contacts = f.director->getRunningScene()->getPhysicsWorld();
    double totalMs = 0, cpuMs = 0, liveNumbers = 0, touching = 0;
    unsigned long long countingAllocations = 0; // the benchmark's own, left out
    int frame = 0;
    const unsigned long long a0 = allocations();
    for (auto _ : state) {
        auto t0 = Clock::now();
        const double c0 = threadMs();
        f.step(b, frame++);
        cpuMs += threadMs() - c0;
        totalMs += msSince(t0);
        const unsigned long long c0a = allocations();
        liveNumbers += static_cast<double>(damageNumbersOn(b));
        touching += contacts ? static_cast<double>(contacts->getContactCount()) : 0.0;
        countingAllocations += allocations() - c0a;
    }
    const unsigned long long frameAllocations = allocations() - a0 - countingAllocations;
    const double fighters = static_cast<double>(1 + b->getpartners().size() + b->getEnemys().size());
    // The physics step and the AI tick alone, run again on the field as the frames left it (no
    // body moves in between, so the physics step reports nothing new).
    constexpr int kAlone = 120;
    engine::Scene* scene = f.director->getRunningScene();
    engine::PhysicsWorld* world = scene->getPhysicsWorld();
    unsigned long long physics = 0, ai = 0;
    if (world) {
        world->step(*scene, kFrame);
        const unsigned long long p0 = allocations();
        for (int i = 0; i < kAlone; ++i)
            world->step(*scene, kFrame);
        physics = allocations() - p0;
    }
    b->enemyAIMove(0.5f);
    const unsigned long long t0 = allocations();
    for (int i = 0; i < kAlone; ++i)
        b->enemyAIMove(0.5f);
    ai = allocations() - t0;

    state.counters["fighters"] = fighters;
    state.counters["budget_share"] = frame ? totalMs / frame / kBudgetMs : 0.0;
    state.counters["cpu_budget_share"] = frame ? cpuMs / frame / kBudgetMs : 0.0;
    state.counters["cpu_us_per_fighter"] = frame ? cpuMs * 1000.0 / frame / fighters : 0.0;
    // What the game shows grows with the crowd: the damage numbers on the field, each a timeline.
    // and the pairs of bodies touching (a crowd packed around the hero touches it all).
    state.counters["damage_numbers"] = frame ? liveNumbers / frame : 0.0;
    state.counters["contacts"] = frame ? touching / frame : 0.0;
    state.counters["allocs_per_frame"] = frame ? static_cast<double>(frameAllocations) / frame : 0.0;
    state.counters["physics_allocs_per_step"] = static_cast<double>(physics) / kAlone;
    state.counters["ai_allocs_per_tick"] = static_cast<double>(ai) / kAlone;
}
BENCHMARK(BM_BusyFightUpdate)->Arg(0)->Arg(3)->Arg(10)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The allocations of a drawn frame of the busiest fight (engine and SDL together), counted apart
// from the drawing benchmark's timing: the scene is stepped between draws, outside the count.
void BM_BusyFightDrawAllocations(benchmark::State& state) {
    auto& f = fight();
    BattleScene* b = f.start(0);
    Software out(state.range(0) != 0);
    engine::Scene* scene = f.director->getRunningScene();
    out.draw(scene); // pictures, texts and caches made before counting
    unsigned long long drawAllocations = 0;
    int frame = 0;
    for (auto _ : state) {
        f.step(b, frame++);
        const unsigned long long a0 = allocations();
        out.draw(scene);
        drawAllocations += allocations() - a0;
    }
    state.counters["allocs_per_drawn_frame"] = frame ? static_cast<double>(drawAllocations) / frame : 0.0;
}
BENCHMARK(BM_BusyFightDrawAllocations)
    ->ArgName("composed")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
