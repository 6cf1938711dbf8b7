#pragma once
// Turns a node by an angle in degrees (clockwise positive) over a duration.

#include "engine/core/ActionInterval.h"

namespace engine {

class RotateBy : public ActionInterval {
public:
    [[nodiscard]] static RotateBy* create(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RotateBy* clone() const override;

protected:
    bool initWithDuration(float duration, float delta);
    float _delta = 0.f;
    float _start = 0.f;
};

} // namespace engine
