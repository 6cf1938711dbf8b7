/*
 * Maps touches along a bar to a whole percent and draws bar, progress and ball from that one
 * number. A touch goes through the Widget handler first, then moveTo() asks percentAt() for the
 * percent under the finger, stores it if it differs and tells the listener through fire().
 * Listeners run in the middle of touch handling, so the handlers hold a reference to the slider
 * until they are done.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TextureCache.h"
#include "engine/core/Touch.h"
#include "engine/render/Renderer.h"

namespace engine::ui {

Slider* Slider::create() {
    auto* s = new Slider();
    // When init() fails the object is not yet in the autorelease pool, so it has to be deleted
    // here.
    if (s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Slider* Slider::create(const std::string& bar, const std::string& ballNormal) {
    Slider* s = create();
    if (s) {
        s->loadBarTexture(bar);
        s->loadSlidBallTextures(ballNormal);
    }
    return s;
}

bool Slider::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Slider::loadBarTexture(const std::string& picture) {
    _bar = picture;
    if (_sizeSet || picture.empty()) return;
    // Calls the Widget version so that _sizeSet stays false and a later bar picture can still
    // resize the slider.
    if (auto s = TextureCache::getInstance()->getPictureSize(picture)) Widget::setContentSize(*s);
}

void Slider::loadProgressBarTexture(const std::string& picture) {
    _progress = picture;
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled) {
    _ballNormal = normal;
    _ballPressed = pressed;
    _ballDisabled = disabled;
}

void Slider::setContentSize(const Size& size) {
    _sizeSet = true;
    Widget::setContentSize(size);
}

void Slider::setPercent(int percent) {
    _percent = std::clamp(percent, 0, 100);
}

Size Slider::ballSize() const {
    // Only the normal picture counts, so the touch area stays the same while the pressed or
    // disabled ball shows.
    if (_ballNormal.empty()) return Size::ZERO;
    return TextureCache::getInstance()->getPictureSize(_ballNormal).value_or(Size::ZERO);
}

int Slider::percentAt(const Vec2& worldPoint) const {
    float w = getContentSize().width;
    // Without a width there is nothing to divide by, so the current percent stands. With a width
    // of 200, x = 150 gives 75, and x = -10 gives -5, clamped to 0.
    if (w <= 0.f) return _percent;
    float x = convertToNodeSpace(worldPoint).x;
    float p = std::round(x / w * 100.f);
    // Must come before the cast, as converting NaN to int is undefined.
    if (!std::isfinite(p)) return _percent;
    return static_cast<int>(std::clamp(p, 0.f, 100.f));
}

Vec2 Slider::getBallPosition() const {
    const Size& s = getContentSize();
    return {s.width * static_cast<float>(_percent) / 100.f, s.height * 0.5f};
}

bool Slider::hitTest(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    const Size& s = getContentSize();
    Size ball = ballSize();
    float padX = ball.width * 0.5f;
    float h = std::max(s.height, ball.height);
    // Centres the taller of bar and ball on the bar: a bar 20 high with a ball 40 high gives h =
    // 40 and y0 = -10, so y from -10 to 30 hits.
    float y0 = (s.height - h) * 0.5f;
    if (local.x < -padX || local.x > s.width + padX || local.y < y0 || local.y > y0 + h) return false;
    return isClippingParentContainsPoint(worldPoint);
}

void Slider::fire(EventType type) {
    RefPtr<Slider> keep(this);
    if (_callback) {
        // Calls a copy, so a listener may replace _callback while it runs.
        auto cb = _callback;
        cb(this, type);
    }
}

void Slider::moveTo(const Vec2& worldPoint) {
    int p = percentAt(worldPoint);
    // Small drags within the same percent report nothing.
    if (p == _percent) return;
    _percent = p;
    fire(EventType::ON_PERCENTAGE_CHANGED);
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    // The listener may drop the last outside reference during fire(), and moveTo() still needs the
    // slider afterwards.
    RefPtr<Slider> keep(this);
    if (!Widget::onTouchBegan(touch, event)) return false;
    fire(EventType::ON_SLIDEBALL_DOWN);
    moveTo(touch->getLocation());
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    Widget::onTouchMoved(touch, event);
    // A slider disabled in mid-drag stops following the finger, but the end of the touch is still
    // reported.
    if (isEnabled()) moveTo(touch->getLocation());
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    Widget::onTouchEnded(touch, event);
    fire(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    Widget::onTouchCancelled(touch, event);
    fire(EventType::ON_SLIDEBALL_CANCEL);
}

void Slider::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size& s = getContentSize();
    auto* cache = TextureCache::getInstance();
    Color4B tint = getDisplayedColor4B();
    if (s.width <= 0.f || s.height <= 0.f) return;
    if (!_bar.empty() && cache->hasPicture(_bar)) {
        renderer.drawImage(_bar, Rect::ZERO, s, nodeToWorld, tint, false, false);
    }
    if (!_progress.empty() && _percent > 0) {
        if (auto pic = cache->getPictureSize(_progress)) {
            float f = static_cast<float>(_percent) / 100.f;
            // Source and target are cut by the same fraction, so the picture is uncovered rather
            // than squeezed: at 40 percent, a picture 200 wide on a bar 300 wide shows its first
            // 80 units across 120.
            renderer.drawImage(_progress, Rect(0.f, 0.f, pic->width * f, pic->height),
                               Size(s.width * f, s.height), nodeToWorld, tint, false, false);
        }
    }
    // Disabled wins over pressed, and a state without its own picture falls back to the normal
    // ball.
    const std::string* ball = &_ballNormal;
    if (showsDisabled() && !_ballDisabled.empty())
        ball = &_ballDisabled;
    else if (isHighlighted() && !_ballPressed.empty())
        ball = &_ballPressed;
    if (!ball->empty()) {
        if (auto b = cache->getPictureSize(*ball)) {
            Vec2 c = getBallPosition();
            renderer.drawImage(*ball, Rect::ZERO, *b,
                               nodeToWorld *
                                   AffineTransform::translation(c.x - b->width / 2, c.y - b->height / 2),
                               tint, false, false);
        }
    }
}

} // namespace engine::ui
