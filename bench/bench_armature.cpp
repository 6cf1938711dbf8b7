// Frame costs of the skeletal animation and the contact world, against the 16.67 ms frame:
// 30 fighter-sized armatures stepped and drawn through one engine frame, and one physics step
// with 60 bodies on the field.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderer.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr float kFrame = 1.f / 60.f;

// A fighter about as rich as the game's: 24 bones in a tree, a slot on each, six animations of
// 24 to 48 frames with a key every 4 frames on every bone and a few frame events.
std::string fighterSkeleton() {
    // The root b0 has no parent. Bone i hangs from bone (i - 1) / 2, so b1 and b2 hang from b0 and
    // b5 from b2, and a parent is written before its children.
    std::string s = "<skeleton name='bench'><armature name='fighter'><bone name='b0'/>";
    for (int i = 1; i < 24; ++i)
        s += "<bone name='b" + std::to_string(i) + "' parent='b" + std::to_string((i - 1) / 2) + "' x='" +
             std::to_string(i * 3) + "' y='" + std::to_string(10 + i) + "'/>";
    // Eight texture names are shared by the 24 slots and must match the sub names part0 to part7
    // that fighterAtlas() writes. The z values repeat 0 to 4, so slot order and z order differ.
    for (int i = 0; i < 24; ++i)
        s += "<slot name='s" + std::to_string(i) + "' bone='b" + std::to_string(i) + "' z='" +
             std::to_string(i % 5) + "'><display texture='part" + std::to_string(i % 8) + "'/></slot>";
    const char* names[] = {"stand", "walk", "act01", "act02", "hit", "death"};
    for (int a = 0; a < 6; ++a) {
        // Durations run 24, 28 and so on up to 44. Each is a multiple of 4, so the key loop below,
        // which includes its end, puts the last key exactly on the final frame.
        int duration = 24 + a * 4;
        s += std::string("<animation name='") + names[a] + "' duration='" + std::to_string(duration) +
             "' fps='24' loop='0'>";
        for (int b = 0; b < 24; ++b) {
            s += "<bone name='b" + std::to_string(b) + "'>";
            // Rotation stays within -20 to 19: frame 8 on b3 gives 59 % 40 - 20 = -1. Adding b
            // keeps neighbouring bones from sharing a pose.
            for (int f = 0; f <= duration; f += 4)
                s += "<key frame='" + std::to_string(f) + "' rotation='" +
                     std::to_string((f * 7 + b) % 40 - 20) + "' x='" + std::to_string(f % 3) + "'/>";
            s += "</bone>";
        }
        // Frames 6 and 12 lie inside even the shortest animation, so both events can fire in all
        // six.
        s += "<event frame='6' name='attack1_1'/><event frame='12' name='attack1_2'/></animation>";
    }
    return s + "</armature></skeleton>";
}

std::string fighterAtlas() {
    std::string s = "<atlas picture='bench.png'>";
    for (int i = 0; i < 8; ++i)
        s += "<sub name='part" + std::to_string(i) + "' x='" + std::to_string(i * 32) +
             "' y='0' width='32' height='48'/>";
    return s + "</atlas>";
}

// Clearing first lets the benchmark body run repeatedly, as the library does while choosing an
// iteration count, without piling up data. The silent log sink stays installed afterwards.
void setUpData() {
    engine::setLogSink([](const std::string&) {}); // the bench picture does not exist: quiet
    auto* mgr = engine::ArmatureDataManager::getInstance();
    mgr->clear();
    mgr->addSkeletonText(fighterSkeleton(), "bench");
    mgr->addTextureAtlasText(fighterAtlas(), "armatures/bench", "bench");
}

// Call this after the timing loop, when iterations() is the number of frames timed. A total of 250
// ms over 100 iterations gives 2.5 ms per frame and a share of 0.15.
void reportBudget(benchmark::State& state, double totalMs) {
    double perFrame = totalMs / static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = perFrame;
    state.counters["share_of_16.67ms"] = perFrame / kBudgetMs;
}

void BM_Step30ArmaturesOneFrame(benchmark::State& state) {
    setUpData();
    auto* director = engine::Director::getInstance();
    director->reset();
    engine::NullRenderer renderer;
    director->setRenderer(&renderer);
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    const char* plays[] = {"stand", "walk", "act01", "act02", "hit", "death"};
    // The frame callbacks hold a reference to this local, so the armatures must not be stepped
    // after this function returns.
    int events = 0;
    for (int i = 0; i < 30; ++i) {
        engine::Armature* a = engine::Armature::create("fighter");
        a->setPosition(static_cast<float>(20 + i * 25), static_cast<float>(100 + (i % 3) * 80));
        a->setScale(i % 2 ? 0.7f : -0.7f);
        a->getAnimation()->setFrameEventCallFunc(
            [&](engine::Bone*, const std::string&, int, int) { ++events; });
        // With 30 armatures and six names, each animation is played by five of them.
        a->getAnimation()->play(plays[i % 6]);
        scene->addChild(a);
    }
    // One untimed frame keeps first-frame work out of the total.
    director->mainLoop(kFrame);
    double totalMs = 0.0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        director->mainLoop(kFrame); // updates, draws into the null renderer, drains the pool
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    benchmark::DoNotOptimize(events);
    state.counters["draw_calls"] = static_cast<double>(renderer.images.size());
    reportBudget(state, totalMs);
    director->reset();
    // The renderer is a local, so the director must let go of its pointer before this function
    // ends.
    director->setRenderer(nullptr);
}
BENCHMARK(BM_Step30ArmaturesOneFrame);

void BM_PhysicsStep60Bodies(benchmark::State& state) {
    auto* director = engine::Director::getInstance();
    director->reset();
    engine::Scene* scene = engine::Scene::createWithPhysics();
    director->runWithScene(scene);
    engine::PhysicsWorld* world = scene->getPhysicsWorld();
    auto* listener = engine::PhysicsContactListener::create();
    int contacts = 0;
    listener->onContactBegin = [&](engine::PhysicsContact&) {
        ++contacts;
        return true;
    };
    listener->onContactSeparate = [&](engine::PhysicsContact&) { ++contacts; };
    world->addContactListener(listener, 10);
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < 60; ++i) {
        engine::Node* n = engine::Node::create();
        n->setContentSize(engine::Size(150, 200));
        n->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        // x runs from 0 to 767 without wrapping, while y wraps within 100 to 299: body 30 gets 100
        // + 210 % 200 = 110.
        n->setPosition(static_cast<float>(i * 13 % 800), static_cast<float>(100 + i * 7 % 200));
        auto* body = engine::PhysicsBody::createBox(engine::Size(100, 50));
        // Odd and even bodies name each other's category, so contact tests are requested only
        // between the two groups.
        body->setCategoryBitmask(i % 2 ? 1 : 2);
        body->setContactTestBitmask(i % 2 ? 2 : 1);
        n->setPhysicsBody(body);
        scene->addChild(n);
        nodes.push_back(n);
    }
    int frame = 0;
    double totalMs = 0.0;
    for (auto _ : state) {
        // Everyone shuffles a little each frame, so pairs begin and separate.
        for (size_t i = 0; i < nodes.size(); ++i) {
            // Each body moves right for 20 frames and left for 20, a net shift of zero over 40, so
            // long runs don't scatter the crowd. The index offsets the phase: bodies 0 and 20
            // always move in opposite directions.
            float dx = ((frame + static_cast<int>(i)) % 40 < 20) ? 3.f : -3.f;
            nodes[i]->setPositionX(nodes[i]->getPositionX() + dx);
        }
        ++frame;
        // The clock starts after the moves, so ms_per_frame covers the physics step alone, whereas
        // the library's own time includes the moving loop.
        auto t0 = std::chrono::steady_clock::now();
        world->step(*scene, kFrame);
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    benchmark::DoNotOptimize(contacts);
    // This is the count after the last step, not an average, and it is read before the director is
    // reset.
    state.counters["contacts_now"] = static_cast<double>(world->getContactCount());
    reportBudget(state, totalMs);
    director->reset();
}
BENCHMARK(BM_PhysicsStep60Bodies);

} // namespace

BENCHMARK_MAIN();
