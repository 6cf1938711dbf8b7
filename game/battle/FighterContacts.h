#pragma once
// What two fighters' touching boxes mean: a monster (or boss or trap) touching the hero may attack
// and is in the hero's reach; a partner and a monster are in each other's reach; any other pair
// (the hero and a partner, monsters among themselves) means nothing. Parting undoes the same.
// Nodes that are not fighters are left alone.

namespace engine {
class Node;
}

class FighterContacts {
public:
    static void touch(engine::Node* a, engine::Node* b, bool touching);
};
