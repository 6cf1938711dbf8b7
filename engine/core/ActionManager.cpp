#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) {
    auto it = _targets.find(target);
    return it == _targets.end() ? nullptr : &it->second;
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _targets.find(target);
    return it == _targets.end() ? nullptr : &it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->isManaged()) {
        log("ActionManager: an action can run on one node at a time (tag %d); clone it", action->getTag());
        return;
    }
    Element* e = find(target);
    if (!e) e = addTarget(target, paused);
    action->retain();
    action->setManaged(true);
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::detach(Element& e, size_t index) {
    Action* a = e.actions[index];
    e.actions.erase(e.actions.begin() + static_cast<std::ptrdiff_t>(index));
    a->setManaged(false);
    if (a->getTarget()) a->stop();
    a->release();
}

ActionManager::Element* ActionManager::addTarget(Node* target, bool paused) {
    const uint64_t order = ++_nextOrder;
    Element* e = nullptr;
    if (!_spareTargets.empty()) {
        TargetMap::node_type node = std::move(_spareTargets.back());
        _spareTargets.pop_back();
        node.key() = target;
        node.mapped().actions.clear();
        e = &_targets.insert(std::move(node)).position->second;
    } else {
        e = &_targets.emplace(target, Element{}).first->second;
    }
    e->target = target;
    e->paused = paused;
    e->order = order;
    _order.push_back({order, target, e}); // orders only grow: the list stays sorted
    return e;
}

void ActionManager::forgetOrder(uint64_t order) {
    auto it = std::lower_bound(_order.begin(), _order.end(), order,
                               [](const Slot& s, uint64_t o) { return s.order < o; });
    if (it == _order.end() || it->order != order || !it->node) return;
    it->node = nullptr;
    it->element = nullptr;
    ++_deadSlots;
    compactOrder();
}

void ActionManager::compactOrder() {
    // Not while a frame is being stepped (it walks the list by index), and only once the gone
    // targets are many: the list is then rewritten in one pass.
    if (_updating > 0 || _deadSlots < 64 || _deadSlots * 2 < _order.size()) return;
    _order.erase(std::remove_if(_order.begin(), _order.end(), [](const Slot& s) { return !s.node; }),
                 _order.end());
    _deadSlots = 0;
}

void ActionManager::recycle(TargetMap::node_type target) {
    forgetOrder(target.mapped().order);
    target.mapped().actions.clear();
    if (_spareTargets.size() < kSpareNodes) _spareTargets.push_back(std::move(target));
}

void ActionManager::eraseIfEmpty(Node* target) {
    auto it = _targets.find(target);
    if (it == _targets.end() || !it->second.actions.empty()) return;
    recycle(_targets.extract(it));
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->isManaged()) return;
    Node* target = action->getOriginalTarget();
    Element* e = find(target);
    if (!e) return;
    auto it = std::find(e->actions.begin(), e->actions.end(), action);
    if (it == e->actions.end()) return;
    detach(*e, static_cast<size_t>(it - e->actions.begin()));
    eraseIfEmpty(target);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i]->getTag() == tag) {
            detach(*e, i);
            break;
        }
    }
    eraseIfEmpty(target);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    // Stopping an action runs no game code, but look the element up again each time anyway.
    for (;;) {
        Element* e = find(target);
        if (!e) return;
        auto it =
            std::find_if(e->actions.begin(), e->actions.end(), [&](Action* a) { return a->getTag() == tag; });
        if (it == e->actions.end()) break;
        detach(*e, static_cast<size_t>(it - e->actions.begin()));
    }
    eraseIfEmpty(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    // Out of the lists first: stopping may run actions on the target again.
    TargetMap::node_type node = _targets.extract(it);
    forgetOrder(node.mapped().order);
    for (Action* a : node.mapped().actions) {
        a->setManaged(false);
        if (a->getTarget()) a->stop();
        a->release();
    }
    node.mapped().actions.clear();
    if (_spareTargets.size() < kSpareNodes) _spareTargets.push_back(std::move(node));
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    targets.reserve(_order.size());
    for (const Slot& slot : _order)
        if (slot.node) targets.push_back(slot.node);
    for (Node* n : targets)
        removeAllActionsFromTarget(n);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions) {
        if (a->getTag() == tag) return a;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* e = find(target);
    return e ? e->actions.size() : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& [node, e] : _targets)
        n += e.actions.size();
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* e = find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    // The targets as they are now, in order, walked by index: a target added meanwhile comes after
    // them and first steps on the next frame; one whose actions are all stopped (or that is freed)
    // meanwhile has its place emptied and is skipped, or its remaining actions are. The list of
    // one target's actions is kept from frame to frame (a frame within a frame, which nothing
    // does, has its own).
    std::vector<Action*> nestedActions;
    auto& actions = _updating == 0 ? _updateActions : nestedActions;
    ++_updating;
    const size_t count = _order.size();
    for (size_t i = 0; i < count; ++i) {
        const Slot slot = _order[i];
        if (!slot.node || slot.element->paused) continue;
        Node* node = slot.node;
        node->retain();
        actions = slot.element->actions;
        for (Action* a : actions)
            a->retain();
        for (Action* a : actions) {
            if (!a->isManaged() || a->getOriginalTarget() != node) continue;
            const Slot& now = _order[i];
            if (!now.node || now.element->paused) break;
            a->step(dt);
            if (a->isManaged() && a->isDone()) removeAction(a);
        }
        for (Action* a : actions)
            a->release();
        node->release();
    }
    actions.clear();
    --_updating;
    compactOrder();
}

} // namespace engine
