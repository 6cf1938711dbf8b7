/*
 * Reuses EaseIn's wrapping and replaces the curve: at rate 2, progress 0.25 reaches the inner
 * action as 0.5.
 */
#include "engine/core/EaseOut.h"

#include <cmath>

namespace engine {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* e = new EaseOut();
    e->initWithAction(action, rate);
    e->autorelease();
    return e;
}

float EaseOut::ease(float t) const {
    return std::pow(t, 1.f / _rate);
}

EaseOut* EaseOut::clone() const {
    return EaseOut::create(_inner ? _inner->clone() : nullptr, _rate);
}

} // namespace engine
