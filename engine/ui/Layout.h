#pragma once
// A panel: a widget that groups others, with an optional background (a solid colour and/or a
// picture stretched to its size) and optional clipping of everything it holds to its rectangle.
// Clipping also limits touches: a widget outside a clipping layout's rectangle cannot be hit.
// Anchor bottom-left; not touchable unless asked (a touchable panel swallows touches on it,
// which is how a dialog blocks the screen under it).

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };

    [[nodiscard]] static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type) { _colorType = type; }
    [[nodiscard]] BackGroundColorType getBackGroundColorType() const { return _colorType; }
    // Also turns the solid background on.
    void setBackGroundColor(const Color3B& color);
    [[nodiscard]] const Color3B& getBackGroundColor() const { return _bgColor; }
    void setBackGroundColorOpacity(uint8_t opacity) { _bgOpacity = opacity; }
    [[nodiscard]] uint8_t getBackGroundColorOpacity() const { return _bgOpacity; }
    // A picture drawn stretched over the whole panel; empty = none.
    void setBackGroundImage(const std::string& path) { _bgImage = path; }
    [[nodiscard]] const std::string& getBackGroundImage() const { return _bgImage; }
    void removeBackGroundImage() { _bgImage.clear(); }

    void setClippingEnabled(bool enabled) { _clipping = enabled; }
    [[nodiscard]] bool isClippingEnabled() const { return _clipping; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    [[nodiscard]] const char* getWidgetType() const override { return "Layout"; }

protected:
    Layout() = default;

    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _bgColor = Color3B::WHITE;
    uint8_t _bgOpacity = 255;
    std::string _bgImage;
    bool _clipping = false;
};

} // namespace engine::ui
