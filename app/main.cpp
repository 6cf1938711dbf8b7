// panda-hero: the desktop host. Parses the flags, sets up the window, the renderer, the sound and
// the input, runs the game's launch entry and then the frame loop, windowed or headless.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostBridge.h"
#include "engine/host/HostOptions.h"
#include "engine/host/HostScript.h"
#include "engine/host/InputRecorder.h"
#include "engine/host/InputRouter.h"
#include "engine/host/KeyBindings.h"
#include "engine/host/SceneDump.h"
#include "engine/host/SdlWindow.h"
#include "engine/host/WindowMemory.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SdlRenderer.h"
#include "engine/storage/DataDirLock.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/LayoutReader.h"
#include "game/autoplay/Autoplayer.h"
#include "game/battle/BattleEntry.h"
#include "game/foundation/AndroidEventMgr.h"
#include "game/foundation/AppDelegate.h"
#include "game/foundation/AssetCheck.h"
#include "game/foundation/QebSaveData.h"
#include "game/frontend/HubScreens.h"
#include "game/frontend/ShellOpen.h"

#ifndef PANDA_INSTALL_DATADIR
#define PANDA_INSTALL_DATADIR "/usr/local/share/panda-hero"
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// SDL's video drivers and fontconfig keep caches for the life of the process, which the leak
// checker of the asan build would report at exit; they are set up with it looking away.
#define PANDA_LIBRARY_CACHES __lsan::ScopedDisabler pandaLibraryCaches
#else
#define PANDA_LIBRARY_CACHES
#endif

namespace fs = std::filesystem;

namespace {

// The window's title, as the menu entry names the game.
constexpr const char* kTitle = "熊猫人";
// A headless run without --frames or --script: one second of game time.
constexpr long long kDefaultHeadlessFrames = 60;

fs::path binaryDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

// --clock, else $PANDA_HERO_CLOCK (a bad value is a log line and the system's time), else the
// system's time: the calendar the daily rewards read stands still at the time given.
void setClock(const engine::HostOptions& opt) {
    if (opt.clock) {
        engine::Clock::setNow(static_cast<std::time_t>(*opt.clock));
        return;
    }
    const char* env = std::getenv("PANDA_HERO_CLOCK");
    if (!env || !*env) return;
    if (auto t = engine::Clock::parseLocal(env)) {
        engine::Clock::setNow(*t);
    } else {
        engine::log("panda-hero: PANDA_HERO_CLOCK '%s' is not a time (\"YYYY-MM-DD HH:MM\" or @SECONDS); "
                    "the system's time is used",
                    env);
    }
}

// --assets, else $PANDA_HERO_ASSETS, else <bindir>/assets, else the installed data directory
// (relative to the binary first, so an installed tree can be moved).
std::string findAssets(const std::string& flag) {
    if (!flag.empty()) return flag;
    if (const char* env = std::getenv("PANDA_HERO_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path bin = binaryDir();
    for (const fs::path& p : {bin / "assets", bin / ".." / "share" / "panda-hero" / "assets",
                              fs::path(PANDA_INSTALL_DATADIR) / "assets"}) {
        if (fs::is_directory(p, ec)) return fs::weakly_canonical(p, ec).string();
    }
    return (bin / "assets").string();
}

// The game's host channel, with exit wired to the frame loop.
void installDesktopHost() {
    auto host = AndroidEventMgr::makeDesktopHost();
    if (auto* desktop = dynamic_cast<engine::DesktopHost*>(host.get()))
        desktop->setExitHandler([] { engine::Director::getInstance()->end(); });
    engine::HostBridge::setCurrent(std::move(host));
}

// Shows one layout on an empty scene, in place of the running one.
bool showLayout(const std::string& layout) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::ui::LayoutReader::createNode(layout));
    engine::Director::getInstance()->replaceScene(scene);
    return true;
}

// The autoplayer's fingers and keys: the same touch dispatch and key router as the script's.
class HostAutoplayInput : public AutoplayInput {
public:
    explicit HostAutoplayInput(engine::InputRouter& keys) : _keys(keys) {}
    void touchBegan(int id, const engine::Vec2& p) override { touches()->dispatchTouchBegan(id, p); }
    void touchMoved(int id, const engine::Vec2& p) override { touches()->dispatchTouchMoved(id, p); }
    void touchEnded(int id, const engine::Vec2& p) override { touches()->dispatchTouchEnded(id, p); }
    bool keyDown(const std::string& key) override { return _keys.press(key); }
    void keyUp(const std::string& key) override { _keys.release(key); }
    // Only a clock set by --clock (or $PANDA_HERO_CLOCK) moves; the system's time does not.
    bool waitUntilTomorrow() override {
        constexpr std::time_t kDay = 24 * 60 * 60;
        const std::time_t before = engine::Clock::now();
        engine::Clock::advance(kDay);
        return engine::Clock::now() - before >= kDay;
    }

private:
    static engine::EventDispatcher* touches() {
        return engine::Director::getInstance()->getEventDispatcher();
    }
    engine::InputRouter& _keys;
};

struct Host {
    engine::HostOptions opt;
    engine::SdlWindow* window = nullptr; // retained by the Director
    std::unique_ptr<engine::SdlRenderer> renderer;
    engine::InputRouter input;
    std::optional<engine::HostScript> script;
    std::unique_ptr<HostAutoplayInput> autoplayInput;
    std::unique_ptr<Autoplayer> autoplayer;
    std::unique_ptr<engine::InputRecorder> recorder; // --record
    bool sdlVideo = false;
    engine::WindowMemory window0; // the size and fullscreen state the window started with
    bool scriptFailed = false;
    bool outputFailed = false; // a screenshot or dump that could not be written
    bool shotTaken = false;

    engine::ScriptHooks hooks() {
        auto* touches = engine::Director::getInstance()->getEventDispatcher();
        engine::InputRecorder* rec = recorder.get();
        using Touch = engine::InputRecorder::Touch;
        engine::ScriptHooks h;
        // A script's inputs are recorded too (--record with --script): a replay of a replay.
        h.touchBegan = [touches, rec](int id, const engine::Vec2& p) {
            touches->dispatchTouchBegan(id, p);
            if (rec) rec->touch(Touch::Began, id, p);
        };
        h.touchMoved = [touches, rec](int id, const engine::Vec2& p) {
            touches->dispatchTouchMoved(id, p);
            if (rec) rec->touch(Touch::Moved, id, p);
        };
        h.touchEnded = [touches, rec](int id, const engine::Vec2& p) {
            touches->dispatchTouchEnded(id, p);
            if (rec) rec->touch(Touch::Ended, id, p);
        };
        h.tapWidget = [touches, rec](const std::string& name) {
            engine::Node* w = engine::InputRouter::findVisibleWidget(name);
            if (!w) return false;
            const engine::Vec2 at = engine::InputRouter::widgetCentre(w);
            touches->dispatchTap(at);
            if (rec) {
                rec->touch(Touch::Began, engine::HostScript::kTouchId, at);
                rec->touch(Touch::Ended, engine::HostScript::kTouchId, at);
            }
            return true;
        };
        h.keyDown = [this, rec](const std::string& k) {
            const bool bound = input.press(k);
            if (bound && rec) rec->keyDown(k);
            return bound;
        };
        h.keyUp = [this, rec](const std::string& k) {
            input.release(k);
            if (rec) rec->keyUp(k);
        };
        h.screenshot = [this](const std::string& file) {
            if (renderer)
                renderer->requestScreenshot(file);
            else {
                engine::logWarning("panda-hero: no renderer for the screenshot %s", file.c_str());
                outputFailed = true;
            }
        };
        h.dump = [this](const std::string& file) {
            if (!engine::SceneDump::writeRunningScene(file)) outputFailed = true;
        };
        // Whatever a script does may change the screen: a resting (paused) screen redraws.
        auto redraw = [] { engine::Director::getInstance()->requestRedraw(); };
        h.touchBegan = [f = h.touchBegan, redraw](int id, const engine::Vec2& p) { redraw(), f(id, p); };
        h.touchMoved = [f = h.touchMoved, redraw](int id, const engine::Vec2& p) { redraw(), f(id, p); };
        h.touchEnded = [f = h.touchEnded, redraw](int id, const engine::Vec2& p) { redraw(), f(id, p); };
        h.tapWidget = [f = h.tapWidget, redraw](const std::string& n) { return redraw(), f(n); };
        h.keyDown = [f = h.keyDown, redraw](const std::string& k) { return redraw(), f(k); };
        h.keyUp = [f = h.keyUp, redraw](const std::string& k) { redraw(), f(k); };
        h.screenshot = [f = h.screenshot, redraw](const std::string& file) { redraw(), f(file); };
        return h;
    }
};

bool startVideo(Host& host) {
    if (host.opt.headless) {
        // Pixels without a display: SDL's offscreen driver and a software renderer.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    PANDA_LIBRARY_CACHES;
    if (SDL_Init(SDL_INIT_VIDEO | (host.opt.headless ? 0 : SDL_INIT_GAMECONTROLLER)) != 0) {
        engine::logError("panda-hero: SDL video does not start: %s", SDL_GetError());
        return false;
    }
    host.sdlVideo = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    engine::SdlWindow::Options wo;
    wo.width = host.opt.windowWidth;
    wo.height = host.opt.windowHeight;
    wo.hidden = host.opt.headless;
    wo.software = host.opt.headless;
    wo.vsync = !host.opt.headless;
    wo.fullscreen = host.opt.fullscreen && !host.opt.headless;
    if (!host.opt.headless && !host.opt.windowGiven) {
        // The window as the player left it last time.
        host.window0 = engine::WindowMemory::load(engine::FileUtils::getInstance()->getDataDirectory());
        wo.width = host.window0.width;
        wo.height = host.window0.height;
        wo.fullscreen = host.window0.fullscreen;
    } else {
        host.window0.width = wo.width;
        host.window0.height = wo.height;
        host.window0.fullscreen = wo.fullscreen;
    }
    host.window = engine::SdlWindow::create(kTitle, wo);
    if (!host.window) return false;
    host.renderer = std::make_unique<engine::SdlRenderer>(host.window->getRenderer());
    host.renderer->setPresentOnEndFrame(!host.opt.headless);
    auto* director = engine::Director::getInstance();
    director->setDisplayView(host.window);
    director->setRenderer(host.renderer.get());
    // In a window a paused screen (a dialogue waiting, the pause menu) is not redrawn until
    // something changes; headless runs draw every frame for their screenshots.
    director->setRestWhenPaused(!host.opt.headless);
    return true;
}

// The frame loop; returns when the frames are done, the script has run, the window was closed
// or the game asked to quit.
void runFrames(Host& host, AppDelegate& app) {
    auto* director = engine::Director::getInstance();
    engine::ScriptHooks hooks = host.hooks();
    const bool windowed = !host.opt.headless;
    long long limit = host.opt.frames;
    if (limit < 0 && !windowed && !host.script && !host.autoplayer) limit = kDefaultHeadlessFrames;
    if (host.window) {
        host.window->setInputRouter(&host.input);
        host.window->setInputRecorder(host.recorder.get());
        host.window->setLifecycleHandlers([&app] { app.applicationDidEnterBackground(); },
                                          [&app] { app.applicationWillEnterForeground(); });
    }
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    bool scriptRunning = host.script.has_value();
    for (long long frame = 0; limit < 0 || frame < limit; ++frame) {
        if (host.recorder) host.recorder->beginFrame(frame);
        if (host.window) {
            host.window->pollEvents();
            if (host.window->windowShouldClose()) break;
        }
        if (director->isEnding()) break;
        if (scriptRunning) scriptRunning = host.script->step(hooks);
        if (host.autoplayer) {
            host.autoplayer->step();
            if (host.autoplayer->finished()) break;
        }
        bool last_frame = (limit >= 0 && frame + 1 == limit) || (!scriptRunning && host.script && limit < 0);
        if (last_frame && host.renderer && !host.opt.screenshotFile.empty()) {
            host.renderer->requestScreenshot(host.opt.screenshotFile);
            host.shotTaken = true;
            director->requestRedraw();
        }
        if (host.window && host.renderer) {
            host.renderer->setViewport(host.window->getViewportRect(), host.window->getScaleX(),
                                       host.window->getScaleY());
        }
        float dt = director->getAnimationInterval();
        if (windowed) {
            Uint64 now = SDL_GetPerformanceCounter();
            float real = static_cast<float>(now - last) / static_cast<float>(freq);
            last = now;
            // A stall (a dragged window, a breakpoint) must not make the game jump.
            // While recording, every frame is 1/60 s, as a replay steps them.
            if (frame > 0 && !host.recorder) dt = std::clamp(real, 0.f, 1.f / 15.f);
        }
        // The focus frame follows its widget into this frame.
        host.input.updateFocus();
        host.input.update(dt); // presses kept for a widget that was not on screen
        director->mainLoop(dt);
        if (host.renderer && host.renderer->takeFailedScreenshot()) host.outputFailed = true;
        if (last_frame) break;
        if (windowed) {
            if (host.window && host.window->isInBackground()) {
                SDL_WaitEventTimeout(nullptr, 100); // nothing to draw: sleep until the window returns
                --frame;                            // frames in the background do not count
                continue;
            }
            Uint64 spent = SDL_GetPerformanceCounter() - last;
            double left =
                director->getAnimationInterval() - static_cast<double>(spent) / static_cast<double>(freq);
            if (director->didLastFrameRest()) {
                // Nothing moved (a paused screen): sleep to the next frame's time, or until input.
                SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(left * 1000.0)));
            } else if (left > 0.002) {
                SDL_Delay(static_cast<Uint32>(left * 1000.0));
            }
        }
    }
    if (host.script) {
        for (const auto& f : host.script->failures()) {
            engine::logError("panda-hero: %s", f.c_str());
            host.scriptFailed = true;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    auto parsed = engine::HostOptions::parse(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "panda-hero: %s\n\n%s", parsed.error.c_str(),
                     engine::HostOptions::usage("panda-hero").c_str());
        return 2;
    }
    Host host;
    host.opt = parsed.options;
    // The headless autoplayer plays no player's game: its store's commits do not wait for the
    // disk (a crash of the program loses none of them; a power cut only its last moments).
    if (host.opt.headless && host.opt.autoplay) engine::UserDefault::setWaitForDiskOnCommit(false);
    // A normal run shows the program's own lines, warnings and errors; --verbose adds the trace.
    engine::setLogLevel(host.opt.verbose ? engine::LogLevel::Trace : engine::LogLevel::Info);
    if (host.opt.help) {
        std::fputs(engine::HostOptions::usage("panda-hero").c_str(), stdout);
        return 0;
    }
    auto* files = engine::FileUtils::getInstance();
    if (!host.opt.dataDir.empty()) files->setDataDirectory(host.opt.dataDir);
    // One copy of the game per data directory: two would overwrite each other's progress.
    engine::DataDirLock dataLock(files->getDataDirectory());
    if (dataLock.state() == engine::DataDirLock::State::HeldByOther) {
        const std::string text = "The game is already running on the data directory " +
                                 files->getDataDirectory() + "; quit that copy first.";
        std::fprintf(stderr, "panda-hero: %s\n", text.c_str());
        if (!host.opt.headless) {
            // The player's own words for it, as the game's other texts.
            const std::string shown =
                "游戏已经在这个数据目录上运行：" + files->getDataDirectory() + "\n请先退出那个游戏。";
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "熊猫人", shown.c_str(), nullptr);
        }
        return 4;
    }
    files->setAssetsRoot(findAssets(host.opt.assetsDir));
    if (std::error_code aec; !fs::is_directory(files->getAssetsRoot(), aec)) {
        std::fprintf(stderr, "panda-hero: the assets directory %s does not exist\n",
                     files->getAssetsRoot().c_str());
        return 1;
    }
    if (host.opt.seed) engine::Random::seed(*host.opt.seed);
    setClock(host.opt);
    if (!host.opt.recordFile.empty()) host.recorder = std::make_unique<engine::InputRecorder>();
    if (!host.opt.scriptFile.empty()) {
        std::string error;
        host.script = engine::HostScript::load(host.opt.scriptFile, &error);
        if (!host.script) {
            std::fprintf(stderr, "panda-hero: %s\n", error.c_str());
            return 2;
        }
    }
    // The asset check and the widget list run after the launch, without a window or sound.
    if (host.opt.checkAssets || !host.opt.listWidgets.empty()) host.opt.headless = true;

    {
        PANDA_LIBRARY_CACHES;
        (void)engine::FontLibrary::getInstance()->getDefaultFontFile(); // the CJK font, found once
    }
    const std::string dataDir = files->getDataDirectory();
    engine::logInfo("panda-hero: data %s, assets %s", dataDir.c_str(), files->getAssetsRoot().c_str());

    // Pixels are needed for a window, and headless only for screenshots.
    bool scriptShots = false;
    if (host.script)
        for (const auto& c : host.script->commands())
            scriptShots |= c.kind == engine::ScriptCommand::Kind::Screenshot;
    bool wantPixels = !host.opt.headless || !host.opt.screenshotFile.empty() || scriptShots;
    if (wantPixels && !startVideo(host)) {
        if (!host.opt.headless) {
            std::fprintf(stderr, "panda-hero: no window could be opened (try --headless)\n");
            return 1;
        }
        engine::logWarning("panda-hero: no offscreen renderer; screenshots are skipped");
    }
    if (host.window) host.input.onFullscreen = [&host] { host.window->toggleFullscreen(); };

    if (!host.opt.headless && !host.opt.noAudio)
        engine::AudioEngine::setCurrent(engine::SdlAudioEngine::open());

    engine::KeyBindings keys = engine::KeyBindings::defaults();
    fs::path keysFile = fs::path(dataDir) / engine::KeyBindings::kFileName;
    std::error_code ec;
    if (!host.opt.headless && !fs::exists(keysFile, ec)) {
        // A fresh keys.txt for the player to edit.
        if (FILE* f = std::fopen(keysFile.c_str(), "w")) {
            std::fputs(keys.toText().c_str(), f);
            std::fclose(f);
        }
    }
    keys.loadFrom(dataDir);
    host.input.setBindings(std::move(keys));

    installDesktopHost();
    AppDelegate app;
    if (!app.applicationDidFinishLaunching()) {
        engine::logError("panda-hero: the game did not start");
        return 1;
    }
    if (host.opt.checkAssets) return AssetCheck::run(std::cout) == 0 ? 0 : 1;
    if (!host.opt.listWidgets.empty())
        return AssetCheck::listWidgets(host.opt.listWidgets, std::cout) ? 0 : 2;
    if (!host.opt.viewLayout.empty() && !showLayout(host.opt.viewLayout)) return 2;
    bool playable = true;
    if (host.opt.viewLayout.empty()) {
        // The game proper: its own files, and a store that can keep its progress.
        if (auto missing = AssetCheck::missingGameFiles(); !missing.empty()) {
            std::fprintf(stderr, "panda-hero: %s is not the game's assets directory (no %s)\n",
                         files->getAssetsRoot().c_str(), missing.front().c_str());
            return 1;
        }
        // A store that cannot keep the progress: the player is told (the message box) and no slot
        // is played, so a fresh profile never shows over one that could not be read.
        playable = QebSaveData::getInstance()->checkStoreAtStart();
    }
    if (host.opt.enterStage >= 0) {
        // Straight into one fight, as stage selection enters it.
        if (playable &&
            !BattleEntry::enterFromCommandLine(host.opt.slot >= 0 ? host.opt.slot : 1, host.opt.enterStage)) {
            std::fprintf(stderr, "panda-hero: stage %d cannot be entered\n", host.opt.enterStage);
            return 2;
        }
    } else if (!host.opt.openScreen.empty()) {
        if (!HubScreens::isRegistered(host.opt.openScreen)) {
            std::fprintf(stderr, "panda-hero: no screen '%s'; the screens are: %s\n",
                         host.opt.openScreen.c_str(), ShellOpen::knownNames().c_str());
            return 2;
        }
        if (playable &&
            !ShellOpen::openFromCommandLine(host.opt.openScreen, host.opt.slot >= 0 ? host.opt.slot : 1)) {
            std::fprintf(stderr, "panda-hero: the screen '%s' cannot be opened\n",
                         host.opt.openScreen.c_str());
            return 2;
        }
    } else if (host.opt.autoplay) {
        // The autoplayer starts where a player does: on the start screen.
        Autoplayer::Options ao;
        ao.slot = host.opt.slot >= 0 ? host.opt.slot : 1;
        ao.untilStage = host.opt.autoplayUntil;
        host.autoplayInput = std::make_unique<HostAutoplayInput>(host.input);
        host.autoplayer = std::make_unique<Autoplayer>(*host.autoplayInput, AutoplayPolicy::standard(), ao);
    } else if (host.opt.slot >= 0) {
        std::fprintf(stderr, "panda-hero: --slot goes with --enter-stage or --open\n");
        return 2;
    }

    runFrames(host, app);

    auto* director = engine::Director::getInstance();
    if (host.recorder &&
        !host.recorder->write(host.opt.recordFile, static_cast<long long>(director->getTotalFrames())))
        host.outputFailed = true;
    if (host.autoplayer) {
        const AutoplayReport report = host.autoplayer->report();
        engine::logInfo("autoplay: %d stages won in %d attempts, %.0f s of play (%s)",
                        report.summary.stagesWon, report.summary.attempts, report.summary.playSeconds,
                        report.summary.endReason.c_str());
        if (!host.opt.autoplayReport.empty() && !report.write(host.opt.autoplayReport))
            host.outputFailed = true;
    }
    if (!host.opt.dumpFile.empty() && !engine::SceneDump::writeRunningScene(host.opt.dumpFile))
        host.outputFailed = true;
    if (!host.opt.screenshotFile.empty() && host.renderer) {
        // The loop ended before its planned last frame (window closed, game quit): the frame
        // still on the output.
        if ((!host.shotTaken || !host.renderer->lastScreenshotOk()) &&
            !host.renderer->saveScreenshot(host.opt.screenshotFile))
            host.outputFailed = true;
    } else if (!host.opt.screenshotFile.empty()) {
        host.outputFailed = true; // no renderer to take it
    }
    if (host.outputFailed) std::fprintf(stderr, "panda-hero: a screenshot or dump could not be written\n");
    const bool saveFailed = QebSaveData::getInstance()->getHadWriteFailure();
    engine::logInfo("panda-hero: %llu frames", director->getTotalFrames());

    if (host.window && !host.opt.headless) {
        // Remember the window for the next run (its windowed size even when it ends fullscreen).
        engine::WindowMemory m = host.window0;
        m.fullscreen = host.window->isFullscreen();
        if (!m.fullscreen) SDL_GetWindowSize(host.window->getWindow(), &m.width, &m.height);
        m.save(dataDir);
    }
    host.input.focus().releaseAll();

    // Quit cleanly: the store flushed and closed, sound and window gone.
    engine::UserDefault::getInstance()->flush();
    engine::UserDefault::destroyInstance();
    director->setRenderer(nullptr);
    director->reset();
    host.renderer.reset(); // its textures go before the window's renderer
    director->setDisplayView(nullptr);
    engine::AudioEngine::setCurrent(nullptr);
#if !defined(__SANITIZE_ADDRESS__)
    // (Not in the asan build: SDL_Quit unloads the video driver's libraries, orphaning their
    // caches, which the leak checker would then report as ours.)
    if (host.sdlVideo) SDL_Quit();
#endif
    if ((saveFailed || !playable) && host.opt.headless) return 3;
    return host.scriptFailed || host.outputFailed ? 1 : 0;
}
