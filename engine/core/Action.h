#pragma once
// Actions change a node over time (move, scale, fade, ...) or at one moment (call a function,
// hide, remove). Run one with Node::runAction; the action manager steps it every frame until it is
// done. An action runs on one node at a time: clone() it to run the same thing elsewhere.

#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Called once when the action starts on a node (again for each repeat of an inner action).
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is stopped; the target is forgotten afterwards.
    virtual void stop();
    // Advances by dt seconds (calls update with the new progress).
    virtual void step(float dt) = 0;
    // Applies progress t in [0, 1]; update(1) leaves the exact end state.
    virtual void update(float t) = 0;
    [[nodiscard]] virtual bool isDone() const = 0;
    // A fresh, not yet started, autoreleased copy.
    [[nodiscard]] virtual Action* clone() const = 0;

    [[nodiscard]] Node* getTarget() const { return _target; }
    [[nodiscard]] Node* getOriginalTarget() const { return _originalTarget; }
    [[nodiscard]] int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

    // Internal: the action manager marks actions it holds.
    void setManaged(bool managed) { _managed = managed; }
    [[nodiscard]] bool isManaged() const { return _managed; }

protected:
    Action() = default;

    Node* _target = nullptr;         // not retained: the node outlives its actions' steps
    Node* _originalTarget = nullptr; // the node it was started on
    int _tag = INVALID_TAG;
    bool _managed = false;
};

} // namespace engine
