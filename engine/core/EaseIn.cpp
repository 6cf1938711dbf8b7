/*
 * Wraps an interval action and forwards start, progress and stop to it, bending the progress
 * through the virtual ease, so a subclass changes the curve by overriding that one method.
 */
#include "engine/core/EaseIn.h"

#include <cmath>

namespace engine {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* e = new EaseIn();
    e->initWithAction(action, rate);
    e->autorelease();
    return e;
}

bool EaseIn::initWithAction(ActionInterval* action, float rate) {
    _inner = action;
    if (_inner) _inner->retain();
    // A rate of zero or less becomes 1, which is linear and keeps a 1 / rate curve defined.
    _rate = rate > 0.f ? rate : 1.f;
    return ActionInterval::initWithDuration(_inner ? _inner->getDuration() : 0.f);
}

EaseIn::~EaseIn() {
    if (_inner) _inner->release();
}

void EaseIn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_inner) _inner->startWithTarget(target);
}

float EaseIn::ease(float t) const {
    return std::pow(t, _rate);
}

void EaseIn::update(float t) {
    // The end passes exactly 1, whatever ease would return.
    if (_inner) _inner->update(t >= 1.f ? 1.f : ease(t));
}

void EaseIn::stop() {
    if (_inner) _inner->stop();
    ActionInterval::stop();
}

EaseIn* EaseIn::clone() const {
    return EaseIn::create(_inner ? _inner->clone() : nullptr, _rate);
}

} // namespace engine
