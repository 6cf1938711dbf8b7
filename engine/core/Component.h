#pragma once
// A piece of behaviour attached to a node by name (at most one per name). The node retains it and
// tells it when it is attached, detached, and when the node enters or leaves the running scene.

#include <string>

#include "engine/core/Ref.h"

namespace engine {

class Node;

class Component : public Ref {
public:
    [[nodiscard]] static Component* create(const std::string& name);

    [[nodiscard]] const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    [[nodiscard]] Node* getOwner() const { return _owner; }

    // Attached to owner (owner set before the call).
    virtual void onAdd(Node* owner);
    // Detached (owner cleared after the call).
    virtual void onRemove();
    virtual void onEnter() {}
    virtual void onExit() {}

protected:
    Component() = default;
    explicit Component(std::string name) : _name(std::move(name)) {}
    friend class Node;

    std::string _name;
    Node* _owner = nullptr; // not retained: the owner holds the component
};

} // namespace engine
