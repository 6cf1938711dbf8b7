/*
 * Draws a layer as one solid rectangle. The given colour is split into the node's colour and
 * opacity, so tinting, fading and cascading from parents work on it as on other nodes. Drawing
 * then uses the displayed values.
 */
#include "engine/core/LayerColor.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

LayerColor* LayerColor::create() {
    // Fully transparent black, so nothing is drawn until the opacity is raised.
    return create(Color4B(0, 0, 0, 0));
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* l = new LayerColor();
    l->initWithColor(color);
    l->autorelease();
    return l;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    l->initWithColor(color, width, height);
    l->autorelease();
    return l;
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size s = Director::getInstance()->getVisibleSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    Layer::init();
    // Must follow Layer::init, which sets the visible size and would overwrite this one.
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (_displayedOpacity == 0) return;
    renderer.drawSolidRect(Rect(Vec2::ZERO, _contentSize), nodeToWorld, getDisplayedColor4B());
}

std::string LayerColor::getDescription() const {
    // Calls Node's version rather than Layer's, so the text does not carry both class labels.
    return "LayerColor " + Node::getDescription();
}

} // namespace engine
