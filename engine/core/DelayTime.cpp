/*
 * Builds autoreleased waits; clone makes a fresh one from the duration alone, without the
 * progress.
 */
#include "engine/core/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}

DelayTime* DelayTime::clone() const {
    return DelayTime::create(_duration);
}

} // namespace engine
