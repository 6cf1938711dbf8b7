/*
 * Reuses ScaleTo's interpolation, with the end scale worked out at the start from the node's scale
 * at that moment.
 */
#include "engine/core/ScaleBy.h"

#include "engine/core/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleBy();
    a->initWithDuration(duration, scaleX, scaleY);
    a->_factorX = scaleX;
    a->_factorY = scaleY;
    a->autorelease();
    return a;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Replaces the end values that create() passed on: a start scale of 2 with factor 1.5 ends at
    // 3.
    _endX = _startX * _factorX;
    _endY = _startY * _factorY;
}

ScaleBy* ScaleBy::clone() const {
    return ScaleBy::create(_duration, _factorX, _factorY);
}

} // namespace engine
