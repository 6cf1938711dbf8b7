#pragma once
// The desktop window: an SDL window with its renderer, as the engine's display view.
//
// - Resizing (and fullscreen, F11 by default) sets the frame size, so the show-all fit follows.
// - Minimising or hiding the window sends the game to the background; restoring or showing it
//   brings it back (the handlers set with setLifecycleHandlers; by default the Director's
//   stopAnimation / startAnimation).
// - Closing the window makes windowShouldClose() true; the host's loop then quits.
// - The mouse's left button and touch-screen fingers become the engine's touches (window pixels
//   through convertWindowToDesign); keys and game-controller buttons go to the InputRouter.
//   Controllers plugged in while the game runs are opened, unplugged ones closed.
//
// SDL video must be started by the caller (SDL_Init); the window and renderer are destroyed with
// this object.

#include <SDL.h>

#include <functional>
#include <map>
#include <string>

#include "engine/core/DisplayView.h"

namespace engine {

class InputRouter;
class InputRecorder;

class SdlWindow : public DisplayView {
public:
    struct Options {
        int width = 800;
        int height = 480;
        bool hidden = false;     // never shown (offscreen screenshots)
        bool fullscreen = false; // desktop-sized fullscreen from the start
        bool software = false;   // the software renderer (no GPU)
        bool vsync = true;
    };

    // The window and its renderer; null (with a log line) when SDL cannot make them.
    [[nodiscard]] static SdlWindow* create(const std::string& title, const Options& options);
    ~SdlWindow() override;

    [[nodiscard]] SDL_Window* getWindow() const { return _window; }
    [[nodiscard]] SDL_Renderer* getRenderer() const { return _renderer; }
    // Not owned; null drops keys and controller input.
    void setInputRouter(InputRouter* router) { _router = router; }
    // --record: every touch, key and pad button is also told to the recorder.
    void setInputRecorder(InputRecorder* recorder) { _recorder = recorder; }
    void setLifecycleHandlers(std::function<void()> toBackground, std::function<void()> toForeground);

    void toggleFullscreen();
    [[nodiscard]] bool isFullscreen() const;
    [[nodiscard]] bool isInBackground() const { return _background; }
    [[nodiscard]] size_t controllerCount() const { return _controllers.size(); }

    // Where a point given in window coordinates (SDL's, which may differ from the renderer's
    // pixels on high-density screens) lands in design space.
    [[nodiscard]] Vec2 windowPointToDesign(float x, float y) const;
    // The frame size from the renderer's output (after a resize).
    void syncFrameSize();
    // One SDL event (pollEvents feeds them all here).
    void handleEvent(const SDL_Event& e);
    // A touch (an InputRecorder::Touch phase) to the dispatcher, and to the recorder when there is one.
    void touchAt(int phase, int id, const Vec2& p);

    // ---- DisplayView hooks ----
    [[nodiscard]] bool isOpenGLReady() override;
    void end() override;
    [[nodiscard]] bool windowShouldClose() override { return _shouldClose; }
    void pollEvents() override;

private:
    SdlWindow() = default;
    void goBackground();
    void goForeground();
    int fingerTouchId(SDL_FingerID finger);

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    InputRouter* _router = nullptr;
    InputRecorder* _recorder = nullptr;
    std::function<void()> _toBackground;
    std::function<void()> _toForeground;
    std::map<SDL_JoystickID, SDL_GameController*> _controllers;
    std::map<SDL_FingerID, int> _fingers; // finger -> touch id
    bool _mouseDown = false;
    bool _background = false;
    bool _shouldClose = false;
};

} // namespace engine
