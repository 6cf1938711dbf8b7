/*
 * Ties a box body to its node and to the physics world of the node's scene. Attaching goes through
 * the component system, whose enter and exit hooks call joinWorld and leaveWorld. The world holds
 * plain pointers to its bodies, so removal and destruction leave it too.
 */
#include "engine/physics/PhysicsBody.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
uint64_t g_nextBodyId = 1;
} // namespace

// ---- the node's side ----

void Node::setPhysicsBody(PhysicsBody* body) {
    // The old body goes first because both use the same component name; if adding the new one
    // fails, the node has no body.
    PhysicsBody* old = getPhysicsBody();
    if (body == old) return;
    if (old) removeComponent(PhysicsBody::COMPONENT_NAME);
    _physicsBody = nullptr;
    if (body && addComponent(body)) _physicsBody = body;
}

PhysicsBody* Node::getPhysicsBody() const {
    // Looked up rather than cached: the component may be removed by name.
    return dynamic_cast<PhysicsBody*>(getComponent(PhysicsBody::COMPONENT_NAME));
}

// ---- the body ----

PhysicsBody::PhysicsBody() : Component(COMPONENT_NAME), _id(g_nextBodyId++) {}

PhysicsBody::~PhysicsBody() {
    leaveWorld();
}

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    auto* b = new PhysicsBody();
    // Negative sides become zero: (-5, 20) gives a box of (0, 20).
    Size s(std::max(size.width, 0.f), std::max(size.height, 0.f));
    b->_shape = std::make_unique<PhysicsShape>(b, s, offset, material);
    b->autorelease();
    return b;
}

Rect PhysicsBody::getWorldBox() const {
    Node* node = getNode();
    if (!node) return Rect::ZERO;
    return node->getNodeToWorldTransform().applyToRect(_shape->getLocalBox());
}

void PhysicsBody::onAdd(Node* owner) {
    Component::onAdd(owner);
}

void PhysicsBody::onRemove() {
    leaveWorld();
    Component::onRemove();
}

void PhysicsBody::onEnter() {
    joinWorld();
}

void PhysicsBody::onExit() {
    leaveWorld();
}

void PhysicsBody::joinWorld() {
    Node* node = getNode();
    Scene* scene = node ? node->getScene() : nullptr;
    PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr;
    // Also covers no world before and none now; otherwise the old world is left before the new one
    // is joined.
    if (world == _world) return;
    leaveWorld();
    if (world) world->addBody(this);
}

void PhysicsBody::leaveWorld() {
    // removeBody clears _world, so leaving twice does nothing.
    if (_world) _world->removeBody(this);
}

} // namespace engine
