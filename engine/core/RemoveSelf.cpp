/*
 * An instant action that detaches its target node from the parent when updated, and does nothing
 * while it has no target.
 */
#include "engine/core/RemoveSelf.h"

#include "engine/core/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->_cleanup = cleanup;
    a->autorelease();
    return a;
}

void RemoveSelf::update(float) {
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

RemoveSelf* RemoveSelf::clone() const {
    return RemoveSelf::create(_cleanup);
}

} // namespace engine
