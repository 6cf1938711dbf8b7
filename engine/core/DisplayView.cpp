/*
 * Works out how a design area is fitted into a window. Both size setters store their input and
 * rerun updateDesignResolution, which derives the design size, the two scales and the viewport.
 * The getters and point conversions read those results, so a change to the frame, requested size
 * or policy must be followed by that call.
 */
#include "engine/core/DisplayView.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

DisplayView* DisplayView::create(const std::string& title, const Rect& frame) {
    auto* v = new DisplayView();
    v->_title = title;
    v->_frameSize = frame.size;
    v->updateDesignResolution();
    v->autorelease();
    return v;
}

void DisplayView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    updateDesignResolution();
}

void DisplayView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.f || height <= 0.f) {
        logWarning("DisplayView: design resolution %.0f x %.0f refused", static_cast<double>(width),
            static_cast<double>(height));
        return;
    }
    // Kept apart from _designSize, which FIXED_* overwrites, so each resize starts again from the
    // size asked for.
    _requestedDesign = Size(width, height);
    _policy = policy;
    updateDesignResolution();
}

void DisplayView::updateDesignResolution() {
    const float fw = _frameSize.width, fh = _frameSize.height;
    Size design = _requestedDesign;
    if (fw <= 0.f || fh <= 0.f) {
        // A minimised window: keep the design size and draw nowhere.
        _designSize = design;
        // Nonzero scales keep the division in convertWindowToDesign defined while the window has
        // no area.
        _scaleX = _scaleY = 1.f;
        _viewport = Rect(0.f, 0.f, 0.f, 0.f);
        return;
    }
    float sx = fw / design.width;
    float sy = fh / design.height;
    switch (_policy) {
    case ResolutionPolicy::SHOW_ALL:
        sx = sy = std::min(sx, sy);
        break;
    case ResolutionPolicy::NO_BORDER:
        sx = sy = std::max(sx, sy);
        break;
    case ResolutionPolicy::EXACT_FIT:
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        sx = sy;
        // A 960 x 480 window with a requested 800 x 480 has scale 1 and a design width of 960,
        // leaving no bars.
        design.width = fw / sy;
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        sy = sx;
        design.height = fh / sx;
        break;
    }
    _designSize = design;
    _scaleX = sx;
    _scaleY = sy;
    float vw = design.width * sx, vh = design.height * sy;
    // The offset goes negative under NO_BORDER: 800 x 480 in a 1000 x 480 window scales by 1.25,
    // so vh is 600 and y is -60.
    _viewport = Rect((fw - vw) * 0.5f, (fh - vh) * 0.5f, vw, vh);
}

Size DisplayView::getVisibleSize() const {
    // In that same case 480 / 1.25 leaves 384 design units of height showing, and getVisibleOrigin
    // gives y = 48.
    if (_policy == ResolutionPolicy::NO_BORDER && _frameSize.width > 0.f && _frameSize.height > 0.f) {
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    }
    return _designSize;
}

Vec2 DisplayView::getVisibleOrigin() const {
    Size v = getVisibleSize();
    return Vec2((_designSize.width - v.width) * 0.5f, (_designSize.height - v.height) * 0.5f);
}

Vec2 DisplayView::convertWindowToDesign(const Vec2& p) const {
    if (_scaleX == 0.f || _scaleY == 0.f) return Vec2();
    return Vec2((p.x - _viewport.origin.x) / _scaleX,
                _designSize.height - (p.y - _viewport.origin.y) / _scaleY);
}

Vec2 DisplayView::convertDesignToWindow(const Vec2& d) const {
    return Vec2(d.x * _scaleX + _viewport.origin.x,
                (_designSize.height - d.y) * _scaleY + _viewport.origin.y);
}

} // namespace engine
