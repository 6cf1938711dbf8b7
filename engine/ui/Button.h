#pragma once
// A push button: a picture for each look (normal, pressed, disabled; a missing pressed or
// disabled picture falls back to the normal one) and an optional title drawn centred on it.
// Its size is the normal picture's unless a size was set (then every picture is stretched to
// it). Touch enabled, with the pressed look, from the start.

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class Button : public Widget {
public:
    [[nodiscard]] static Button* create();
    [[nodiscard]] static Button* create(const std::string& normal, const std::string& pressed = {},
                                        const std::string& disabled = {});
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled = {});
    void loadTextureNormal(const std::string& path);
    void loadTexturePressed(const std::string& path);
    void loadTextureDisabled(const std::string& path);
    [[nodiscard]] const std::string& getNormalFile() const { return _normal; }
    [[nodiscard]] const std::string& getPressedFile() const { return _pressed; }
    [[nodiscard]] const std::string& getDisabledFile() const { return _disabled; }
    // The picture the button shows now.
    [[nodiscard]] const std::string& getCurrentPicture() const;

    // Stretching is always on for a button with a set size; kept for the layouts' sake.
    void setScale9Enabled(bool enabled) { _scale9 = enabled; }
    [[nodiscard]] bool isScale9Enabled() const { return _scale9; }
    // A set size is kept when the pictures change.
    void setContentSize(const Size& size) override;

    void setTitleText(const std::string& text) { _title = text; }
    [[nodiscard]] const std::string& getTitleText() const { return _title; }
    void setTitleFontName(const std::string& font) { _titleFont = font; }
    [[nodiscard]] const std::string& getTitleFontName() const { return _titleFont; }
    void setTitleFontSize(float size) { _titleSize = size; }
    [[nodiscard]] float getTitleFontSize() const { return _titleSize; }
    void setTitleColor(const Color3B& color) { _titleColor = color; }
    [[nodiscard]] const Color3B& getTitleColor() const { return _titleColor; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    [[nodiscard]] const char* getWidgetType() const override { return "Button"; }

protected:
    Button() = default;
    void adoptNormalSize();

    std::string _normal;
    std::string _pressed;
    std::string _disabled;
    std::string _title;
    std::string _titleFont;
    float _titleSize = 20.f;
    Color3B _titleColor = Color3B::WHITE;
    bool _scale9 = false;
    bool _sizeSet = false;
};

} // namespace engine::ui
