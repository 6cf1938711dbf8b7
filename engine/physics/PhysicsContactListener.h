#pragma once
// Hears the contacts of a physics world. Register it on the world:
//     auto* l = PhysicsContactListener::create();
//     l->onContactBegin = [this](PhysicsContact& c) { ...; return true; };
//     l->onContactSeparate = [this](PhysicsContact& c) { ... };
//     scene->getPhysicsWorld()->addContactListener(l, 10, this);
// onContactBegin's result is kept for compatibility with callers that return it; bodies never
// push each other, so it changes nothing (a separate is reported either way).

#include <functional>

#include "engine/core/Ref.h"

namespace engine {

class PhysicsContact;

class PhysicsContactListener : public Ref {
public:
    [[nodiscard]] static PhysicsContactListener* create();

    std::function<bool(PhysicsContact& contact)> onContactBegin;
    std::function<void(PhysicsContact& contact)> onContactSeparate;

    // A disabled listener hears nothing.
    void setEnabled(bool enabled) { _enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return _enabled; }

private:
    PhysicsContactListener() = default;
    bool _enabled = true;
};

} // namespace engine
