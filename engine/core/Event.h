#pragma once
// What a listener is told besides the touch: which node's listener is being called, and a way to
// stop the event from reaching the remaining listeners. Lives only during the dispatch.

namespace engine {

class Node;

class Event {
public:
    enum class Type { TOUCH, CUSTOM };
    enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };

    explicit Event(Type type = Type::TOUCH) : _type(type) {}

    [[nodiscard]] Type getType() const { return _type; }
    // The node of the scene-graph listener being called (null for fixed-priority listeners).
    [[nodiscard]] Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* n) { _currentTarget = n; }
    [[nodiscard]] TouchPhase getPhase() const { return _phase; }
    void setPhase(TouchPhase p) { _phase = p; }

    void stopPropagation() { _stopped = true; }
    [[nodiscard]] bool isStopped() const { return _stopped; }

private:
    Type _type;
    TouchPhase _phase = TouchPhase::BEGAN;
    Node* _currentTarget = nullptr;
    bool _stopped = false;
};

} // namespace engine
