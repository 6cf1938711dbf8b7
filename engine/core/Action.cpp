/*
 * Remembers the target on start; stop clears _target but keeps _originalTarget.
 */
#include "engine/core/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
}

void Action::stop() {
    _target = nullptr;
}

} // namespace engine
