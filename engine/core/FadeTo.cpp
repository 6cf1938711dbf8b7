/*
 * Moves a node's opacity in a straight line to a stored end value. startWithTarget must run before
 * update, because it reads the opacity the fade begins from.
 */
#include "engine/core/FadeTo.h"

#include <cmath>

#include "engine/core/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration, opacity);
    a->autorelease();
    return a;
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    _to = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target ? target->getOpacity() : 255;
}

void FadeTo::update(float t) {
    if (!_target) return;
    // Lands exactly on the end value and keeps a progress above 1 from overshooting.
    if (t >= 1.f) {
        _target->setOpacity(_to);
        return;
    }
    // From 200 to 100 at t = 0.25 this gives 175.
    float v = static_cast<float>(_from) + (static_cast<float>(_to) - static_cast<float>(_from)) * t;
    _target->setOpacity(static_cast<uint8_t>(std::lround(v)));
}

FadeTo* FadeTo::clone() const {
    return FadeTo::create(_duration, _to);
}

} // namespace engine
