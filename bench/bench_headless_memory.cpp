// Memory of a long headless run that draws: the program's own offscreen window and software
// renderer (as `panda-hero --headless --screenshot ...` uses them), 10000 frames of a screen
// full of pictures and labels, nothing presented. The resident size after the first 500 frames
// (pictures and texts loaded) and after the last is reported; a renderer that lets SDL's command
// queue grow without presenting shows it here as tens of KB a frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/host/SdlWindow.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

long residentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

Scene* screenFull() {
    Scene* scene = Scene::create();
    Sprite* bg = Sprite::create("battleView/bg_1_1.png");
    bg->setPosition(400, 240);
    scene->addChild(bg);
    for (int i = 0; i < 60; ++i) {
        Sprite* s = Sprite::create(i % 2 ? "battle_skill1_1.png" : "img_joystick.png");
        s->setScale(0.4f);
        s->setRotation(static_cast<float>(i * 13 % 90));
        s->setPosition(20.f + static_cast<float>(i % 12) * 65.f, 40.f + static_cast<float>(i / 12) * 85.f);
        scene->addChild(s);
    }
    for (int i = 0; i < 20; ++i) {
        auto* t = ui::Text::create("熊猫人 " + std::to_string(i), "", 20.f);
        t->setPosition({40.f + static_cast<float>(i % 5) * 160.f, 30.f + static_cast<float>(i / 5) * 110.f});
        scene->addChild(t);
    }
    return scene;
}

void BM_HeadlessDrawnFramesMemory(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no offscreen video driver");
        return;
    }
    FileUtils::getInstance()->setAssetsRoot(PANDA_ASSETS_DIR);
    SdlWindow::Options options;
    options.hidden = true;
    options.software = true;
    options.vsync = false;
    SdlWindow* window = SdlWindow::create("bench", options);
    if (!window) {
        state.SkipWithError("no offscreen window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    window->retain();
    auto renderer = std::make_unique<SdlRenderer>(window->getRenderer());
    renderer->setPresentOnEndFrame(false); // headless: drawn, never shown
    Scene* scene = screenFull();
    scene->retain();
    auto frame = [&] {
        renderer->beginFrame({800, 480}, Color4B::BLACK);
        scene->visit(*renderer, AffineTransform::IDENTITY, false);
        renderer->endFrame();
    };
    constexpr int kWarmUp = 500, kFrames = 10000;
    long before = 0, after = 0;
    for (auto _ : state) {
        for (int i = 0; i < kWarmUp; ++i)
            frame();
        before = residentKiB();
        for (int i = kWarmUp; i < kFrames; ++i)
            frame();
        after = residentKiB();
    }
    state.counters["rss_after_500_KiB"] = static_cast<double>(before);
    state.counters["rss_after_10000_KiB"] = static_cast<double>(after);
    state.counters["growth_per_frame_B"] =
        static_cast<double>(after - before) * 1024.0 / static_cast<double>(kFrames - kWarmUp);
    scene->release();
    renderer.reset();
    window->release();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_HeadlessDrawnFramesMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
