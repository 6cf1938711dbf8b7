#pragma once
// A picture shown in part: RADIAL sweeps from 12 o'clock clockwise (counter-clockwise when
// reversed) through `percentage` of a full turn about the picture's centre; BAR fills from the
// left edge. Drawn as triangles of the sprite's picture (the cooldown dials over the skill
// buttons). Vertex uv coordinates run 0..1 across the picture from its top-left corner
// (v downwards, as picture pixels do).

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    // Shows the sprite's picture (the sprite is kept, not added as a child). Null sprite: an
    // empty timer that draws nothing.
    [[nodiscard]] static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;

    void setSprite(Sprite* sprite);
    [[nodiscard]] Sprite* getSprite() const { return _sprite; }
    void setType(Type type) { _type = type; }
    [[nodiscard]] Type getType() const { return _type; }
    void setReverseDirection(bool reverse) { _reverse = reverse; }
    void setReverseProgress(bool reverse) { _reverse = reverse; }
    [[nodiscard]] bool isReverseDirection() const { return _reverse; }
    // Clamped to 0..100; NaN reads as 0.
    void setPercentage(float percent);
    [[nodiscard]] float getPercentage() const { return _percent; }

    // The triangles draw() hands the renderer (local space, groups of three).
    [[nodiscard]] std::vector<Vertex> buildTriangles() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    [[nodiscard]] std::string getDescription() const override;

protected:
    ProgressTimer() = default;
    [[nodiscard]] Vertex vertexAt(const Vec2& p) const;

    Sprite* _sprite = nullptr; // retained
    Type _type = Type::RADIAL;
    bool _reverse = false;
    float _percent = 0.f;
};

} // namespace engine::ui
