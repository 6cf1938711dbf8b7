/*
 * Accumulates time and turns it into progress for update.
 */
#include "engine/core/ActionInterval.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float d) {
    _duration = std::max(0.f, d);
    _elapsed = 0.0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0.0;
}

void ActionInterval::step(float dt) {
    // Negative dt counts as 0. The sum is not capped, so overshoot can report the excess.
    _elapsed += std::max(0.f, dt);
    float t = 1.f;
    // A zero duration skips the division and goes straight to 1.
    if (_duration > 0.f && _elapsed + kTimeEpsilon < _duration) {
        t = static_cast<float>(std::clamp(_elapsed / _duration, 0.0, 1.0));
    }
    update(t);
}

bool ActionInterval::isDone() const {
    return _elapsed + kTimeEpsilon >= _duration;
}

} // namespace engine
