#pragma once
// A text label: UTF-8 text in a font (name and size), a colour, and either its natural size
// (the measured text, lines split at '\n') or a fixed area the text wraps in, aligned inside it.
// The measuring is real (FontLibrary), so sizes in headless tests are the sizes on screen.

#include <string>

#include "engine/render/Renderer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Text : public Widget {
public:
    static constexpr float kDefaultFontSize = 20.f;

    [[nodiscard]] static Text* create();
    [[nodiscard]] static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    void setText(const std::string& text) { setString(text); }
    [[nodiscard]] const std::string& getString() const { return _text; }
    [[nodiscard]] size_t getStringLength() const;
    void setFontName(const std::string& name);
    [[nodiscard]] const std::string& getFontName() const { return _fontName; }
    void setFontSize(float size);
    [[nodiscard]] float getFontSize() const { return _fontSize; }
    // The text's own colour (the node colour tints it further).
    void setTextColor(const Color4B& color) { _textColor = color; }
    [[nodiscard]] const Color4B& getTextColor() const { return _textColor; }
    // Size::ZERO = the text's natural size; otherwise the text wraps in this area.
    void setTextAreaSize(const Size& size);
    [[nodiscard]] const Size& getTextAreaSize() const { return _area; }
    void setTextHorizontalAlignment(TextHAlignment a) { _hAlign = a; }
    [[nodiscard]] TextHAlignment getTextHorizontalAlignment() const { return _hAlign; }
    void setTextVerticalAlignment(TextVAlignment a) { _vAlign = a; }
    [[nodiscard]] TextVAlignment getTextVerticalAlignment() const { return _vAlign; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    [[nodiscard]] const char* getWidgetType() const override { return "Text"; }
    [[nodiscard]] std::string getDescription() const override;

protected:
    Text() = default;
    void updateSize();

    std::string _text;
    std::string _fontName;
    TextRun _run; // what draw() hands over, kept so that a frame builds no strings
    float _fontSize = kDefaultFontSize;
    Color4B _textColor = Color4B::WHITE;
    Size _area;
    TextHAlignment _hAlign = TextHAlignment::LEFT;
    TextVAlignment _vAlign = TextVAlignment::TOP;
};

} // namespace engine::ui
