/*
 * Creates listeners on the heap, enabled and without callbacks, and returns them autoreleased.
 */
#include "engine/physics/PhysicsContactListener.h"

namespace engine {

PhysicsContactListener* PhysicsContactListener::create() {
    auto* l = new PhysicsContactListener();
    l->autorelease();
    return l;
}

} // namespace engine
