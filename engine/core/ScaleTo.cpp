/*
 * Reads the node's scale when the action starts and moves each axis linearly to its own end value.
 */
#include "engine/core/ScaleTo.h"

#include "engine/core/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration, scaleX, scaleY);
    a->autorelease();
    return a;
}

bool ScaleTo::initWithDuration(float duration, float sx, float sy) {
    ActionInterval::initWithDuration(duration);
    _endX = sx;
    _endY = sy;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        _startX = target->getScaleX();
        _startY = target->getScaleY();
    }
}

void ScaleTo::update(float t) {
    if (!_target) return;
    if (t >= 1.f) {
        // The end values are set directly, so rounding in the interpolation cannot leave the node
        // slightly off.
        _target->setScale(_endX, _endY);
    } else {
        _target->setScale(_startX + (_endX - _startX) * t, _startY + (_endY - _startY) * t);
    }
}

ScaleTo* ScaleTo::clone() const {
    // Only the duration and the end scale are copied; the clone reads its own start scale when it
    // is started.
    return ScaleTo::create(_duration, _endX, _endY);
}

} // namespace engine
