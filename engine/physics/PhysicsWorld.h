#pragma once
// The physics world of a scene made with Scene::createWithPhysics(): no gravity, no pushing,
// only contact reports between box bodies.
//
// Once per frame (the scene's system step, after the scheduler), the world takes the box of every
// enabled body in it, in world space from its node's world transform (scale and flips included)
// and its offset, and finds the pairs that overlap (boxes that share an edge touch),
// sweeping the boxes along x so that only boxes whose x ranges meet are compared.
//
// A pair of bodies A and B is considered only when each body's category mask shares a bit with
// the other's contact-test mask: (A.category & B.contactTest) != 0 && (B.category & A.contactTest)
// != 0. So a hero (category 1, test 2) and a monster (category 2, test 1) meet, two heroes never.
//
// Reports: begin once when a considered pair starts to overlap, separate once when it stops
// overlapping or either body is disabled. They are delivered at the end of the step, separates
// first, then begins, each group in body creation order (A created before B, pairs sorted by A,
// then B); every listener hears each report in priority order (lower first, then the order they
// were added). A body whose node leaves the scene (or is destroyed, or loses the body) leaves the
// world at once: its contacts end without a report, reports still waiting for it are dropped, and
// the others go on. Both nodes are kept alive while a listener is called.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

namespace engine {

class Node;
class PhysicsBody;
class PhysicsContactListener;

class PhysicsWorld : public SceneSystem {
public:
    static constexpr int DEBUGDRAW_NONE = 0;
    static constexpr int DEBUGDRAW_ALL = -1;

    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld() override;

    // Retained until removed or the world goes. When `owner` is given (retained too), the listener
    // hears reports only while that node is in the running scene.
    void addContactListener(PhysicsContactListener* listener, int priority = 0, Node* owner = nullptr);
    void removeContactListener(PhysicsContactListener* listener);
    void removeAllContactListeners();

    // There is no gravity; kept for callers that set it.
    void setGravity(const Vec2& gravity) { _gravity = gravity; }
    [[nodiscard]] const Vec2& getGravity() const { return _gravity; }
    // Non-zero: every body's box is drawn over the scene, filled faintly and outlined.
    void setDebugDrawMask(int mask);
    [[nodiscard]] int getDebugDrawMask() const { return _debugMask; }

    [[nodiscard]] Scene* getScene() const { return _scene; }
    // The bodies in the world, in creation order.
    [[nodiscard]] const std::vector<PhysicsBody*>& getAllBodies() const { return _bodies; }
    // Pairs touching after the last step.
    [[nodiscard]] size_t getContactCount() const { return _touching.size(); }

    void step(Scene& scene, float dt) override;

    // ---- for bodies ----
    void addBody(PhysicsBody* body);
    void removeBody(PhysicsBody* body);

private:
    struct ListenerEntry {
        PhysicsContactListener* listener; // retained
        Node* owner;                      // retained, may be null
        int priority;
        uint64_t order;
    };
    using Pair = std::pair<PhysicsBody*, PhysicsBody*>; // ordered by body id
    struct PairLess {
        bool operator()(const Pair& a, const Pair& b) const;
    };

    // A report waiting to be delivered; its bodies are held until it is out.
    struct Report {
        RefPtr<PhysicsBody> a;
        RefPtr<PhysicsBody> b;
        uint64_t joinsA;
        uint64_t joinsB;
        bool begin;
    };

    void deliver(PhysicsBody* a, PhysicsBody* b, bool begin);
    [[nodiscard]] bool contains(const PhysicsBody* body) const;

    Scene* _scene;                     // the owner, not retained
    std::vector<PhysicsBody*> _bodies; // not retained: a body leaves before it dies
    std::vector<Pair> _touching;       // sorted by PairLess
    // The step's buffers, kept so that a step in the steady state allocates nothing.
    std::vector<Rect> _boxes;
    std::vector<size_t> _order;
    struct SweepGroup {
        uint32_t category;
        uint32_t test;
        std::vector<size_t> open; // boxes whose x range may still meet the next one's
    };
    std::vector<SweepGroup> _groups; // one per kind of body seen (few)
    std::vector<Pair> _now;
    std::vector<Report> _reports;
    std::vector<Report> _begins; // the step's begins, put after its separates
    std::vector<ListenerEntry> _listeners;
    std::vector<RefPtr<PhysicsContactListener>> _deliverListeners; // held while a report is out
    bool _delivering = false;
    uint64_t _nextListenerOrder = 0;
    Vec2 _gravity;
    int _debugMask = DEBUGDRAW_NONE;
    Node* _debugNode = nullptr; // retained while debug drawing is on
};

} // namespace engine
