/*
 * Moves the target by an offset spread over the duration, relative to a start that shifts with
 * outside movement. startWithTarget records the position that the first update compares against.
 */
#include "engine/core/MoveBy.h"

#include "engine/core/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration, delta);
    a->autorelease();
    return a;
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    _delta = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target ? target->getPosition() : Vec2();
}

void MoveBy::update(float t) {
    if (!_target) return;
    // Whatever moved the node since our last step is kept (stacking).
    Vec2 current = _target->getPosition();
    // If the last step left x at 10 and other code moved it to 13, the start shifts by 3 and so
    // does the rest of the path.
    _start += current - _previous;
    Vec2 next = t >= 1.f ? _start + _delta : _start + _delta * t;
    _target->setPosition(next);
    _previous = next;
}

MoveBy* MoveBy::clone() const {
    return MoveBy::create(_duration, _delta);
}

} // namespace engine
