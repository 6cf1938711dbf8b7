/*
 * Draws a node's children into a render target and then shows that target as one picture. create
 * picks the id, derives the picture path from it and registers the size under that path; visit
 * fills the target and draws the picture on each visit while the node is visible.
 */
#include "engine/ui/RenderTexture.h"

#include <algorithm>

#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "engine/render/Renderer.h"

namespace engine::ui {

namespace {
// Raised before use, so ids start at 1 and never equal the 0 a node holds before create sets its
// own.
int g_nextTarget = 0;
constexpr int kMaxSide = 4096;
} // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    rt->init();
    rt->_targetId = newTargetId();
    rt->_picturePath = "#target/" + std::to_string(rt->_targetId);
    // Both sides are held to 1..4096: create(0, 5000) gives a 1 x 4096 target.
    Size size(static_cast<float>(std::clamp(width, 1, kMaxSide)),
              static_cast<float>(std::clamp(height, 1, kMaxSide)));
    rt->setContentSize(size);
    TextureCache::getInstance()->addPictureInfo(rt->_picturePath, size);
    rt->autorelease();
    return rt;
}

int RenderTexture::newTargetId() {
    return ++g_nextTarget;
}

RenderTexture::~RenderTexture() {
    if (_sprite) _sprite->release();
}

// The reference kept here is released in the destructor, so a caller that needs the sprite longer
// than this node must retain it.
Sprite* RenderTexture::getSprite() {
    if (!_sprite) {
        _sprite = Sprite::create(_picturePath);
        if (_sprite) _sprite->retain();
    }
    return _sprite;
}

void RenderTexture::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool) {
    if (!isVisible()) return;
    const Size& size = getContentSize();
    renderer.beginTarget(_targetId, size);
    if (_clearColor.a > 0)
        renderer.drawSolidRect(Rect(Vec2::ZERO, size), AffineTransform::IDENTITY, _clearColor);
    for (Node* child : getChildren()) {
        // Children start from identity because the node's own transform is applied once, to the
        // finished picture below; passing it here too would apply it twice.
        if (child->getParent() == this) child->visit(renderer, AffineTransform::IDENTITY, true);
    }
    renderer.endTarget();
    if (_showPicture) {
        AffineTransform world = parentToWorld * getNodeToParentTransform();
        renderer.drawImage(_picturePath, Rect::ZERO, size, world, getDisplayedColor4B(), false, false);
    }
}

std::string RenderTexture::getDescription() const {
    return "RenderTexture " + _picturePath + " " + Node::getDescription();
}

} // namespace engine::ui
