#pragma once
// An action spread over its duration. The first step after starting already counts its dt, so a
// one-second action stepped at 60 frames a second ends on the 60th frame, exactly at its end
// state.

#include "engine/core/FiniteTimeAction.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] ActionInterval* clone() const override = 0;

    [[nodiscard]] float getElapsed() const { return static_cast<float>(_elapsed); }

    // Internal: seconds of progress past the end (for RepeatForever's carry-over).
    [[nodiscard]] double overshoot() const { return _elapsed - _duration; }

    // Tolerance under which elapsed time counts as having reached the duration.
    static constexpr double kTimeEpsilon = 1e-5;

protected:
    ActionInterval() = default;
    bool initWithDuration(float d);

    double _elapsed = 0.0;
};

} // namespace engine
