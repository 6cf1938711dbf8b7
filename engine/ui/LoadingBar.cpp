/*
 * Draws a picture cropped to a percentage of its width. Loading a picture sizes the widget to it
 * until someone sets a size explicitly, and drawing pairs a rectangle in widget space with the
 * same fraction of the picture.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TextureCache.h"
#include "engine/render/Renderer.h"

namespace engine::ui {

LoadingBar* LoadingBar::create() {
    auto* b = new LoadingBar();
    if (b->init()) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

LoadingBar* LoadingBar::create(const std::string& picture, float percent) {
    LoadingBar* b = create();
    if (b) {
        b->loadTexture(picture);
        b->setPercent(percent);
    }
    return b;
}

void LoadingBar::loadTexture(const std::string& picture) {
    _picture = picture;
    if (_sizeSet || picture.empty()) return;
    // Calls the base version on purpose: the override would set _sizeSet, and later pictures could
    // no longer resize the bar.
    if (auto s = TextureCache::getInstance()->getPictureSize(picture)) Widget::setContentSize(*s);
}

void LoadingBar::setContentSize(const Size& size) {
    _sizeSet = true;
    Widget::setContentSize(size);
}

void LoadingBar::setPercent(float percent) {
    // NaN needs its own test because std::clamp would pass it through.
    _percent = std::isnan(percent) ? 0.f : std::clamp(percent, 0.f, 100.f);
}

Rect LoadingBar::getShownLocalRect() const {
    const Size& s = getContentSize();
    float w = s.width * _percent / 100.f;
    // At width 200 and 25 percent, w is 50: LEFT shows x from 0 to 50, RIGHT from 150 to 200.
    float x = _direction == Direction::LEFT ? 0.f : s.width - w;
    return {x, 0.f, w, s.height};
}

Rect LoadingBar::getShownPictureRect() const {
    auto pic = TextureCache::getInstance()->getPictureSize(_picture);
    if (!pic) return Rect::ZERO;
    float w = pic->width * _percent / 100.f;
    float x = _direction == Direction::LEFT ? 0.f : pic->width - w;
    return {x, 0.f, w, pic->height};
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (_picture.empty() || _percent <= 0.f) return;
    if (!TextureCache::getInstance()->hasPicture(_picture)) return;
    Rect local = getShownLocalRect();
    if (local.size.width <= 0.f || local.size.height <= 0.f) return;
    renderer.drawImage(_picture, getShownPictureRect(), local.size,
                       nodeToWorld * AffineTransform::translation(local.origin.x, local.origin.y),
                       getDisplayedColor4B(), false, false);
}

} // namespace engine::ui
