// One engine frame over a busy scene: a thousand sprites-sized nodes with updates, a running
// action each and the draw walk into the recording renderer.
#include <benchmark/benchmark.h>

#include "engine/core/Director.h"
#include "engine/core/MoveBy.h"
#include "engine/core/RepeatForever.h"
#include "engine/core/Scene.h"
#include "engine/render/NullRenderer.h"

namespace {
class Busy : public engine::Node {
public:
    static Busy* create() {
        auto* n = new Busy();
        n->init();
        n->autorelease();
        return n;
    }
    void update(float dt) override { setRotation(getRotation() + dt); }
};
} // namespace

static void BM_FrameWithThousandNodes(benchmark::State& state) {
    auto* director = engine::Director::getInstance();
    director->reset();
    engine::NullRenderer renderer;
    director->setRenderer(&renderer);
    auto* scene = engine::Scene::create();
    director->runWithScene(scene);
    for (int i = 0; i < state.range(0); ++i) {
        auto* n = Busy::create();
        n->setContentSize(engine::Size(10, 10));
        scene->addChild(n, i % 5);
        n->scheduleUpdate();
        n->runAction(engine::RepeatForever::create(engine::MoveBy::create(1.f, engine::Vec2(1, 0))));
    }
    for (auto _ : state)
        director->mainLoop(1.f / 60.f);
    director->reset();
    director->setRenderer(nullptr);
}
BENCHMARK(BM_FrameWithThousandNodes)->Arg(100)->Arg(1000);

BENCHMARK_MAIN();
