/*
 * Interpolates the target's position in a straight line from where it stands at the start to a
 * fixed end.
 */
#include "engine/core/MoveTo.h"

#include "engine/core/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration, position);
    a->autorelease();
    return a;
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    ActionInterval::initWithDuration(duration);
    _end = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target ? target->getPosition() : Vec2();
}

void MoveTo::update(float t) {
    if (!_target) return;
    // The end is set directly at t = 1 to avoid rounding. Positions set by others in between are
    // overwritten, since _start is not adjusted.
    _target->setPosition(t >= 1.f ? _end : _start + (_end - _start) * t);
}

MoveTo* MoveTo::clone() const {
    return MoveTo::create(_duration, _end);
}

} // namespace engine
