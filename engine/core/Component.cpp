/*
 * Builds autoreleased named components whose attach and detach hooks do nothing until overridden.
 */
#include "engine/core/Component.h"

namespace engine {

Component* Component::create(const std::string& name) {
    auto* c = new Component(name);
    c->autorelease();
    return c;
}

void Component::onAdd(Node*) {}

void Component::onRemove() {}

} // namespace engine
