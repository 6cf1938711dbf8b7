// Drawing speed of the SDL renderer, offscreen in software (the slowest renderer the game meets):
// - one frame of a busy battle screen: the background, the battle screen's layout, 20 fighters
//   (armatures when their files and pictures are among the assets, else stand-ins of 10 turned
//   parts each) and 40 labels, reported as a
//   share of the 16.67 ms frame budget ("budget" = 1.0 is the whole budget);
// - the per-frame cost of one label whose text does not change (its texture is kept) against
//   one whose text changes every frame (a new texture each frame).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;

struct Offscreen {
    Offscreen() {
        FileUtils::getInstance()->setAssetsRoot(PANDA_ASSETS_DIR);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<SdlRenderer>(sdl);
        renderer->setPresentOnEndFrame(false);
    }
    ~Offscreen() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    void frame(Node* root) {
        renderer->beginFrame({800, 480}, Color4B::BLACK);
        root->visit(*renderer, AffineTransform::IDENTITY, false);
        renderer->endFrame();
    }
    SDL_Surface* surface;
    SDL_Renderer* sdl;
    std::unique_ptr<SdlRenderer> renderer;
};

// A fighter: an armature of the game when its files are there, else ten parts that turn.
Node* fighter(int i) {
    static const char* kNames[] = {"01rabbit", "01sloth", "02crab", "02jellyfish", "05cat"};
    const char* name = kNames[i % 5];
    std::string dir = std::string("armatures/") + name;
    // (The atlas picture must be there too, or the armature would draw nothing.)
    if (FileUtils::getInstance()->isFileExist(dir + "/skeleton.xml") &&
        FileUtils::getInstance()->isFileExist(dir + "/texture.png") &&
        ArmatureDataManager::getInstance()->addArmatureFileInfo(dir + "/skeleton.xml", dir + "/texture.xml",
                                                                name)) {
        if (Armature* a = Armature::create(name)) {
            if (a->getAnimation()) a->getAnimation()->playWithIndex(0);
            return a;
        }
    }
    Node* n = Node::create();
    for (int p = 0; p < 10; ++p) {
        Sprite* part = Sprite::create(p % 2 ? "battle_skill1_1.png" : "img_joystick.png");
        part->setScale(0.25f);
        part->setPosition(static_cast<float>(p % 3) * 12.f, static_cast<float>(p / 3) * 14.f);
        part->setRotation(static_cast<float>(p * 17 % 40 - 20));
        n->addChild(part);
    }
    return n;
}

Scene* busyBattle() {
    Scene* scene = Scene::create();
    Sprite* back = Sprite::create("battleView/bg_1_back.png");
    back->setPosition(400, 240);
    scene->addChild(back);
    Sprite* bg = Sprite::create("battleView/bg_1_1.png");
    bg->setPosition(400, 240);
    scene->addChild(bg);
    for (int i = 0; i < 20; ++i) {
        Node* f = fighter(i);
        f->setPosition(60.f + static_cast<float>(i % 10) * 70.f, 120.f + static_cast<float>(i / 10) * 90.f);
        f->setScaleX(i % 2 ? -1.f : 1.f); // facing both ways
        scene->addChild(f);
    }
    // The battle screen's widgets, when the layout is among the assets.
    if (FileUtils::getInstance()->isFileExist(ui::LayoutReader::fileNameFor("SceneUI/BattleScene")))
        scene->addChild(ui::LayoutReader::createNode("SceneUI/BattleScene"));
    for (int i = 0; i < 40; ++i) {
        auto* t = ui::Text::create(i % 2 ? "熊猫人 Lv." + std::to_string(i) : std::to_string(1000 + i * 37),
                                   "", i % 3 ? 18.f : 24.f);
        t->setPosition({30.f + static_cast<float>(i % 8) * 100.f, 20.f + static_cast<float>(i / 8) * 90.f});
        scene->addChild(t);
    }
    return scene;
}

// The share of the frame budget one iteration took (1.0 = all of 16.67 ms).
struct Budget {
    explicit Budget(benchmark::State& s) : state(s), start(std::chrono::steady_clock::now()) {}
    ~Budget() {
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double perFrame = state.iterations() ? seconds / static_cast<double>(state.iterations()) : 0.0;
        state.counters["budget_share"] = perFrame / kFrameBudgetSeconds;
    }
    benchmark::State& state;
    std::chrono::steady_clock::time_point start;
};

void BM_BusyBattleFrame(benchmark::State& state) {
    Offscreen out;
    Scene* scene = busyBattle();
    scene->retain();
    out.frame(scene); // pictures and texts loaded before timing
    if (const char* dir = std::getenv("PANDA_SCREENSHOT_DIR"))
        out.renderer->saveScreenshot((fs::path(dir) / "bench-busy-battle.png").string());
    {
        Budget b(state);
        for (auto _ : state)
            out.frame(scene);
    }
    state.counters["draw_calls"] = out.renderer->stats().drawCalls;
    scene->release();
}
BENCHMARK(BM_BusyBattleFrame)->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& state) {
    Offscreen out;
    Scene* scene = Scene::create();
    scene->retain();
    {
        Budget b(state);
        for (auto _ : state)
            out.frame(scene);
    }
    scene->release();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_LabelUnchanged(benchmark::State& state) {
    Offscreen out;
    Scene* scene = Scene::create();
    scene->retain();
    auto* t = ui::Text::create("金币 123456", "", 24.f);
    t->setPosition({400, 240});
    scene->addChild(t);
    for (auto _ : state)
        out.frame(scene);
    state.counters["text_builds"] = out.renderer->stats().textBuilds;
    scene->release();
}
BENCHMARK(BM_LabelUnchanged)->Unit(benchmark::kMicrosecond);

void BM_LabelChanging(benchmark::State& state) {
    Offscreen out;
    Scene* scene = Scene::create();
    scene->retain();
    auto* t = ui::Text::create("金币 0", "", 24.f);
    t->setPosition({400, 240});
    scene->addChild(t);
    int n = 0;
    for (auto _ : state) {
        t->setString("金币 " + std::to_string(++n));
        out.frame(scene);
    }
    state.counters["text_builds"] = out.renderer->stats().textBuilds;
    scene->release();
}
BENCHMARK(BM_LabelChanging)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
