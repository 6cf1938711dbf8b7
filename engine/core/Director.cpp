/*
 * Drives the engine frame by frame and keeps scene changes out of the middle of a frame.
 * replaceScene, pushScene and popScene share one pending slot, so the latest request wins, and
 * mainLoop applies it before updating and drawing. The stack owns a reference to each scene on it,
 * while _runningScene merely points at the current one. Objects autoreleased during a frame last
 * until the pool is drained at its end.
 */
#include "engine/core/Director.h"

#include <cstdio>

#include "engine/core/ActionManager.h"
#include "engine/core/DisplayView.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Renderer.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes freed while the process exits still reach the scheduler and friends.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()), _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()) {
    registerActionManager();
}

void Director::registerActionManager() {
    ActionManager* am = _actionManager.get();
    _scheduler->scheduleUpdate([am](float dt) { am->update(dt); }, static_cast<void*>(am),
                               Scheduler::PRIORITY_SYSTEM, false);
}

void Director::setDisplayView(DisplayView* view) {
    if (view == _view) return;
    // Retain comes before release, in case the old view holds the last other reference to the new
    // one.
    if (view) view->retain();
    if (_view) _view->release();
    _view = view;
}

Size Director::getWinSize() const {
    return _view ? _view->getDesignResolutionSize() : Size(800.f, 480.f);
}

Size Director::getVisibleSize() const {
    return _view ? _view->getVisibleSize() : getWinSize();
}

Vec2 Director::getVisibleOrigin() const {
    return _view ? _view->getVisibleOrigin() : Vec2();
}

void Director::setAnimationInterval(float seconds) {
    // Zero or a negative value is ignored and the previous interval stays.
    if (seconds > 0.f) _animationInterval = seconds;
}

// ---- scenes ----

void Director::enterScene(Scene* scene) {
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::exitScene(Scene* scene, bool cleanup) {
    scene->onExitTransitionDidStart();
    scene->onExit();
    if (cleanup) scene->cleanup();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: null scene");
        return;
    }
    if (_runningScene || !_sceneStack.empty()) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    _sceneStack.push_back(scene);
    _runningScene = scene;
    enterScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: null scene");
        return;
    }
    // Nothing has to be left first, so the scene enters at once. runWithScene comes back here only
    // when a scene is already held, so the two do not call each other in a loop.
    if (!_runningScene && _sceneStack.empty() && _pending == Pending::NONE) {
        runWithScene(scene);
        return;
    }
    // Retained before the queued scene is released, so asking for the same scene twice does not
    // free it.
    scene->retain();
    if (_nextScene) _nextScene->release();
    _nextScene = scene;
    _pending = Pending::REPLACE;
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("Director::pushScene: null scene");
        return;
    }
    scene->retain();
    if (_nextScene) _nextScene->release();
    _nextScene = scene;
    _pending = Pending::PUSH;
}

void Director::popScene() {
    // A scene still queued is dropped: a replace followed by a pop before the next frame only
    // pops.
    if (_nextScene) _nextScene->release();
    _nextScene = nullptr;
    _pending = Pending::POP;
}

void Director::applyPendingScene() {
    if (_pending == Pending::NONE) return;
    // Taken first: a callback below may ask for another change, which waits for the next frame.
    Pending pending = _pending;
    Scene* next = _nextScene;
    _pending = Pending::NONE;
    _nextScene = nullptr;
    _eventDispatcher->cancelAllTouches();

    switch (pending) {
    case Pending::REPLACE: {
        if (!_sceneStack.empty()) {
            Scene* old = _sceneStack.back();
            _sceneStack.pop_back();
            // Cleared before the exit callbacks, so getRunningScene returns null while they run.
            _runningScene = nullptr;
            // A scene that is not running gets only the cleanup, without exit callbacks.
            if (old->isRunning())
                exitScene(old, true);
            else
                old->cleanup();
            old->release();
        }
        _sceneStack.push_back(next); // the reference taken by replaceScene
        _runningScene = next;
        enterScene(next);
        break;
    }
    case Pending::PUSH: {
        if (_runningScene && _runningScene->isRunning()) exitScene(_runningScene, false);
        // No retain here: the stack takes over the reference pushScene took.
        _sceneStack.push_back(next);
        _runningScene = next;
        enterScene(next);
        break;
    }
    case Pending::POP: {
        // The last scene is not exited or released here; it stays on the stack and remains the
        // running one.
        if (_sceneStack.size() <= 1) {
            log("Director::popScene: no scene below the running one; ending");
            end();
            break;
        }
        Scene* old = _sceneStack.back();
        _sceneStack.pop_back();
        // Unlike in a replace, the old scene's exit callbacks already see the scene below as the
        // running one.
        _runningScene = _sceneStack.back();
        if (old->isRunning())
            exitScene(old, true);
        else
            old->cleanup();
        old->release();
        enterScene(_runningScene);
        break;
    }
    case Pending::NONE:
        break;
    }
}

// ---- frame loop ----

void Director::pause() {
    _paused = true;
}

void Director::resume() {
    _paused = false;
}

void Director::stopAnimation() {
    if (!_animating) return;
    _animating = false;
    _eventDispatcher->cancelAllTouches();
}

void Director::startAnimation() {
    _animating = true;
}

void Director::mainLoop() {
    mainLoop(_animationInterval);
}

void Director::mainLoop(float dt) {
    // A call made from inside a frame returns at once; otherwise it would drain the pool under the
    // code still running.
    if (!_animating || _inFrame) return;
    _inFrame = true;
    if (dt < 0.f) dt = 0.f;
    if (_pending != Pending::NONE) requestRedraw();
    // Comes before the pause checks, so scenes change even while the engine is paused.
    applyPendingScene();
    // The scheduler below gets the unscaled dt, the scene's systems the scaled one: 0.016 at time
    // scale 0.5 gives them 0.008.
    _deltaTime = _paused ? 0.f : dt * _scheduler->getTimeScale();
    if (!_paused) {
        _scheduler->update(dt);
        if (Scene* scene = _runningScene) scene->stepSystems(_deltaTime);
    }
    bool draw = true;
    // With resting on, running frames keep _redrawFrames at 2; the first two paused frames lower
    // it to 1, then 0, and still draw, and the third rests.
    if (!_paused || !_restWhenPaused)
        requestRedraw(); // running: every frame is drawn, and the first paused ones too
    else if (_redrawFrames > 0)
        --_redrawFrames;
    else
        draw = false;
    _lastFrameRested = !draw;
    if (draw) drawScene();
    // Drained after the drawing, so what the updates autoreleased can still be drawn in this
    // frame.
    AutoreleasePool::getInstance()->clear();
    // Rested frames count too; calls made while stopped do not.
    ++_totalFrames;
    _inFrame = false;
}

void Director::drawScene() {
    if (!_renderer) return;
    // A view that is not ready skips the drawing, but having no view at all does not.
    if (_view && !_view->isOpenGLReady()) return;
    _renderer->beginFrame(getWinSize(), _clearColor);
    if (Scene* scene = _runningScene) {
        // Held during the visit, so the scene outlives it even if its other references go.
        scene->retain();
        scene->visit(*_renderer, AffineTransform::IDENTITY, false);
        scene->release();
    }
    if (_displayStats) {
        TextRun run;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%llu frames  %.1f ms", _totalFrames,
                      static_cast<double>(_deltaTime) * 1000.0);
        run.text = buf;
        run.fontSize = 14.f;
        Vec2 o = getVisibleOrigin();
        _renderer->drawText(run, AffineTransform::translation(o.x + 4.f, o.y + 4.f));
    }
    _renderer->endFrame();
}

void Director::end() {
    // mainLoop does not look at this flag: frames go on until the host stops calling.
    _ending = true;
    if (_view) _view->end();
}

void Director::reset() {
    _restWhenPaused = false;
    _redrawFrames = kRedrawFrames;
    _lastFrameRested = false;
    if (_nextScene) _nextScene->release();
    _nextScene = nullptr;
    _pending = Pending::NONE;
    _eventDispatcher->cancelAllTouches();
    _runningScene = nullptr;
    // Scenes leave from the top down. Those lying under a pushed scene have already exited, so
    // they get only the cleanup.
    while (!_sceneStack.empty()) {
        Scene* s = _sceneStack.back();
        _sceneStack.pop_back();
        if (s->isRunning())
            exitScene(s, true);
        else
            s->cleanup();
        s->release();
    }
    auto* pool = AutoreleasePool::getInstance();
    // Freeing objects can autorelease others, so the pool is drained again, up to four times,
    // stopping early once it is empty.
    for (int i = 0; i < 4 && pool->size() > 0; ++i)
        pool->clear();
    // Done after the scenes are gone, so actions and schedules started by their exit callbacks are
    // cleared too.
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
    _scheduler->setTimeScale(1.f);
    // unscheduleAll also dropped the action manager's own update; without this line no action
    // would step after a reset.
    registerActionManager();
    _eventDispatcher->removeAllEventListeners();
    _eventDispatcher->setEnabled(true);
    _totalFrames = 0;
    _deltaTime = 0.f;
    _paused = false;
    _animating = true;
    _ending = false;
}

} // namespace engine
