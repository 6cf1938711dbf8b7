/*
 * Keeps a label's content size in step with its text, font and area, and hands the label to the
 * renderer as one text run. The setters that affect measuring end in updateSize(), while colour
 * and alignment are only read in draw(), so changing them needs no new measurement.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Utf8.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"

namespace engine::ui {

Text* Text::create() {
    auto* t = new Text();
    if (t->init()) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* t = create();
    if (t) {
        t->_fontName = fontName;
        t->_fontSize = fontSize;
        t->setString(text);
    }
    return t;
}

bool Text::init() {
    if (!Widget::init()) return false;
    // Gives even an empty label a measured size from the start.
    updateSize();
    return true;
}

void Text::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    updateSize();
}

size_t Text::getStringLength() const {
    return Utf8::countCodePoints(_text);
}

void Text::setFontName(const std::string& name) {
    _fontName = name;
    updateSize();
}

void Text::setFontSize(float size) {
    // Zero, negative, infinite and NaN sizes fall back to the default, so measuring gets a usable
    // number.
    _fontSize = std::isfinite(size) && size > 0.f ? size : kDefaultFontSize;
    updateSize();
}

void Text::setTextAreaSize(const Size& size) {
    _area = size;
    updateSize();
}

void Text::updateSize() {
    // Only an area with both sides positive fixes the size. With a width alone, the width goes to
    // measureText() and the size comes from the measurement.
    if (_area.width > 0.f && _area.height > 0.f) {
        Widget::setContentSize(_area);
        return;
    }
    Widget::setContentSize(FontLibrary::getInstance()->measureText(_text, _fontName, _fontSize, _area.width));
}

void Text::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (_text.empty()) return;
    Color4B tint = getDisplayedColor4B();
    // The run is kept from frame to frame: its texts are copied only when they change.
    TextRun& run = _run;
    if (run.text != _text) run.text = _text;
    if (run.fontName != _fontName) run.fontName = _fontName;
    run.fontSize = _fontSize;
    // Multiplies the two colours channel by channel, with 255 as one: 200 under a tint of 255
    // stays 200, and under 128 becomes 100.
    run.color = Color4B(
        static_cast<uint8_t>(_textColor.r * tint.r / 255), static_cast<uint8_t>(_textColor.g * tint.g / 255),
        static_cast<uint8_t>(_textColor.b * tint.b / 255), static_cast<uint8_t>(_textColor.a * tint.a / 255));
    run.box = getContentSize();
    run.hAlign = static_cast<int>(_hAlign);
    run.vAlign = static_cast<int>(_vAlign);
    renderer.drawText(run, nodeToWorld);
}

std::string Text::getDescription() const {
    return Widget::getDescription() + " text='" + _text + "'";
}

} // namespace engine::ui
