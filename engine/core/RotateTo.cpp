/*
 * Fixes the start angle and a signed difference when the action starts, then interpolates along
 * that difference.
 */
#include "engine/core/RotateTo.h"

#include <cmath>

#include "engine/core/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    a->initWithDuration(duration, degrees);
    a->autorelease();
    return a;
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    _end = degrees;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target ? target->getRotation() : 0.f;
    // The short way round: the difference folded into [-180, 180].
    float diff = std::fmod(_end - _start, 360.f);
    if (diff > 180.f) diff -= 360.f;
    // From 350 to 10 the raw difference is -340, which becomes +20 here.
    if (diff < -180.f) diff += 360.f;
    _diff = diff;
}

void RotateTo::update(float t) {
    // The end sets the given angle itself, because start plus difference can be a full turn away,
    // such as 370 for 10.
    if (_target) _target->setRotation(t >= 1.f ? _end : _start + _diff * t);
}

RotateTo* RotateTo::clone() const {
    return RotateTo::create(_duration, _end);
}

} // namespace engine
