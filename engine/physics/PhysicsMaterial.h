#pragma once
// Surface values of a body. The world reports contacts only and never pushes bodies, so these
// are kept for callers that read them back and have no effect.

namespace engine {

struct PhysicsMaterial {
    float density = 0.f;
    float restitution = 0.5f;
    float friction = 0.5f;

    constexpr PhysicsMaterial() = default;
    constexpr PhysicsMaterial(float density_, float restitution_, float friction_)
        : density(density_), restitution(restitution_), friction(friction_) {}
};

inline constexpr PhysicsMaterial PHYSICSBODY_MATERIAL_DEFAULT{0.1f, 0.5f, 0.5f};

} // namespace engine
