/*
 * A FadeTo with its end value fixed at 0, so clone needs just the duration.
 */
#include "engine/core/FadeOut.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration, 0);
    a->autorelease();
    return a;
}

FadeOut* FadeOut::clone() const {
    return FadeOut::create(_duration);
}

} // namespace engine
