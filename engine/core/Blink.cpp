/*
 * Toggles a node's visibility from the elapsed fraction of the action, saving the visibility at
 * the start so that both the natural end and an early stop put it back.
 */
#include "engine/core/Blink.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {

Blink* Blink::create(float duration, int blinks) {
    auto* a = new Blink();
    a->initWithDuration(duration, blinks);
    a->autorelease();
    return a;
}

bool Blink::initWithDuration(float duration, int blinks) {
    ActionInterval::initWithDuration(duration);
    // At least 1, because update divides by it.
    _blinks = std::max(1, blinks);
    return true;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target ? target->isVisible() : true;
}

void Blink::update(float t) {
    if (!_target) return;
    if (t >= 1.f) {
        _target->setVisible(_originalVisible);
        return;
    }
    float slice = 1.f / static_cast<float>(_blinks);
    // With 2 blinks slice is 0.5: t = 0.6 leaves m = 0.1, hidden; t = 0.8 leaves 0.3, above 0.25,
    // shown.
    float m = std::fmod(t, slice);
    _target->setVisible(m > slice / 2.f);
}

void Blink::stop() {
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

Blink* Blink::clone() const {
    return Blink::create(_duration, _blinks);
}

} // namespace engine
