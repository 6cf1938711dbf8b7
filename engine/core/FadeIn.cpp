/*
 * A FadeTo with its end value fixed at 255, so clone needs just the duration.
 */
#include "engine/core/FadeIn.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration, 255);
    a->autorelease();
    return a;
}

FadeIn* FadeIn::clone() const {
    return FadeIn::create(_duration);
}

} // namespace engine
