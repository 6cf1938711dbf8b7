#pragma once
// What two fighters' touching boxes mean: a monster (or boss or trap) touching the hero may attack
// and is in the hero's reach; a partner and a monster are in each other's reach; any other pair
// (the hero and a partner, monsters among themselves) means nothing. Parting undoes the same.
// Nodes that are not fighters are left alone.

#include <functional>

#include "engine/core/Ref.h"

namespace engine {
class Node;
class PhysicsContact;
class PhysicsContactListener;
} // namespace engine
class Player;

class FighterContacts {
public:
    static void touch(engine::Node* a, engine::Node* b, bool touching);
    // A contact of the battle's world begins: the hero on transPoint says true (the scene goes to
    // the second field), the hero on a drop picks it up, fighters touch.
    [[nodiscard]] static bool begin(engine::PhysicsContact& contact, Player* hero, engine::Node* transPoint);
    // A contact ends: fighters part (gold that is picked up parts from nothing).
    static void part(engine::PhysicsContact& contact);
    // The battle world's listener, calling onBegin and onSeparate.
    [[nodiscard]] static engine::RefPtr<engine::PhysicsContactListener>
    createListener(std::function<bool(engine::PhysicsContact&)> onBegin,
                   std::function<void(engine::PhysicsContact&)> onSeparate);
};
