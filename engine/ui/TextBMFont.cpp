/*
 * Ties a label's size and drawing to a loaded bitmap font. Changing the text or the font file
 * measures again through updateSize(), and draw() refreshes the kept run and passes it on. _font
 * is null while there is no usable font, and both measuring and drawing check for that.
 */
#include "engine/ui/TextBMFont.h"

#include "engine/core/TextureCache.h"
#include "engine/core/Utf8.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Renderer.h"

namespace engine::ui {

TextBMFont* TextBMFont::create() {
    auto* t = new TextBMFont();
    if (t->init()) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fontFile) {
    TextBMFont* t = create();
    if (t) {
        // Set directly, so that setFntFile() below measures once, with text and font both in
        // place.
        t->_text = text;
        t->setFntFile(fontFile);
    }
    return t;
}

void TextBMFont::setFntFile(const std::string& fontFile) {
    _fontFile = fontFile;
    _font = fontFile.empty() ? nullptr : BitmapFont::load(fontFile);
    updateSize();
}

void TextBMFont::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    updateSize();
}

size_t TextBMFont::getStringLength() const {
    return Utf8::countCodePoints(_text);
}

void TextBMFont::updateSize() {
    Widget::setContentSize(_font ? _font->measure(_text) : Size::ZERO);
}

void TextBMFont::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (_text.empty()) return;
    Color4B tint = getDisplayedColor4B();
    // A loaded font is not enough: the picture holding its glyphs must be available too.
    if (!_font || !TextureCache::getInstance()->hasPicture(_font->getPicture())) return;
    // Assigning only on a difference spares a string copy in frames where nothing changed.
    if (_run.text != _text) _run.text = _text;
    if (_run.bmFontPath != _fontFile) _run.bmFontPath = _fontFile;
    _run.color = tint;
    renderer.drawText(_run, nodeToWorld);
}

std::string TextBMFont::getDescription() const {
    return Widget::getDescription() + " text='" + _text + "'";
}

} // namespace engine::ui
