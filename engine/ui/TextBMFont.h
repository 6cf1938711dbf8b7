#pragma once
// A label drawn with a bitmap font (BitmapFont): handed to the renderer as one text run with the
// font's path, which lays the glyph quads out (the SDL renderer keeps the laid-out label as one
// texture until its text changes). Its size is the text's size in that font. Without a usable font file
// (logged once per file) it is empty: size 0, nothing drawn.

#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/ui/Widget.h"

namespace engine {
class BitmapFont;
}

namespace engine::ui {

class TextBMFont : public Widget {
public:
    [[nodiscard]] static TextBMFont* create();
    // fontFile: "fonts/<name>.json".
    [[nodiscard]] static TextBMFont* create(const std::string& text, const std::string& fontFile);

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
    TextRun _run; // what draw() hands over: kept, so a frame builds no strings
};

} // namespace engine::ui
