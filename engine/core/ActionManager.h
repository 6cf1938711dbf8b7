#pragma once
// Steps every running action once per frame, target by target in the order the targets first got
// an action, and each target's actions in the order they were run.
//
// Safe against changes while stepping: an action may stop other actions (its own included),
// run new ones (they first step on the next frame), remove or free its node. The node being
// stepped and the action being stepped are kept alive until their step is over; a stopped action
// is not stepped again.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action and starts it on target. paused: the target's actions start paused
    // (a node that is not in a running scene).
    void addAction(Action* action, Node* target, bool paused);
    // Stops and forgets one action (no effect when it is not held).
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
    [[nodiscard]] size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    [[nodiscard]] size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    [[nodiscard]] bool isTargetPaused(const Node* target) const;

    // One frame of every unpaused target's actions.
    void update(float dt);

private:
    struct Element {
        Node* target = nullptr;
        std::vector<Action*> actions; // retained
        bool paused = false;
        uint64_t order = 0;
    };
    using TargetMap = std::unordered_map<const Node*, Element>;
    // A target's place in the stepping order; emptied (node null) when the target goes.
    struct Slot {
        uint64_t order = 0;
        Node* node = nullptr;
        Element* element = nullptr; // valid while node is set
    };
    Element* find(const Node* target);
    [[nodiscard]] const Element* find(const Node* target) const;
    // A target's entries, made from spare ones when there are: a node that gets and loses its
    // actions again and again (every damage number) allocates nothing.
    Element* addTarget(Node* target, bool paused);
    void recycle(TargetMap::node_type target);
    // Empties the target's place in the order; the emptied places are dropped now and then.
    void forgetOrder(uint64_t order);
    void compactOrder();
    void eraseIfEmpty(Node* target);
    void detach(Element& e, size_t index); // stops and releases actions[index]
    static constexpr size_t kSpareNodes = 2048;

    TargetMap _targets;
    std::vector<Slot> _order; // targets in the order they first got an action
    size_t _deadSlots = 0;
    uint64_t _nextOrder = 0;
    std::vector<TargetMap::node_type> _spareTargets;
    std::vector<Action*> _updateActions; // update's copy of one target's actions
    int _updating = 0;                   // update calls under way
};

} // namespace engine
