#pragma once
// A progress bar: its picture shown up to `percent` (0..100) of its width. LEFT fills from the
// left edge, RIGHT from the right edge; the hidden part is cropped from the picture, not
// squeezed.

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    [[nodiscard]] static LoadingBar* create();
    [[nodiscard]] static LoadingBar* create(const std::string& picture, float percent = 0.f);

    void loadTexture(const std::string& picture);
    [[nodiscard]] const std::string& getTexturePath() const { return _picture; }
    void setDirection(Direction direction) { _direction = direction; }
    [[nodiscard]] Direction getDirection() const { return _direction; }
    // Clamped to 0..100; NaN reads as 0.
    void setPercent(float percent);
    [[nodiscard]] float getPercent() const { return _percent; }
    void setScale9Enabled(bool enabled) { _scale9 = enabled; }
    void setContentSize(const Size& size) override;

    // The shown part: in local space and in picture pixels (y-down); empty at 0 %.
    [[nodiscard]] Rect getShownLocalRect() const;
    [[nodiscard]] Rect getShownPictureRect() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    [[nodiscard]] const char* getWidgetType() const override { return "LoadingBar"; }

protected:
    LoadingBar() = default;

    std::string _picture;
    Direction _direction = Direction::LEFT;
    float _percent = 0.f;
    bool _scale9 = false;
    bool _sizeSet = false;
};

} // namespace engine::ui
