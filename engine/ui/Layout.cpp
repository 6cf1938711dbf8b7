/*
 * Paints a panel's background, a solid colour first and an image over it, and can clip what is
 * drawn inside its bounds. visit sets up the clip around the normal widget traversal, which leads
 * to draw.
 */
#include "engine/ui/Layout.h"

#include "engine/core/TextureCache.h"
#include "engine/render/Renderer.h"

namespace engine::ui {

Layout* Layout::create() {
    auto* l = new Layout();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    return true;
}

// Also switches the colour type to SOLID; otherwise draw would not paint the colour.
void Layout::setBackGroundColor(const Color3B& color) {
    _bgColor = color;
    _colorType = BackGroundColorType::SOLID;
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    if (!isVisible()) return;
    if (!_clipping) {
        Widget::visit(renderer, parentToWorld, parentDirty);
        return;
    }
    // Computed here only for the clip rectangle. Widget::visit still receives the parent's
    // transform, as passing this one would apply the panel's own transform twice.
    AffineTransform world = parentToWorld * getNodeToParentTransform();
    renderer.pushClip(world.applyToRect(Rect(Vec2::ZERO, getContentSize())));
    Widget::visit(renderer, parentToWorld, parentDirty);
    // Must match the push above, or the clip would stay in force for nodes drawn later.
    renderer.popClip();
}

void Layout::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size& size = getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) return;
    Color4B shown = getDisplayedColor4B();
    if (_colorType == BackGroundColorType::SOLID) {
        // The background colour is the panel's own; the node's colour and opacity tint it.
        Color4B c(static_cast<uint8_t>(_bgColor.r * shown.r / 255),
                  static_cast<uint8_t>(_bgColor.g * shown.g / 255),
                  static_cast<uint8_t>(_bgColor.b * shown.b / 255),
                  static_cast<uint8_t>(_bgOpacity * shown.a / 255));
        // Opacities multiply: a background of 128 on a node at 128 gives 64. A fully transparent
        // result is not drawn.
        if (c.a > 0) renderer.drawSolidRect(Rect(Vec2::ZERO, size), nodeToWorld, c);
    }
    if (!_bgImage.empty() && TextureCache::getInstance()->hasPicture(_bgImage)) {
        renderer.drawImage(_bgImage, Rect::ZERO, size, nodeToWorld, shown, false, false);
    }
}

} // namespace engine::ui
