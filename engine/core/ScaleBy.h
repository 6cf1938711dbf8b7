#pragma once
// Multiplies a node's scale by a factor over a duration.

#include "engine/core/ScaleTo.h"

namespace engine {

class ScaleBy : public ScaleTo {
public:
    [[nodiscard]] static ScaleBy* create(float duration, float scale);
    [[nodiscard]] static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    [[nodiscard]] ScaleBy* clone() const override;

protected:
    float _factorX = 1.f, _factorY = 1.f;
};

} // namespace engine
