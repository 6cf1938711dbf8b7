/*
 * Answers mask queries from the owning body and computes the box from the node's current anchor
 * point.
 */
#include "engine/physics/PhysicsShape.h"

#include "engine/core/Node.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

int PhysicsShape::getCategoryBitmask() const {
    return _body->getCategoryBitmask();
}

int PhysicsShape::getContactTestBitmask() const {
    return _body->getContactTestBitmask();
}

int PhysicsShape::getCollisionBitmask() const {
    return _body->getCollisionBitmask();
}

Rect PhysicsShape::getLocalBox() const {
    Node* node = _body->getNode();
    Vec2 centre = (node ? node->getAnchorPointInPoints() : Vec2::ZERO) + _offset;
    // A 40 by 20 box centred on (50, 30) starts at (30, 20).
    return {centre.x - _size.width * 0.5f, centre.y - _size.height * 0.5f, _size.width, _size.height};
}

} // namespace engine
