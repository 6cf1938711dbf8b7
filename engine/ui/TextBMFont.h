#pragma once
// A label drawn with a bitmap font (BitmapFont): one picture quad per glyph. Its size is the
// text's size in that font. Without a usable font file (logged once per file) it is empty:
// size 0, nothing drawn.

#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class BitmapFont;
}

namespace engine::ui {

class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    // fontFile: "fonts/<name>.json".
    static TextBMFont* create(const std::string& text, const std::string& fontFile);

    void setFntFile(const std::string& fontFile);
    [[nodiscard]] const std::string& getFntFile() const { return _fontFile; }
    void setString(const std::string& text);
    void setText(const std::string& text) { setString(text); }
    [[nodiscard]] const std::string& getString() const { return _text; }
    [[nodiscard]] size_t getStringLength() const;
    // Null when the font file could not be used.
    [[nodiscard]] const BitmapFont* getFont() const { return _font.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    [[nodiscard]] const char* getWidgetType() const override { return "TextBMFont"; }
    [[nodiscard]] std::string getDescription() const override;

protected:
    TextBMFont() = default;
    void updateSize();

    std::string _fontFile;
    std::string _text;
    std::shared_ptr<const BitmapFont> _font;
};

} // namespace engine::ui
