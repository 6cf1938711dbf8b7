// The fighters against the frame budget (16.67 ms): one AI tick and one engine frame for a full
// battle of 1 hero, 5 partners and 10 monsters, all fighting.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/actors/AI_Behavior.h"
#include "game/actors/BattleField.h"
#include "game/actors/Monster.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"

namespace {

// Writes one skeleton as XML text in memory, so the fighters need no skeleton file. Each picture
// name that buildBattle gives a partner or monster must be among the armature names here.
void registerArmatures() {
    auto anim = [](const std::string& name, int frames, int loop, const std::string& event) {
        std::string a = "<animation name=\"" + name + "\" duration=\"" + std::to_string(frames) +
                        "\" fps=\"60\" loop=\"" + std::to_string(loop) + "\">";
        // The event sits at the middle frame: act01 lasts 30 frames, so attack1_1 is placed at
        // frame 15. An empty event name adds no event, as for stand, walk, hit and death.
        if (!event.empty())
            a += "<event frame=\"" + std::to_string(frames / 2) + "\" name=\"" + event + "\"/>";
        return a + "</animation>";
    };
    std::string body = anim("stand", 20, 0, "") + anim("walk", 20, 0, "") + anim("hit", 12, 1, "") +
                       anim("death", 30, 1, "") + anim("act01", 30, 1, "attack1_1") +
                       anim("act02", 30, 1, "attack2_1") + anim("act03", 30, 1, "attack3_1");
    std::string xml = "<skeleton name=\"bench\">";
    for (const char* name :
         {"panda", "panda_weapon_top", "panda_weapon_bottom", "panda_shadow", "panda_effect", "01monster",
          "01bosslion", "02bossturtle", "04bossbear", "04bosseagle", "05bossgirl"})
        xml += std::string("<armature name=\"") + name + "\"><bone name=\"root\"/>" + body + "</armature>";
    xml +=
        "<armature name=\"effect_hit\"><bone name=\"root\"/>" + anim("effect_hit", 10, 1, "") + "</armature>";
    xml += "</skeleton>";
    engine::ArmatureDataManager::getInstance()->addSkeletonText(xml, "bench", "bench");
}

// Stands in for the battle scene: the fighters are its child nodes, and the BattleField getters
// hand out the same lists that buildBattle fills.
class BenchBattle : public engine::Layer, public BattleField, public AI_Behavior {
public:
    static BenchBattle* create() {
        auto* b = new BenchBattle();
        b->init();
        b->autorelease();
        return b;
    }
    // Balances the retain that buildBattle takes on each partner and monster. The hero has no
    // extra reference, so it is not released here.
    ~BenchBattle() override {
        for (auto* p : partners)
            p->release();
        for (auto* m : monsters)
            m->release();
    }
    Player* getPlayer() const override { return hero; }
    // Returns a copy of the list; the pointers in it carry no added reference.
    std::vector<Partner*> getpartners() const override { return partners; }
    std::vector<Monster*> getEnemys() const override { return monsters; }
    void lootItemEvent(Monster*) override {}

    Player* hero = nullptr;
    std::vector<Partner*> partners;
    std::vector<Monster*> monsters;
};

// A battle where nobody dies: the fighters keep walking, attacking and reeling.
BenchBattle* buildBattle() {
    engine::setLogSink([](const std::string&) {});
    // The library may call a benchmark function several times while it settles the iteration
    // count, so reseeding here starts each battle from the same random sequence.
    engine::Random::seed(1);
    registerArmatures();
    auto* scene = engine::Scene::createWithPhysics();
    auto* battle = BenchBattle::create();
    scene->addChild(battle);
    engine::Director::getInstance()->runWithScene(scene);

    HeroProfile profile;
    // Two billion still fits a 32-bit int, whose limit is 2147483647, and leaves far more health
    // than these hits can use up.
    profile.battleInfo = {{"hp", 2000000000}, {"damage", 1000}, {"defense", 20}};
    profile.skillLevels = {0, 0, 0, 0, -1, -1};
    profile.skillPercents = {{100}, {200}, {300}, {400}};
    battle->hero = Player::createWithProfile(0, profile);
    battle->hero->setInvincible(true);
    battle->hero->setPosition(300, 150);
    battle->addChild(battle->hero, 10, 0);
    const int ids[] = {11, 22, 42, 41, 52};
    const char* pics[] = {"01bosslion", "02bossturtle", "04bossbear", "04bosseagle", "05bossgirl"};
    for (int i = 0; i < 5; ++i) {
        Partner::Row row = {{"PartnerDB", pics[i]}, {"Strength1", "50"}, {"Strength2", "50"}};
        Partner* p = Partner::createWithData(ids[i], row, 2000000000, 100, 10);
        p->setPosition(200.f, 80.f + 35.f * float(i));
        // Offsets run from -70 to 70 in steps of 35; added to the hero's y of 150 they give 80 to
        // 220, the same heights the partners start at.
        p->setFormationOffset({-70.f, -70.f + 35.f * float(i)});
        battle->addChild(p, 10, 1);
        p->retain();
        battle->partners.push_back(p);
    }
    for (int i = 0; i < 10; ++i) {
        Monster::Row row = {{"type", "1"}, {"monsterPic", "01monster"}};
        Monster::Row strength = {{"mHP", "2000000000"}, {"mATK", "10"}, {"mDEF", "0"}};
        Monster* m = Monster::createWithData(1101 + i, row, strength);
        // The row uses integer division before the cast, so monsters pair up by height: i = 7
        // gives x = 450 + 30 * 2 = 510 and y = 80 + 30 * 3 = 170.
        m->setPosition(450.f + 30.f * float(i % 5), 80.f + 30.f * float(i / 2));
        battle->addChild(m, 10, 1);
        m->retain();
        battle->monsters.push_back(m);
    }
    // Let them close in and start fighting first.
    for (int f = 0; f < 600; ++f) {
        // The 600 frames are ten seconds of game time, with 20 AI ticks, at frames 0, 30 and so on
        // up to 570.
        if (f % 30 == 0) battle->AIMove(battle->hero, battle->partners, battle->monsters);
        engine::Director::getInstance()->mainLoop(1.f / 60.f);
    }
    return battle;
}

// Undoes buildBattle's global state, so the next run can register the skeleton and start a scene
// afresh. The battle pointer must not be used after this.
void tearDown() {
    engine::Director::getInstance()->reset();
    engine::ArmatureDataManager::getInstance()->clear();
    engine::setLogSink(nullptr);
}

void BM_AITick(benchmark::State& state) {
    BenchBattle* battle = buildBattle();
    // Timing starts with this loop, so the setup and warm-up are not counted. No frame runs
    // between ticks, so the engine does not advance the fighters here.
    for (auto _ : state)
        battle->AIMove(battle->hero, battle->partners, battle->monsters);
    // A constant printed beside the result for comparison; times are reported in microseconds, so
    // the budget reads as 16670 there.
    state.counters["budget_ms"] = 16.67;
    tearDown();
}
BENCHMARK(BM_AITick)->Unit(benchmark::kMicrosecond);

void BM_FighterFrame(benchmark::State& state) {
    BenchBattle* battle = buildBattle();
    int f = 0;
    for (auto _ : state) {
        // An AI tick every 30 frames keeps them busy, as in a battle.
        if (++f % 30 == 0) {
            // The clock stops around the tick, so the result covers the engine frame alone. The
            // counter rises before the test, which puts the first tick at the 30th iteration.
            state.PauseTiming();
            battle->AIMove(battle->hero, battle->partners, battle->monsters);
            state.ResumeTiming();
        }
        engine::Director::getInstance()->mainLoop(1.f / 60.f);
    }
    state.counters["budget_ms"] = 16.67;
    tearDown();
}
BENCHMARK(BM_FighterFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
