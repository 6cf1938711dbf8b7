#pragma once
// The platform display: the window's pixel size and how the design area (800 x 480) is fitted
// into it. By itself it is headless (no window); the desktop host derives from it and overrides
// the hooks.
//
// Policies: SHOW_ALL scales uniformly so the whole design area shows, with bars on two sides
// (the game's policy); EXACT_FIT stretches each axis; NO_BORDER scales uniformly to fill the
// window, cropping the design area; FIXED_HEIGHT / FIXED_WIDTH keep that design dimension and
// widen the other to the window's proportions.
//
// Window coordinates are pixels with the origin at the window's top-left, y down. Design
// coordinates are y-up with the origin at the design area's bottom-left.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

enum class ResolutionPolicy { SHOW_ALL, EXACT_FIT, NO_BORDER, FIXED_HEIGHT, FIXED_WIDTH };

class DisplayView : public Ref {
public:
    [[nodiscard]] static DisplayView* create(const std::string& title, const Rect& frame);

    [[nodiscard]] const std::string& getTitle() const { return _title; }
    // Window size in pixels; a host calls it when the window is resized.
    virtual void setFrameSize(float width, float height);
    [[nodiscard]] const Size& getFrameSize() const { return _frameSize; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy (FIXED_* widen one dimension).
    [[nodiscard]] const Size& getDesignResolutionSize() const { return _designSize; }
    [[nodiscard]] ResolutionPolicy getResolutionPolicy() const { return _policy; }
    // The part of the design area that shows, in design coordinates.
    [[nodiscard]] Size getVisibleSize() const;
    [[nodiscard]] Vec2 getVisibleOrigin() const;
    [[nodiscard]] Rect getVisibleRect() const { return {getVisibleOrigin(), getVisibleSize()}; }
    // Window pixels per design unit.
    [[nodiscard]] float getScaleX() const { return _scaleX; }
    [[nodiscard]] float getScaleY() const { return _scaleY; }
    // Where the whole design area lands in the window (window pixels, origin top-left); with
    // SHOW_ALL the bars are the window outside it.
    [[nodiscard]] Rect getViewportRect() const { return _viewport; }
    // A window pixel (y down) to design coordinates (y up); points on the bars map outside the
    // design area.
    [[nodiscard]] Vec2 convertWindowToDesign(const Vec2& windowPixel) const;
    [[nodiscard]] Vec2 convertDesignToWindow(const Vec2& designPoint) const;

    // ---- hooks a host window overrides ----
    // True when drawing is possible (a headless view is always ready).
    [[nodiscard]] virtual bool isOpenGLReady() { return true; }
    // Closes the window (headless: remembers it).
    virtual void end() { _ended = true; }
    [[nodiscard]] bool isEnded() const { return _ended; }
    // True when the user asked to close the window.
    [[nodiscard]] virtual bool windowShouldClose() { return false; }
    // Gives the window's events a chance to run (headless: nothing).
    virtual void pollEvents() {}

    ~DisplayView() override = default;

protected:
    DisplayView() = default;
    void updateDesignResolution();

    std::string _title;
    Size _frameSize{800.f, 480.f};
    Size _requestedDesign{800.f, 480.f};
    Size _designSize{800.f, 480.f};
    ResolutionPolicy _policy = ResolutionPolicy::SHOW_ALL;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    Rect _viewport{0.f, 0.f, 800.f, 480.f};
    bool _ended = false;
};

} // namespace engine
