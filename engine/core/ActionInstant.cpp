/*
 * Applies full progress in a single step, whatever dt is; restarting re-arms it.
 */
#include "engine/core/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    _done = true;
    update(1.f);
}

} // namespace engine
