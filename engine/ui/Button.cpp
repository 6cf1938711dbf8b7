/*
 * Draws a picture chosen by the button's state, with a title over it. The load methods only store
 * paths; the cache is asked for the size when the normal picture is set, and for availability at
 * each draw. Once setContentSize has been called, later pictures no longer change the size.
 */
#include "engine/ui/Button.h"

#include "engine/core/TextureCache.h"
#include "engine/render/Renderer.h"

namespace engine::ui {

Button* Button::create() {
    auto* b = new Button();
    if (b->init()) {
        b->autorelease();
        return b;
    }
    // Deleted directly, since a button that failed init() was never given to the autorelease pool.
    delete b;
    return nullptr;
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    Button* b = create();
    if (b) b->loadTextures(normal, pressed, disabled);
    return b;
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    setPressedActionEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& path) {
    _normal = path;
    adoptNormalSize();
}

void Button::loadTexturePressed(const std::string& path) {
    _pressed = path;
}

void Button::loadTextureDisabled(const std::string& path) {
    _disabled = path;
}

// Calls the Widget version on purpose: the override would set _sizeSet and freeze the size at the
// first picture. A picture whose size the cache cannot give leaves the size as it was.
void Button::adoptNormalSize() {
    if (_sizeSet || _normal.empty()) return;
    if (auto s = TextureCache::getInstance()->getPictureSize(_normal)) Widget::setContentSize(*s);
}

void Button::setContentSize(const Size& size) {
    _sizeSet = true;
    Widget::setContentSize(size);
}

// The disabled look wins over the pressed one. The returned reference is to a member, so it
// follows later load calls.
const std::string& Button::getCurrentPicture() const {
    auto* cache = TextureCache::getInstance();
    if (showsDisabled() && !_disabled.empty() && cache->hasPicture(_disabled)) return _disabled;
    if (isHighlighted() && !_pressed.empty() && cache->hasPicture(_pressed)) return _pressed;
    return _normal;
}

void Button::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size& size = getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) return;
    const std::string& pic = getCurrentPicture();
    Color4B tint = getDisplayedColor4B();
    // Without a usable picture the title is still drawn.
    if (!pic.empty() && TextureCache::getInstance()->hasPicture(pic)) {
        renderer.drawImage(pic, Rect::ZERO, size, nodeToWorld, tint, false, false);
    }
    if (!_title.empty()) {
        TextRun run;
        run.text = _title;
        run.fontName = _titleFont;
        run.fontSize = _titleSize;
        // Each channel is scaled by the node's tint, so 200 under a tint of 128 becomes 100. The
        // alpha comes from the node alone.
        run.color = Color4B(static_cast<uint8_t>(_titleColor.r * tint.r / 255),
                            static_cast<uint8_t>(_titleColor.g * tint.g / 255),
                            static_cast<uint8_t>(_titleColor.b * tint.b / 255), tint.a);
        run.box = size;
        run.hAlign = 1;
        run.vAlign = 1;
        renderer.drawText(run, nodeToWorld);
    }
}

} // namespace engine::ui
