/*
 * Ties a node to a picture path and the part of the picture to show. Setting a texture asks the
 * texture cache only for the size, which becomes the shown rectangle and the content size; draw
 * later passes the path and rectangle to the renderer.
 */
#include "engine/core/Sprite.h"

#include <cstdio>

#include "engine/core/TextureCache.h"
#include "engine/render/Renderer.h"

namespace engine {

Sprite* Sprite::create() {
    auto* s = new Sprite();
    if (!s->init()) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& picturePath) {
    auto* s = new Sprite();
    // The result is ignored on purpose of the contract: a missing picture still yields a sprite,
    // never null.
    s->initWithFile(picturePath);
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& picturePath, const Rect& srcRect) {
    auto* s = new Sprite();
    s->initWithFile(picturePath, srcRect);
    s->autorelease();
    return s;
}

bool Sprite::init() {
    Node::init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& picturePath) {
    init();
    return setTexture(picturePath);
}

bool Sprite::initWithFile(const std::string& picturePath, const Rect& srcRect) {
    init();
    bool ok = setTexture(picturePath);
    // Must follow setTexture, which resets the rectangle to the whole picture. When the picture is
    // missing the size stays 0.
    if (ok) setTextureRect(srcRect);
    return ok;
}

bool Sprite::setTexture(const std::string& picturePath) {
    _path = picturePath;
    auto size = TextureCache::getInstance()->getPictureSize(picturePath);
    _found = size.has_value();
    // A missing picture also clears the size left by an earlier one.
    Size s = size.value_or(Size::ZERO);
    _rect = Rect(Vec2::ZERO, s);
    setContentSize(s);
    return _found;
}

void Sprite::setTextureRect(const Rect& rect) {
    _rect = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!_found || _contentSize.width <= 0.f || _contentSize.height <= 0.f) return;
    // The rectangle is the source and the content size the destination, so changing the content
    // size alone stretches the picture.
    renderer.drawImage(_path, _rect, _contentSize, nodeToWorld, getDisplayedColor4B(), _flipX, _flipY);
}

std::string Sprite::getDescription() const {
    return "Sprite '" + _path + "'" + (_found ? "" : " (missing)") + " " + Node::getDescription();
}

} // namespace engine
