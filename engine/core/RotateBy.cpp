/*
 * Reads the node's rotation at the start and sets an absolute angle on each update, so rounding
 * does not add up from frame to frame.
 */
#include "engine/core/RotateBy.h"

#include "engine/core/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    auto* a = new RotateBy();
    a->initWithDuration(duration, deltaDegrees);
    a->autorelease();
    return a;
}

bool RotateBy::initWithDuration(float duration, float delta) {
    ActionInterval::initWithDuration(duration);
    _delta = delta;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target ? target->getRotation() : 0.f;
}

void RotateBy::update(float t) {
    // From 30 with a delta of 90, t = 0.5 gives 75; the end angle is not folded into one turn.
    if (_target) _target->setRotation(t >= 1.f ? _start + _delta : _start + _delta * t);
}

RotateBy* RotateBy::clone() const {
    return RotateBy::create(_duration, _delta);
}

} // namespace engine
