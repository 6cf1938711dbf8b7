#pragma once
// A box body on a node, for contact reports. Attach it with node->setPhysicsBody(body): the node
// keeps it (as its component "PhysicsBody"), and it takes part in the physics world of the scene
// the node is in while the node is in the running scene. Removing the node, or the body, takes
// it out of the world at once: its contacts end without a report.
//
// Masks (all bits by default for category and collision, none for contact test): see
// PhysicsWorld for when two bodies' contacts are reported. The collision mask, dynamic flag,
// gravity and material are kept but do nothing: bodies never push each other.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsShape.h"

namespace engine {

class Node;
class PhysicsWorld;

class PhysicsBody : public Component {
public:
    static constexpr const char* COMPONENT_NAME = "PhysicsBody";

    // A body with one box of `size`, centred on the node's anchor point moved by `offset`.
    [[nodiscard]] static PhysicsBody*
    createBox(const Size& size, const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
              const Vec2& offset = Vec2::ZERO);
    ~PhysicsBody() override;

    [[nodiscard]] Node* getNode() const { return getOwner(); }
    [[nodiscard]] PhysicsShape* getShape() const { return _shape.get(); }
    [[nodiscard]] PhysicsShape* getFirstShape() const { return _shape.get(); }
    [[nodiscard]] PhysicsWorld* getWorld() const { return _world; }
    // Creation order: contacts are reported in this order.
    [[nodiscard]] uint64_t getId() const { return _id; }

    void setCategoryBitmask(int mask) { _category = static_cast<uint32_t>(mask); }
    [[nodiscard]] int getCategoryBitmask() const { return static_cast<int>(_category); }
    void setContactTestBitmask(int mask) { _contactTest = static_cast<uint32_t>(mask); }
    [[nodiscard]] int getContactTestBitmask() const { return static_cast<int>(_contactTest); }
    void setCollisionBitmask(int mask) { _collision = static_cast<uint32_t>(mask); }
    [[nodiscard]] int getCollisionBitmask() const { return static_cast<int>(_collision); }

    // A disabled body touches nothing: its contacts end (with a separate report) at the next step.
    void setEnabled(bool enabled) { _enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return _enabled; }
    void setDynamic(bool dynamic) { _dynamic = dynamic; }
    [[nodiscard]] bool isDynamic() const { return _dynamic; }
    void setGravityEnable(bool enable) { _gravity = enable; }
    [[nodiscard]] bool isGravityEnabled() const { return _gravity; }
    void setRotationEnable(bool enable) { _rotation = enable; }
    [[nodiscard]] bool isRotationEnabled() const { return _rotation; }

    void setPositionOffset(const Vec2& offset) { _shape->setOffset(offset); }
    [[nodiscard]] const Vec2& getPositionOffset() const { return _shape->getOffset(); }

    // The box in world space now (the bounding box of the transformed local box); Rect::ZERO
    // when the body is on no node.
    [[nodiscard]] Rect getWorldBox() const;

    // ---- Component ----
    void onAdd(Node* owner) override;
    void onRemove() override;
    void onEnter() override;
    void onExit() override;

private:
    friend class PhysicsWorld;
    PhysicsBody();
    void joinWorld();
    void leaveWorld();

    std::unique_ptr<PhysicsShape> _shape;
    PhysicsWorld* _world = nullptr; // the world it takes part in, cleared by the world when it goes
    uint64_t _id = 0;
    uint64_t _joins = 0; // times it joined a world: tells a report for an earlier stay from a new one
    uint32_t _category = 0xFFFFFFFFu;
    uint32_t _contactTest = 0u;
    uint32_t _collision = 0xFFFFFFFFu;
    bool _enabled = true;
    bool _dynamic = true;
    bool _gravity = true;
    bool _rotation = true;
};

} // namespace engine
