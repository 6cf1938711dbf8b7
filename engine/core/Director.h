#pragma once
// The engine's conductor: the running scene and the scene stack, the frame loop, the scheduler,
// the action manager, the touch dispatcher, the display and the renderer.
//
// One frame = mainLoop(dt): a pending scene change takes effect; unless paused, the scheduler
// ticks (it steps the actions first) and the running scene's systems step; the scene is drawn
// into the renderer when one is set; the autorelease pool is drained; the frame counter advances.
// Nothing here touches a window: the host calls mainLoop from its own loop, tests call it directly.

#include <memory>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

class ActionManager;
class DisplayView;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

class Director {
public:
    static Director* getInstance();

    // ---- display ----
    // Retained. Without a view the design size is 800 x 480 and all of it is visible.
    void setDisplayView(DisplayView* view);
    [[nodiscard]] DisplayView* getDisplayView() const { return _view; }
    void setOpenGLView(DisplayView* view) { setDisplayView(view); }
    [[nodiscard]] DisplayView* getOpenGLView() const { return _view; }
    // The design size.
    [[nodiscard]] Size getWinSize() const;
    [[nodiscard]] Size getVisibleSize() const;
    [[nodiscard]] Vec2 getVisibleOrigin() const;
    [[nodiscard]] Rect getVisibleRect() const { return {getVisibleOrigin(), getVisibleSize()}; }

    // Seconds per frame the host aims for (default 1/60).
    void setAnimationInterval(float seconds);
    [[nodiscard]] float getAnimationInterval() const { return _animationInterval; }
    // The stats line (frame count and frame time) drawn on top of the scene.
    void setDisplayStats(bool show) { _displayStats = show; }
    [[nodiscard]] bool isDisplayStats() const { return _displayStats; }
    // The colour the frame is cleared to (black).
    void setClearColor(const Color4B& c) { _clearColor = c; }

    // ---- scenes ----
    // Makes scene current at once and enters it (when a scene already runs, acts as replaceScene).
    void runWithScene(Scene* scene);
    // At the start of the next frame: the current scene gets onExitTransitionDidStart, onExit,
    // cleanup and is released; the new one gets onEnter then onEnterTransitionDidFinish.
    // Replacing again before that frame supersedes the earlier request.
    void replaceScene(Scene* scene);
    // At the start of the next frame the current scene exits (no cleanup) and stays below.
    void pushScene(Scene* scene);
    // At the start of the next frame the current scene exits with cleanup and the one below enters
    // again. Popping the last scene ends the engine.
    void popScene();
    [[nodiscard]] Scene* getRunningScene() const { return _runningScene; }
    [[nodiscard]] size_t getSceneStackSize() const { return _sceneStack.size(); }

    // ---- frame loop ----
    // Whole-engine pause: updates, timers and actions stop (they gain no time meanwhile); touches
    // are still delivered and the scene is still drawn.
    void pause();
    void resume();
    [[nodiscard]] bool isPaused() const { return _paused; }
    // Going to the background: while stopped, mainLoop does nothing at all.
    void stopAnimation();
    void startAnimation();
    [[nodiscard]] bool isAnimating() const { return _animating; }
    // One frame of dt seconds.
    void mainLoop(float dt);
    // Resting (a windowed host turns it on): while the engine is paused nothing on the screen
    // moves by itself, so once the paused screen has been drawn, frames skip the drawing until
    // something asks for it again (input, a scene change, a resume, a screenshot).
    void setRestWhenPaused(bool rest) { _restWhenPaused = rest; }
    void requestRedraw() { _redrawFrames = kRedrawFrames; }
    // The last frame skipped its drawing: the host may sleep until the next frame's time.
    [[nodiscard]] bool didLastFrameRest() const { return _lastFrameRested; }
    // One frame of the animation interval.
    void mainLoop();
    [[nodiscard]] unsigned long long getTotalFrames() const { return _totalFrames; }
    // dt of the last frame (after the time scale).
    [[nodiscard]] float getDeltaTime() const { return _deltaTime; }

    // ---- parts ----
    [[nodiscard]] Scheduler* getScheduler() const { return _scheduler.get(); }
    [[nodiscard]] ActionManager* getActionManager() const { return _actionManager.get(); }
    [[nodiscard]] EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }
    // Not owned; null = no drawing.
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    [[nodiscard]] Renderer* getRenderer() const { return _renderer; }

    // Asks the host to quit: isEnding() turns true and the view is told to end.
    void end();
    [[nodiscard]] bool isEnding() const { return _ending; }

    // Back to the state of a fresh process, for tests that build several scenes: scenes exit and
    // are dropped, pending changes forgotten, schedules, actions and listeners cleared, the pool
    // drained, counters, pause and animation state reset. The view and renderer are kept.
    void reset();

private:
    Director();
    ~Director() = delete;
    void applyPendingScene();
    void enterScene(Scene* scene);
    void exitScene(Scene* scene, bool cleanup);
    void drawScene();
    void registerActionManager();

    enum class Pending { NONE, REPLACE, PUSH, POP };

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    DisplayView* _view = nullptr;    // retained
    Renderer* _renderer = nullptr;   // not owned
    Scene* _runningScene = nullptr;  // the top of the stack
    std::vector<Scene*> _sceneStack; // retained
    Scene* _nextScene = nullptr;     // retained while pending
    Pending _pending = Pending::NONE;
    float _animationInterval = 1.f / 60.f;
    float _deltaTime = 0.f;
    unsigned long long _totalFrames = 0;
    Color4B _clearColor = Color4B::BLACK;
    bool _displayStats = false;
    bool _paused = false;
    // Frames drawn after a change before a paused screen may rest (the change, then its settling).
    static constexpr int kRedrawFrames = 2;
    bool _restWhenPaused = false;
    int _redrawFrames = kRedrawFrames;
    bool _lastFrameRested = false;
    bool _animating = true;
    bool _ending = false;
    bool _inFrame = false;
};

} // namespace engine
