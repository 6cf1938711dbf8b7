/*
 * Blends the target's colour from the one it has when the action starts to a fixed end colour. The
 * start colour is read in startWithTarget, so that call must precede update.
 */
#include "engine/core/TintTo.h"

#include <cmath>

#include "engine/core/Node.h"

namespace engine {

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return create(duration, Color3B(r, g, b));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = new TintTo();
    a->initWithDuration(duration, color);
    a->autorelease();
    return a;
}

bool TintTo::initWithDuration(float duration, const Color3B& color) {
    ActionInterval::initWithDuration(duration);
    _to = color;
    return true;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target ? target->getColor() : Color3B::WHITE;
}

void TintTo::update(float t) {
    if (!_target) return;
    // The end colour is set directly, so the last step lands on it exactly.
    if (t >= 1.f) {
        _target->setColor(_to);
        return;
    }
    // Each channel is blended alone and rounded to nearest: 200 to 100 at t = 0.25 gives 175.
    auto mix = [t](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(
            std::lround(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t));
    };
    _target->setColor(Color3B(mix(_from.r, _to.r), mix(_from.g, _to.g), mix(_from.b, _to.b)));
}

TintTo* TintTo::clone() const {
    return TintTo::create(_duration, _to);
}

} // namespace engine
