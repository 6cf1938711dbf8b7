#pragma once
// Turns a node to an angle in degrees (clockwise positive) the short way round over a duration;
// it ends with getRotation() equal to the given angle.

#include "engine/core/ActionInterval.h"

namespace engine {

class RotateTo : public ActionInterval {
public:
    [[nodiscard]] static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RotateTo* clone() const override;

protected:
    bool initWithDuration(float duration, float degrees);
    float _end = 0.f;
    float _start = 0.f;
    float _diff = 0.f;
};

} // namespace engine
