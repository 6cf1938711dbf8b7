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
    if (!e) {
        Element fresh;
        fresh.target = target;
        fresh.paused = paused;
        fresh.order = ++_nextOrder;
        e = &_targets.emplace(target, std::move(fresh)).first->second;
        _order.emplace(e->order, target);
    }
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

void ActionManager::eraseIfEmpty(Node* target) {
    auto it = _targets.find(target);
    if (it == _targets.end() || !it->second.actions.empty()) return;
    _order.erase(it->second.order);
    _targets.erase(it);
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
    std::vector<Action*> actions;
    actions.swap(it->second.actions);
    _order.erase(it->second.order);
    _targets.erase(it);
    for (Action* a : actions) {
        a->setManaged(false);
        if (a->getTarget()) a->stop();
        a->release();
    }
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
    std::vector<std::pair<uint64_t, Node*>> targets(_order.begin(), _order.end());
    std::vector<Action*> actions;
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
}

} // namespace engine
