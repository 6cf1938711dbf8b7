/*
 * Opens an SDL window with a renderer and turns SDL's events into what the game understands.
 * pollEvents() drains the queue into handleEvent(), which sends mouse and finger input through
 * touchAt() to the event dispatcher and passes keys, pad buttons, stick and wheel to the router,
 * if one is set. Touch positions are converted to design coordinates first, using the frame size
 * that syncFrameSize() keeps equal to the renderer's output. Minimising or hiding the window runs
 * the background handler and showing it again the foreground one, while closing only sets a flag.
 */
#include "engine/host/SdlWindow.h"

#include <string>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/host/InputRecorder.h"
#include "engine/host/InputRouter.h"

namespace engine {

namespace {
// The mouse owns touch 0 and fingers count from 1, so a click and a finger at the same time stay
// two separate touches.
constexpr int kMouseTouchId = 0;
constexpr int kFirstFingerTouchId = 1;
} // namespace

namespace {
// True when the renderer draws through an OpenGL driver that is itself software (Mesa's llvmpipe,
// softpipe or swrast); `why` then says so for the log. A renderer the player chose through SDL's
// SDL_RENDER_DRIVER setting is kept as it is.
bool softwareGl(SDL_Renderer* r, std::string* why) {
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return false;
    SDL_RendererInfo info;
    // rfind with position 0 tests for a prefix, so both "opengl" and "opengles2" pass while other
    // backends stop here.
    if (SDL_GetRendererInfo(r, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    // The function is looked up through SDL, so the program needs no link to an OpenGL library.
    // The call below needs a current OpenGL context, which the renderer just created provides.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (!name) return false;
    const std::string gl = reinterpret_cast<const char*>(name);
    // The names are searched for anywhere in the driver's string, since it may carry further
    // details around them.
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (gl.find(soft) != std::string::npos) {
            *why = " (the OpenGL driver, " + gl + ", draws in software too, at a higher cost)";
            return true;
        }
    return false;
}
} // namespace

// Returns null when the window or both kinds of renderer fail, and frees the window in the second
// case. The result is autoreleased, so a caller who keeps it must retain it.
SdlWindow* SdlWindow::create(const std::string& title, const Options& o) {
    // With high-DPI allowed, the renderer may have more pixels than the window has points. This is
    // why sizes and mouse positions are scaled elsewhere in this class.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                     o.height, flags);
    if (!w) {
        logWarning("SdlWindow: cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = nullptr;
    if (!o.software) {
        Uint32 rf =
            SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        r = SDL_CreateRenderer(w, -1, rf);
        if (!r) logInfo("SdlWindow: no accelerated renderer (%s); drawing in software", SDL_GetError());
    }
    std::string why;
    if (r && softwareGl(r, &why)) {
        // An OpenGL driver that rasterises on the processor (a virtual display, no graphics
        // driver) costs more than SDL's own software renderer for the same 2D frame.
        SDL_DestroyRenderer(r);
        r = nullptr;
    }
    // Reached with no renderer when software was asked for, when no accelerated one could be made,
    // or when it was dropped above. The old one has to be destroyed before this call, because an
    // SDL window takes only one renderer at a time.
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!r) {
        logError("SdlWindow: cannot make a renderer: %s", SDL_GetError());
        SDL_DestroyWindow(w);
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0)
        logInfo("SdlWindow: drawing with SDL's %s renderer%s", info.name, why.c_str());
    // From here the object owns the window and renderer, and its destructor frees them.
    auto* v = new SdlWindow();
    v->_title = title;
    v->_window = w;
    v->_renderer = r;
    // Until setLifecycleHandlers() replaces them, the two handlers stop and restart the director's
    // animation.
    v->_toBackground = [] { Director::getInstance()->stopAnimation(); };
    v->_toForeground = [] { Director::getInstance()->startAnimation(); };
    // Needs _window and _renderer set, as it asks them for the first frame size.
    v->syncFrameSize();
    v->autorelease();
    return v;
}

// The renderer goes before the window it draws into.
SdlWindow::~SdlWindow() {
    for (auto& [id, c] : _controllers)
        SDL_GameControllerClose(c);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
}

// Replaces the handlers from create() and does not add to them, so new ones must pause and resume
// the director themselves if that is still wanted. An empty function is allowed and simply not
// called.
void SdlWindow::setLifecycleHandlers(std::function<void()> toBackground, std::function<void()> toForeground) {
    _toBackground = std::move(toBackground);
    _toForeground = std::move(toForeground);
}

// Measures in renderer pixels and falls back to window points if SDL cannot tell. setFrameSize()
// runs only on a real change, so calling this often costs little.
void SdlWindow::syncFrameSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0) SDL_GetWindowSize(_window, &w, &h);
    if (w != static_cast<int>(_frameSize.width) || h != static_cast<int>(_frameSize.height))
        setFrameSize(static_cast<float>(w), static_cast<float>(h));
}

// For a window 800 points wide with 1600 pixels of output, kx is 2 and a mouse x of 100 becomes
// pixel 200, which is then converted to design coordinates. A window size of zero gives a factor
// of 1 and avoids a division by zero.
Vec2 SdlWindow::windowPointToDesign(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    // SDL reports the mouse in window points; the frame is in renderer pixels.
    float kx = ww > 0 ? _frameSize.width / static_cast<float>(ww) : 1.f;
    float ky = wh > 0 ? _frameSize.height / static_cast<float>(wh) : 1.f;
    return convertWindowToDesign(Vec2(x * kx, y * ky));
}

void SdlWindow::toggleFullscreen() {
    SDL_SetWindowFullscreen(_window, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Brings the frame size up to date at once, without waiting for the resize event.
    syncFrameSize();
}

bool SdlWindow::isFullscreen() const {
    return (SDL_GetWindowFlags(_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

// Also false while the window is in the background or its frame has no area.
bool SdlWindow::isOpenGLReady() {
    return !_background && _frameSize.width > 0.f && _frameSize.height > 0.f;
}

void SdlWindow::end() {
    DisplayView::end();
    _shouldClose = true;
}

void SdlWindow::pollEvents() {
    SDL_Event e;
    bool any = false;
    while (SDL_PollEvent(&e)) {
        handleEvent(e);
        any = true;
    }
    // Input, a resize or an uncovered window may change what is shown: a resting screen redraws.
    if (any) Director::getInstance()->requestRedraw();
}

// Minimised and hidden can both be reported for one window; the flag lets the handler run once
// only. Held inputs are released before the handler runs, while the game is still going.
void SdlWindow::goBackground() {
    if (_background) return;
    _background = true;
    if (_router) _router->releaseAll();
    if (_toBackground) _toBackground();
}

void SdlWindow::goForeground() {
    if (!_background) return;
    _background = false;
    // The size may have changed meanwhile, so it is refreshed before the handler restarts the
    // game.
    syncFrameSize();
    if (_toForeground) _toForeground();
}

// Gives a known finger its id, or a new one the lowest free id. With 1 and 3 in use the search
// finds 1 taken, moves to 2, finds it free and stops. Ids are thus reused once a finger lifts and
// its entry is erased.
int SdlWindow::fingerTouchId(SDL_FingerID finger) {
    auto it = _fingers.find(finger);
    if (it != _fingers.end()) return it->second;
    int id = kFirstFingerTouchId;
    for (bool used = true; used;) {
        used = false;
        for (const auto& [f, t] : _fingers)
            if (t == id) used = true;
        if (used) ++id;
    }
    _fingers[finger] = id;
    return id;
}

// phase is an InputRecorder::Touch as an int; any value other than Began or Moved ends the touch.
// The recorder gets the same id and design point as the game did, after the dispatch.
void SdlWindow::touchAt(int phase, int id, const Vec2& p) {
    EventDispatcher* touches = Director::getInstance()->getEventDispatcher();
    const auto kind = static_cast<InputRecorder::Touch>(phase);
    if (kind == InputRecorder::Touch::Began)
        touches->dispatchTouchBegan(id, p);
    else if (kind == InputRecorder::Touch::Moved)
        touches->dispatchTouchMoved(id, p);
    else
        touches->dispatchTouchEnded(id, p);
    if (_recorder) _recorder->touch(kind, id, p);
}

void SdlWindow::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        _shouldClose = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            _shouldClose = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            goBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            goForeground();
            // goForeground() returns early if the window was not in the background, as when a
            // visible window is maximised, so the size is checked here as well.
            syncFrameSize();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            syncFrameSize();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Once another window has the focus, a key's release may never arrive here, and a held
            // direction would stay held.
            if (_router) _router->releaseAll();
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // SDL can also report a finger as a mouse with the id SDL_TOUCH_MOUSEID. Those copies are
        // dropped here and below, or each finger would count as two touches.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        _mouseDown = true;
        touchAt(static_cast<int>(InputRecorder::Touch::Began), kMouseTouchId,
                windowPointToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        if (!_mouseDown) {
            // No button held: the pointer only highlights what it is over.
            if (_router)
                _router->hover(
                    windowPointToDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        }
        touchAt(static_cast<int>(InputRecorder::Touch::Moved), kMouseTouchId,
                windowPointToDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
    case SDL_MOUSEWHEEL: {
        // The top screen's wheel handler (a backpack's pages); flipped wheels count the same way.
        int steps = e.wheel.y;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        if (_router && steps != 0) _router->wheel(steps);
        break;
    }
    case SDL_MOUSEBUTTONUP:
        // Without a press seen earlier there is no touch 0 to end, so such a release is ignored.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !_mouseDown) break;
        _mouseDown = false;
        touchAt(static_cast<int>(InputRecorder::Touch::Ended), kMouseTouchId,
                windowPointToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions come as fractions of the window.
        Vec2 p = convertWindowToDesign(Vec2(e.tfinger.x * _frameSize.width, e.tfinger.y * _frameSize.height));
        int id = fingerTouchId(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
            touchAt(static_cast<int>(InputRecorder::Touch::Began), id, p);
        } else if (e.type == SDL_FINGERMOTION) {
            touchAt(static_cast<int>(InputRecorder::Touch::Moved), id, p);
        } else {
            touchAt(static_cast<int>(InputRecorder::Touch::Ended), id, p);
            // Erased only after the end was dispatched, since the entry holds the id that the
            // touch began with.
            _fingers.erase(e.tfinger.fingerId);
        }
        break;
    }
    case SDL_KEYDOWN:
        if (e.key.repeat) {
            // Holding an arrow walks the focus along a menu.
            if (_router) _router->repeat(SDL_GetKeyName(e.key.keysym.sym));
            break;
        }
        // Repeats were handled above, so holding a key calls press() just once. The name follows
        // the keyboard layout and matches the names used in the bindings.
        if (_router) _router->press(SDL_GetKeyName(e.key.keysym.sym));
        break;
    case SDL_KEYUP:
        if (_router) _router->release(SDL_GetKeyName(e.key.keysym.sym));
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // For this event "which" is a device index, but the removal and axis events carry an
        // instance id. The map is therefore keyed by the instance id.
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (_controllers.count(id)) {
                // Opening a controller again only raises SDL's reference count, so the extra
                // reference is given back and one close per map entry is enough.
                SDL_GameControllerClose(c);
            } else {
                _controllers[id] = c;
                const char* name = SDL_GameControllerName(c);
                log("SdlWindow: controller connected: %s", name ? name : "(unnamed)");
            }
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = _controllers.find(e.cdevice.which); it != _controllers.end()) {
            SDL_GameControllerClose(it->second);
            _controllers.erase(it);
            // Buttons held on the lost controller will send no release, so all held inputs are let
            // go, those of the keyboard included.
            if (_router) _router->releaseAll();
            log("SdlWindow: controller disconnected");
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const char* name =
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
        // SDL gives no name for a button it does not know, and such a button is ignored.
        if (!_router || !name) break;
        std::string input = std::string("pad:") + name;
        if (e.type == SDL_CONTROLLERBUTTONDOWN) {
            // A press is recorded only when the router returns true for it.
            if (_router->press(input) && _recorder) _recorder->keyDown(input);
        } else {
            _router->release(input);
            if (_recorder) _recorder->keyUp(input);
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (_router &&
            (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)) {
            auto it = _controllers.find(e.caxis.which);
            if (it == _controllers.end()) break;
            // The event tells of one axis only, so both are read from the controller to give the
            // router a complete position. Dividing by 32767 maps full right to 1, while the lowest
            // reading, -32768, lands just past -1.
            float x = SDL_GameControllerGetAxis(it->second, SDL_CONTROLLER_AXIS_LEFTX) / 32767.f;
            float y = SDL_GameControllerGetAxis(it->second, SDL_CONTROLLER_AXIS_LEFTY) / 32767.f;
            // SDL's stick y grows downwards; the sign is turned so that pushing up is positive.
            _router->setStick(x, -y);
        }
        break;
    default:
        break;
    }
}

} // namespace engine
