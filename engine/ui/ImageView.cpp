/*
 * Shows one picture stretched over the widget's content size. loadTexture takes the picture's own
 * size until setContentSize fixes one, and draw looks the picture up again each time.
 */
#include "engine/ui/ImageView.h"

#include "engine/core/TextureCache.h"
#include "engine/render/Renderer.h"

namespace engine::ui {

ImageView* ImageView::create() {
    auto* v = new ImageView();
    if (v->init()) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

ImageView* ImageView::create(const std::string& picture) {
    ImageView* v = create();
    if (v) v->loadTexture(picture);
    return v;
}

void ImageView::loadTexture(const std::string& picture) {
    _picture = picture;
    // An empty path clears the picture but keeps the current size.
    if (_sizeSet || picture.empty()) return;
    // Goes past the override, which would mark this size as set by the caller and stop the next
    // picture from resizing the widget.
    if (auto s = TextureCache::getInstance()->getPictureSize(picture)) Widget::setContentSize(*s);
}

void ImageView::setContentSize(const Size& size) {
    _sizeSet = true;
    Widget::setContentSize(size);
}

void ImageView::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size& size = getContentSize();
    if (_picture.empty() || size.width <= 0.f || size.height <= 0.f) return;
    // A picture the cache does not have draws nothing.
    if (!TextureCache::getInstance()->hasPicture(_picture)) return;
    renderer.drawImage(_picture, Rect::ZERO, size, nodeToWorld, getDisplayedColor4B(), _flipX, _flipY);
}

std::string ImageView::getDescription() const {
    return Widget::getDescription() + " picture='" + _picture + "'";
}

} // namespace engine::ui
