#pragma once
// The common part of event listeners: enabled, paused, where it is registered.

#include "engine/core/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    // A disabled listener gets nothing.
    void setEnabled(bool enabled) { _enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return _enabled; }

    // Set by the dispatcher.
    [[nodiscard]] bool isRegistered() const { return _registered; }
    [[nodiscard]] bool isPaused() const { return _paused; }
    [[nodiscard]] Node* getSceneGraphNode() const { return _node; }
    [[nodiscard]] int getFixedPriority() const { return _fixedPriority; }

    [[nodiscard]] virtual EventListener* clone() const = 0;

protected:
    EventListener() = default;
    friend class EventDispatcher;

    bool _enabled = true;
    bool _registered = false;
    bool _paused = false;
    Node* _node = nullptr; // not retained; the node's destructor removes its listeners
    int _fixedPriority = 0;
    unsigned long long _order = 0;
};

} // namespace engine
