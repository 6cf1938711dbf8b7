#pragma once
// Scales a node to a scale (one for both axes, or one per axis) over a duration.

#include "engine/core/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    [[nodiscard]] static ScaleTo* create(float duration, float scale);
    [[nodiscard]] static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] ScaleTo* clone() const override;

protected:
    bool initWithDuration(float duration, float sx, float sy);
    float _endX = 1.f, _endY = 1.f;
    float _startX = 1.f, _startY = 1.f;
};

} // namespace engine
