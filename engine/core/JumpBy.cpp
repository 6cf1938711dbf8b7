/*
 * Moves the target along a straight offset and adds a parabolic lift for each hop. Each update
 * first takes in any movement made by others since the last one, so startWithTarget must record
 * the position beforehand.
 */
#include "engine/core/JumpBy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = new JumpBy();
    a->initWithDuration(duration, delta, height, jumps);
    a->autorelease();
    return a;
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    ActionInterval::initWithDuration(duration);
    _delta = delta;
    _height = height;
    // At least one hop, so zero or negative counts still give an arc.
    _jumps = std::max(1, jumps);
    return true;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target ? target->getPosition() : Vec2();
}

void JumpBy::update(float t) {
    if (!_target) return;
    Vec2 current = _target->getPosition();
    _start += current - _previous;
    Vec2 next;
    if (t >= 1.f) {
        next = _start + _delta;
    } else {
        float frac = std::fmod(t * static_cast<float>(_jumps), 1.f);
        // The factor 4 makes the peak equal _height. With height 10 and 2 jumps, t = 0.25 gives
        // frac 0.5 and lift 10, and t = 0.5 gives lift 0.
        float lift = _height * 4.f * frac * (1.f - frac);
        next = _start + Vec2(_delta.x * t, _delta.y * t + lift);
    }
    _target->setPosition(next);
    _previous = next;
}

JumpBy* JumpBy::clone() const {
    return JumpBy::create(_duration, _delta, _height, _jumps);
}

} // namespace engine
