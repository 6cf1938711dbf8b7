#pragma once
// A layer filled with one colour (the colour's alpha is the layer's opacity).

#include "engine/core/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    [[nodiscard]] static LayerColor* create();
    // As large as the visible area.
    [[nodiscard]] static LayerColor* create(const Color4B& color);
    [[nodiscard]] static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float w) { setContentSize(Size(w, _contentSize.height)); }
    void changeHeight(float h) { setContentSize(Size(_contentSize.width, h)); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    [[nodiscard]] std::string getDescription() const override;

protected:
    LayerColor() = default;
};

} // namespace engine
