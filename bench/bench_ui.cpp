// The UI layer against the 16.67 ms frame budget: building the largest layout (about 300 nodes,
// from the file and from the parsed copy the reader keeps), running its timeline, and one frame
// of a screen with 100 widgets (touch listeners, texts, bars, a page view) drawn into the
// recording renderer. "budget%" is the share of one 60 fps frame a single iteration takes.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIHelper.h"

namespace {
// About 16.67 ms. An iteration averaging 1.667 ms is therefore reported by timed() as a budget% of
// 10.
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// Each benchmark holds its own static Setup, so the assets root and the silent log sink are in
// place whichever benchmark runs first or alone. Being static, it is built once even though the
// library may call a benchmark function several times.
struct Setup {
    Setup() {
        engine::FileUtils::getInstance()->setAssetsRoot(PANDA_SOURCE_DIR "/tests/fixtures/ui");
        engine::setLogSink([](const std::string&) {});
    }
};

// Runs fn per iteration and reports the share of a frame one iteration takes.
template <class Fn> void timed(benchmark::State& state, Fn&& fn) {
    // Sums only the time spent inside fn, which is read separately from the library's own timing
    // so that the share can be worked out here.
    double totalMs = 0.0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        fn();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    // Without an iteration there is no average, and the division below would be by zero.
    if (state.iterations() > 0) {
        state.counters["budget%"] =
            totalMs / static_cast<double>(state.iterations()) / kFrameBudgetMs * 100.0;
    }
}
} // namespace

// Clearing the reader's cache is part of the measured work, because the next iteration would
// otherwise build from the parsed copy and not from the file. The node count and the release of
// the tree are timed as well.
static void BM_LoadLargestLayoutFromFile(benchmark::State& state) {
    static Setup setup;
    size_t nodes = 0;
    timed(state, [&] {
        engine::ui::LayoutReader::clearCache();
        engine::Node* root = engine::ui::LayoutReader::createNode("SceneUI/BigScene");
        // Restarted in each iteration, so the counter reports the size of one tree and not the sum
        // over all of them.
        nodes = 0;
        root->enumerateDescendants([&](engine::Node*) {
            ++nodes;
            return false;
        });
        // No main loop runs here to empty the pool, so it is emptied by hand, or the trees of all
        // iterations would pile up. The root must not be used after this; only the plain count
        // outlives it.
        engine::AutoreleasePool::getInstance()->clear();
    });
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_LoadLargestLayoutFromFile)->Unit(benchmark::kMillisecond);

// The untimed first call fills the reader's cache, so the loop measures building nodes and a
// timeline from the parsed copy. Its result is left to the pool, which the first iteration
// empties.
static void BM_BuildLargestLayoutCached(benchmark::State& state) {
    static Setup setup;
    (void)engine::ui::LayoutReader::createNode("SceneUI/BigScene");
    timed(state, [] {
        engine::Node* root = engine::ui::LayoutReader::createNode("SceneUI/BigScene");
        engine::ui::ActionTimeline* tl = engine::ui::LayoutReader::createTimeline("SceneUI/BigScene");
        // The timeline is attached to its node before it is told to play.
        root->runAction(tl);
        tl->gotoFrameAndPlay(0, false);
        engine::AutoreleasePool::getInstance()->clear();
    });
}
BENCHMARK(BM_BuildLargestLayoutCached)->Unit(benchmark::kMillisecond);

// Building the layout stays outside the timing; only the main loop is measured. The step is a
// fixed 1/60 s, so the timeline advances equally per iteration however long a frame really takes.
static void BM_FrameOfLargestLayoutWithTimeline(benchmark::State& state) {
    static Setup setup;
    auto* director = engine::Director::getInstance();
    // The director is a singleton shared by the benchmarks, so what an earlier run left in it is
    // dropped before this one sets up its scene.
    director->reset();
    engine::NullRenderer renderer;
    director->setRenderer(&renderer);
    auto* scene = engine::Scene::create();
    director->runWithScene(scene);
    engine::Node* root = engine::ui::LayoutReader::createNode("SceneUI/BigScene");
    scene->addChild(root);
    auto* tl = engine::ui::LayoutReader::createTimeline("SceneUI/BigScene");
    root->runAction(tl);
    tl->gotoFrameAndPlay(0, true);
    timed(state, [&] { director->mainLoop(1.f / 60.f); });
    // The renderer lives on this function's stack, so the director has to let go of it before
    // returning. The reset comes first, while the renderer still exists.
    director->reset();
    director->setRenderer(nullptr);
}
BENCHMARK(BM_FrameOfLargestLayoutWithTimeline)->Unit(benchmark::kMicrosecond);

// The widgets are split by i % 3 into 34 buttons, 33 texts and 33 loading bars, all on a single
// page of the page view.
static void BM_FrameWith100Widgets(benchmark::State& state) {
    static Setup setup;
    auto* director = engine::Director::getInstance();
    director->reset();
    engine::NullRenderer renderer;
    director->setRenderer(&renderer);
    auto* scene = engine::Scene::create();
    director->runWithScene(scene);
    auto* pv = engine::ui::PageView::create();
    pv->setContentSize(engine::Size(800, 480));
    scene->addChild(pv);
    auto* page = engine::ui::Layout::create();
    pv->addPage(page);
    for (int i = 0; i < 100; ++i) {
        // Ten columns by ten rows inside 800x480: widget 57 is in column 7, row 5, at (565, 255),
        // and the last one is at (715, 435).
        engine::Vec2 at(40.f + static_cast<float>(i % 10) * 75.f, 30.f + static_cast<float>(i / 10) * 45.f);
        engine::ui::Widget* w = nullptr;
        switch (i % 3) {
        case 0:
            w = engine::ui::Button::create("ui/btn.png", "ui/btn_down.png");
            break;
        case 1:
            w = engine::ui::Text::create("熊猫人 " + std::to_string(i), "Arial", 16);
            break;
        default:
            // This branch gets i = 2, 5, ... 98, so the bars are filled to different degrees.
            w = engine::ui::LoadingBar::create("ui/bar_fill.png", static_cast<float>(i));
            break;
        }
        w->setPosition(at);
        w->setScale(0.35f);
        page->addChild(w);
    }
    auto* dispatcher = director->getEventDispatcher();
    int frame = 0;
    timed(state, [&] {
        // A finger on the screen every frame keeps the touch path in the measure.
        engine::Vec2 p(60.f + static_cast<float>(frame % 600), 240.f);
        // Even frames press and odd frames release the same finger one unit further right, as in
        // 60 then 61. The position wraps after 600 frames, an even number, so a press and its
        // release never fall on different sides of the wrap.
        if (frame % 2 == 0)
            dispatcher->dispatchTouchBegan(0, p);
        else
            dispatcher->dispatchTouchEnded(0, p);
        ++frame;
        director->mainLoop(1.f / 60.f);
    });
    director->reset();
    director->setRenderer(nullptr);
}
BENCHMARK(BM_FrameWith100Widgets)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
