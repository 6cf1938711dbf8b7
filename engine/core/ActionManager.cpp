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
    if (!_spareOrders.empty()) {
        OrderMap::node_type node = std::move(_spareOrders.back());
        _spareOrders.pop_back();
        node.key() = order;
        node.mapped() = target;
        _order.insert(std::move(node));
    } else {
        _order.emplace(order, target);
    }
    return e;
}

void ActionManager::recycle(TargetMap::node_type target) {
    if (auto order = _order.extract(target.mapped().order); order && _spareOrders.size() < kSpareNodes)
        _spareOrders.push_back(std::move(order));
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
    if (auto order = _order.extract(node.mapped().order); order && _spareOrders.size() < kSpareNodes)
        _spareOrders.push_back(std::move(order));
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
    for (auto& [order, node] : _order)
        targets.push_back(node);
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
    // Snapshot of the targets as they are now; each is looked up again (and its order checked)
    // before it is stepped, since an earlier step may have stopped its actions or freed it.
    // The snapshot and the per-target list are kept from frame to frame (a frame within a frame,
    // which nothing does, has its own).
    std::vector<std::pair<uint64_t, Node*>> nestedTargets;
    std::vector<Action*> nestedActions;
    const bool outer = !_updating;
    auto& targets = outer ? _updateTargets : nestedTargets;
    auto& actions = outer ? _updateActions : nestedActions;
    _updating = true;
    targets.assign(_order.begin(), _order.end());
    for (const auto& [order, node] : targets) {
        Element* e = find(node);
        if (!e || e->order != order || e->paused) continue;
        node->retain();
        actions = e->actions;
        for (Action* a : actions)
            a->retain();
        for (Action* a : actions) {
            if (!a->isManaged() || a->getOriginalTarget() != node) continue;
            Element* cur = find(node);
            if (!cur || cur->order != order || cur->paused) break;
            a->step(dt);
            if (a->isManaged() && a->isDone()) removeAction(a);
        }
        for (Action* a : actions)
            a->release();
        node->release();
    }
    targets.clear();
    actions.clear();
    if (outer) _updating = false;
}

} // namespace engine
