// The cost of one battle frame, headless: the biggest wave of any stage (ten monsters, 10201's
// second level) against the hero and five partners, with the hero attacking all the time. Each
// frame runs the battle's update, its AI tick every 0.5 s, the physics contacts, the actions and
// the armatures. The counter "budget" is the mean frame time as a fraction of 1/60 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

#include "bench/BenchBattleField.h"
#include "bench/BenchDataDir.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/host/TestHost.h"
#include "engine/render/NullRenderer.h"
#include "engine/storage/UserDefault.h"
#include "game/actors/Monster.h"
#include "game/actors/MonsterInfoMgr.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"
#include "game/battle/BattleInfoMgr.h"
#include "game/battle/BattleScene.h"
#include "game/battle/MapInfoMgr.h"
#include "game/partners/PartnerData.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/profile/EquipData.h"
#include "game/profile/ItemMgr.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/profile/SkillData.h"

namespace fs = std::filesystem;

namespace {
constexpr float kFrame = 1.f / 60.f;
constexpr double kBudgetMs = 1000.0 / 60.0;

std::string anim(const std::string& name, int frames, int loop,
                 const std::vector<std::pair<int, std::string>>& events = {}) {
    std::string xml = "    <animation name=\"" + name + "\" duration=\"" + std::to_string(frames) +
                      "\" fps=\"60\" loop=\"" + std::to_string(loop) + "\">\n";
    for (const auto& [f, e] : events)
        xml += "      <event frame=\"" + std::to_string(f) + "\" name=\"" + e + "\"/>\n";
    return xml + "    </animation>\n";
}

// Bodies for every fighter of the bench: the hero's five layers, the field's monsters and the
// partners, with the animation and frame-event names they play.
void registerArmatures(const std::set<std::string>& fighters) {
    std::string common =
        anim("stand", 20, 0) + anim("walk", 20, 0) + anim("hit", 12, 1) + anim("death", 30, 1);
    std::string panda = common + anim("act01", 30, 1, {{15, "attack1_1"}}) +
                        anim("act02", 30, 1, {{15, "attack2_1"}}) +
                        anim("act03", 30, 1, {{10, "attack3_1"}, {20, "attack3_2"}});
    std::string fighter = common + anim("act01", 30, 1, {{15, "attack1"}}) +
                          anim("act02", 30, 1, {{10, "attack2"}, {20, "attack2"}}) +
                          anim("act03", 30, 1, {{15, "attack3"}});
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skeleton name=\"bench\">\n";
    for (const char* layer :
         {"panda", "panda_weapon_top", "panda_weapon_bottom", "panda_shadow", "panda_effect"})
        xml += "  <armature name=\"" + std::string(layer) + "\">\n    <bone name=\"root\"/>\n" + panda +
               "  </armature>\n";
    for (const auto& name : fighters)
        xml +=
            "  <armature name=\"" + name + "\">\n    <bone name=\"root\"/>\n" + fighter + "  </armature>\n";
    xml += "  <armature name=\"effect_hit\">\n    <bone name=\"root\"/>\n" + anim("effect_hit", 10, 1) +
           "  </armature>\n";
    xml += "</skeleton>\n";
    engine::ArmatureDataManager::getInstance()->addSkeletonText(xml, "bench", "bench");
}

struct BenchBattle {
    BenchBattle() {
        dir = openBenchDataDir("battle");
        loadBattleTables();
        PartnerInfoManager::installProfilePartners();
        auto* p = PlayerInfoMgr::getInstance();
        p->init(1);
        PartnerInfoManager::getInstance()->init();
        p->setMaxPartnerFormation(9);
        for (int i = 0; i < 5; ++i) {
            PartnerInfoManager::getInstance()->partnerLvUp(kBenchTeam[i]);
            p->setPartnerFormation(i, kBenchTeam[i]);
        }
        std::set<std::string> fighters;
        for (int id : {1205, 1206, 1207, 1208})
            fighters.insert(MapInfoMgr::getInstance()->getMonsterData(id)["monsterPic"]);
        for (int id : kBenchTeam)
            fighters.insert(PartnerData::getInstance()->getPartnerInfo(id)["PartnerDB"]);
        registerArmatures(fighters);
        engine::Random::seed(7);
        director = engine::Director::getInstance();
        director->reset();
        director->setRenderer(&renderer);
    }
    ~BenchBattle() {
        director->reset();
        closeBenchDataDir(dir);
    }
    // 10201 on its second level: the ten-monster wave 144, kept alive.
    BattleScene* start() {
        // 10201 is a second field: the partners come with the health they had in 10200.
        auto* partners = PartnerInfoManager::getInstance();
        for (int id : {11, 12, 21, 22, 31})
            partners->setPartnerHp(id, partners->getBlood(id, 0));
        MapInfoMgr::getInstance()->enterFB(10201);
        director->runWithScene(BattleScene::createScene());
        director->mainLoop(kFrame);
        BattleScene* b = runningBattle();
        holdSecondLevel(b);
        for (int i = 0; i < 60; ++i)
            director->mainLoop(kFrame);
        return b;
    }
    fs::path dir;
    engine::Director* director = nullptr;
    engine::NullRenderer renderer;
};

BenchBattle& bench() {
    static BenchBattle b;
    return b;
}

void BM_BattleFrameBiggestWaveFivePartners(benchmark::State& state) {
    auto& b = bench();
    BattleScene* battle = b.start();
    double totalMs = 0;
    int frames = 0;
    for (auto _ : state) {
        if (frames % 10 == 0) battle->attackButtonClick(nullptr, BattleScene::TouchType::BEGAN);
        auto t0 = std::chrono::steady_clock::now();
        b.director->mainLoop(kFrame);
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    state.counters["monsters"] = static_cast<double>(battle->getEnemys().size());
    state.counters["partners"] = static_cast<double>(battle->getpartners().size());
    state.counters["budget"] = frames ? totalMs / frames / kBudgetMs : 0.0;
}
BENCHMARK(BM_BattleFrameBiggestWaveFivePartners)->Unit(benchmark::kMicrosecond);

// The AI tick alone (it runs every 30th frame).
void BM_BattleAITick(benchmark::State& state) {
    auto& b = bench();
    BattleScene* battle = b.start();
    for (auto _ : state)
        battle->enemyAIMove(0.5f);
    state.counters["per_frame_share"] = 1.0 / 30.0;
}
BENCHMARK(BM_BattleAITick)->Unit(benchmark::kMicrosecond);

// One attack step resolved against the whole wave.
void BM_BattleEnemyBeHit(benchmark::State& state) {
    auto& b = bench();
    BattleScene* battle = b.start();
    battle->attackButtonClick(nullptr, BattleScene::TouchType::BEGAN);
    for (auto _ : state)
        battle->heroAttack();
}
BENCHMARK(BM_BattleEnemyBeHit)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
