#pragma once
// A picture as a widget. Its size is the picture's unless a size was set, in which case the
// picture is stretched to it (scale9 in the layouts means exactly that).

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class ImageView : public Widget {
public:
    [[nodiscard]] static ImageView* create();
    [[nodiscard]] static ImageView* create(const std::string& picture);

    void loadTexture(const std::string& picture);
    [[nodiscard]] const std::string& getTexturePath() const { return _picture; }
    void setScale9Enabled(bool enabled) { _scale9 = enabled; }
    [[nodiscard]] bool isScale9Enabled() const { return _scale9; }
    void setFlippedX(bool flip) { _flipX = flip; }
    void setFlippedY(bool flip) { _flipY = flip; }
    [[nodiscard]] bool isFlippedX() const { return _flipX; }
    [[nodiscard]] bool isFlippedY() const { return _flipY; }
    void setContentSize(const Size& size) override;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    [[nodiscard]] const char* getWidgetType() const override { return "ImageView"; }
    [[nodiscard]] std::string getDescription() const override;

protected:
    ImageView() = default;

    std::string _picture;
    bool _scale9 = false;
    bool _sizeSet = false;
    bool _flipX = false;
    bool _flipY = false;
};

} // namespace engine::ui
