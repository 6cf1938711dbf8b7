#pragma once
// The root of a screen's tree. Its content size is the design size; the anchor is ignored.
// Scene systems are stepped by the Director once per frame after the scheduler (the physics
// world is one); the scene owns them.

#include <memory>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

class PhysicsWorld;
class Scene;

class SceneSystem {
public:
    virtual ~SceneSystem();
    // One frame of the system; dt already scaled, not called while the engine is paused.
    virtual void step(Scene& scene, float dt) = 0;
};

class Scene : public Node {
public:
    [[nodiscard]] static Scene* create();
    // A scene with a physics world. Defined in engine/physics/PhysicsWorld.cpp.
    [[nodiscard]] static Scene* createWithPhysics();
    bool init() override;
    ~Scene() override;

    // The scene keeps the system until it is destroyed; systems step in the order added.
    // Returns the system (null for null).
    SceneSystem* addSystem(std::unique_ptr<SceneSystem> system);
    template <class T> [[nodiscard]] T* getSystem() const {
        for (const auto& s : _systems) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }
    // Steps every system (a system added during the step waits for the next frame).
    void stepSystems(float dt);

    // The physics world, null without one. Defined in engine/physics/PhysicsWorld.cpp.
    [[nodiscard]] PhysicsWorld* getPhysicsWorld() const;

    [[nodiscard]] std::string getDescription() const override;

protected:
    Scene();
    std::vector<std::unique_ptr<SceneSystem>> _systems;
    // Set by the physics code when the scene has a world (not owned here; the world is a system).
    PhysicsWorld* _physicsWorld = nullptr;
};

} // namespace engine
