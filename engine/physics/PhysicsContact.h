#pragma once
// One reported contact between two bodies. Shape A belongs to the body created first. The
// contact is handed to the listeners for the call only: do not keep it.

namespace engine {

class PhysicsShape;

class PhysicsContact {
public:
    enum class EventCode { BEGIN, SEPARATE };

    PhysicsContact(PhysicsShape* a, PhysicsShape* b, EventCode code) : _a(a), _b(b), _code(code) {}

    [[nodiscard]] PhysicsShape* getShapeA() const { return _a; }
    [[nodiscard]] PhysicsShape* getShapeB() const { return _b; }
    [[nodiscard]] EventCode getEventCode() const { return _code; }

private:
    PhysicsShape* _a;
    PhysicsShape* _b;
    EventCode _code;
};

} // namespace engine
