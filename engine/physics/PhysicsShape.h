#pragma once
// The box a body occupies: a size and an offset from the node's anchor point, both in the node's
// own space (so the node's scale, flips and rotation apply to them).

#include "engine/core/Types.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine {

class PhysicsBody;

class PhysicsShape {
public:
    PhysicsShape(PhysicsBody* body, const Size& size, const Vec2& offset, const PhysicsMaterial& material)
        : _body(body), _size(size), _offset(offset), _material(material) {}

    // The body this shape belongs to (which owns it).
    [[nodiscard]] PhysicsBody* getBody() const { return _body; }
    [[nodiscard]] const Size& getSize() const { return _size; }
    [[nodiscard]] const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset) { _offset = offset; }
    [[nodiscard]] const PhysicsMaterial& getMaterial() const { return _material; }
    // The masks are the body's.
    [[nodiscard]] int getCategoryBitmask() const;
    [[nodiscard]] int getContactTestBitmask() const;
    [[nodiscard]] int getCollisionBitmask() const;

    // The box in the node's space: centred on the anchor point plus the offset.
    [[nodiscard]] Rect getLocalBox() const;

private:
    PhysicsBody* _body;
    Size _size;
    Vec2 _offset;
    PhysicsMaterial _material;
};

} // namespace engine
