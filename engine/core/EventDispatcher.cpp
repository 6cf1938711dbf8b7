/*
 * Keeps a registry of listeners and a table of touches in progress, and turns the host's touch
 * calls into listener callbacks. A began builds an ordered list from the registry and the running
 * scene, offers the touch along it and records the claimants in the table; moved, ended and
 * cancelled find them there by touch id. Callbacks may change the registry or the table in the
 * middle of a dispatch, so the dispatch loops walk retained snapshots and test each listener again
 * just before calling it. References are counted by hand: one for the registration and one for
 * each touch owned.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"

namespace engine {
namespace {
// Retains listeners for the duration of a dispatch.
class ListenerSnapshot {
public:
    // A template so that it takes both the began order and an owner list, whose element type is
    // the derived listener. The references keep a listener alive when a callback unregisters it.
    template <typename T> explicit ListenerSnapshot(const std::vector<T*>& v) : _list(v.begin(), v.end()) {
        for (EventListener* l : _list)
            l->retain();
    }
    ~ListenerSnapshot() {
        for (EventListener* l : _list)
            l->release();
    }
    ListenerSnapshot(const ListenerSnapshot&) = delete;
    ListenerSnapshot& operator=(const ListenerSnapshot&) = delete;
    [[nodiscard]] const std::vector<EventListener*>& list() const { return _list; }

private:
    std::vector<EventListener*> _list;
};
} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::registerListener(EventListener* listener) {
    // Balanced by the last release in unregister.
    listener->retain();
    listener->_registered = true;
    listener->_order = ++_nextOrder;
    _listeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: a scene-graph listener needs a listener and a node");
        return;
    }
    if (listener->_registered) {
        log("EventDispatcher: listener already registered (node '%s')", node->getName().c_str());
        return;
    }
    listener->_node = node;
    listener->_fixedPriority = 0;
    // Pausing a node marks just the listeners it has at that moment, so one added later must pick
    // up the state here.
    listener->_paused = node->isPaused();
    registerListener(listener);
    _byNode[node].push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) return;
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners; listener not added");
        return;
    }
    if (listener->_registered) {
        log("EventDispatcher: listener already registered (priority %d)", fixedPriority);
        return;
    }
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    listener->_paused = false;
    registerListener(listener);
}

// Takes the listener out of the registry, its node's list and the owners of touches in progress.
// The caller must have checked that it is registered, since the registration's reference is given
// up here.
void EventDispatcher::unregister(EventListener* listener) {
    listener->_registered = false;
    _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), listener), _listeners.end());
    if (listener->_node) {
        auto it = _byNode.find(listener->_node);
        if (it != _byNode.end()) {
            auto& v = it->second;
            v.erase(std::remove(v.begin(), v.end(), listener), v.end());
            // An empty list must not stay behind: hasEventListenersForTarget and beganOrder test
            // for the presence of an entry, not its contents.
            if (v.empty()) _byNode.erase(it);
        }
    }
    for (auto& [id, t] : _active) {
        auto& owners = t.owners;
        auto it = std::find(owners.begin(), owners.end(), listener);
        if (it != owners.end()) {
            owners.erase(it);
            // Gives back the reference taken when the listener claimed this touch.
            listener->release();
        }
    }
    listener->_node = nullptr;
    // This may destroy the listener, so nothing may use it afterwards.
    listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered) return;
    unregister(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    auto it = _byNode.find(node);
    if (it != _byNode.end()) {
        // A copy, because unregister erases from the node's list and drops the map entry with the
        // last listener.
        std::vector<EventListener*> list = it->second;
        for (EventListener* l : list) {
            if (l->_registered) unregister(l);
        }
    }
    if (recursive) {
        for (Node* c : node->getChildren())
            removeEventListenersForTarget(c, true);
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all = _listeners;
    for (EventListener* l : all) {
        if (l->_registered) unregister(l);
    }
    // Unregistering has already emptied the owner lists, so this lets go of the touches
    // themselves. No cancelled callback is sent for them.
    for (auto& [id, t] : _active)
        releaseActive(t);
    _active.clear();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    auto it = _byNode.find(node);
    if (it != _byNode.end()) {
        for (EventListener* l : it->second)
            l->_paused = true;
    }
    if (recursive) {
        for (Node* c : node->getChildren())
            pauseEventListenersForTarget(c, true);
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    auto it = _byNode.find(node);
    if (it != _byNode.end()) {
        for (EventListener* l : it->second)
            l->_paused = false;
    }
    if (recursive) {
        for (Node* c : node->getChildren())
            resumeEventListenersForTarget(c, true);
    }
}

bool EventDispatcher::hasEventListenersForTarget(const Node* node) const {
    return _byNode.count(node) != 0;
}

size_t EventDispatcher::getListenerCount() const {
    return _listeners.size();
}

void EventDispatcher::setEnabled(bool enabled) {
    if (!enabled && _enabled) cancelAllTouches();
    _enabled = enabled;
}

// Appends listeners back to front: children with negative z, the node itself, then the other
// children; it relies on the children being sorted by z. A hidden or stopped node cuts off its
// whole subtree. If a node has listeners A then B, a child at z -1 has C and a child at z 1 has D,
// the result is C, B, A, D, which beganOrder reverses to D, A, B, C.
void EventDispatcher::collectSceneGraph(Node* node, std::vector<EventListener*>& out) const {
    if (!node->isVisible() || !node->isRunning()) return;
    const auto& kids = node->getSortedChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        collectSceneGraph(kids[i], out);
    auto it = _byNode.find(node);
    if (it != _byNode.end()) {
        // Reversed here so that, after the whole list is reversed, one node's listeners come in the
        // order they were added.
        for (auto r = it->second.rbegin(); r != it->second.rend(); ++r)
            out.push_back(*r);
    }
    for (; i < kids.size(); ++i)
        collectSceneGraph(kids[i], out);
}

std::vector<EventListener*> EventDispatcher::beganOrder() const {
    std::vector<EventListener*> fixedNeg, fixedPos;
    for (EventListener* l : _listeners) {
        if (l->_node) continue;
        (l->_fixedPriority < 0 ? fixedNeg : fixedPos).push_back(l);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        // Equal priorities fall back to registration order; std::sort alone does not keep it.
        return a->_fixedPriority < b->_fixedPriority ||
               (a->_fixedPriority == b->_fixedPriority && a->_order < b->_order);
    };
    std::sort(fixedNeg.begin(), fixedNeg.end(), byPriority);
    std::sort(fixedPos.begin(), fixedPos.end(), byPriority);

    std::vector<EventListener*> out = std::move(fixedNeg);
    // Without node listeners the walk through the scene is skipped.
    if (!_byNode.empty()) {
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            std::vector<EventListener*> sg;
            collectSceneGraph(scene, sg);
            out.insert(out.end(), sg.rbegin(), sg.rend());
        }
    }
    out.insert(out.end(), fixedPos.begin(), fixedPos.end());
    return out;
}

namespace {
// Asked right before each callback, because an earlier one in the same dispatch may have removed,
// disabled or paused this listener. Fixed-priority listeners have no node and skip the running
// test.
bool canHear(const EventListener* l) {
    if (!l->isRegistered() || !l->isEnabled() || l->isPaused()) return false;
    const Node* n = l->getSceneGraphNode();
    return !n || n->isRunning();
}
} // namespace

// Leaves the entry empty, so a second call on it releases nothing.
void EventDispatcher::releaseActive(ActiveTouch& t) {
    for (EventListenerTouchOneByOne* l : t.owners)
        l->release();
    t.owners.clear();
    if (t.touch) t.touch->release();
    t.touch = nullptr;
}

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& designPoint) {
    if (!_enabled) return;
    if (_active.count(id)) finishTouch(id, designPoint, Event::TouchPhase::CANCELLED);
    Touch* touch = Touch::create(id, designPoint);
    // This reference belongs to the table entry and is given up in releaseActive. The entry stays
    // until the touch finishes, even if no listener claims it.
    touch->retain();
    _active[id].touch = touch;
    touch->retain(); // ours for the dispatch, in case a callback forgets the touch

    ListenerSnapshot snap(beganOrder());
    Event event(Event::Type::TOUCH);
    event.setPhase(Event::TouchPhase::BEGAN);
    for (EventListener* l : snap.list()) {
        if (!canHear(l)) continue;
        auto* tl = dynamic_cast<EventListenerTouchOneByOne*>(l);
        if (!tl || !tl->onTouchBegan) continue;
        event.setCurrentTarget(l->getSceneGraphNode());
        auto began = tl->onTouchBegan; // the callback may replace itself
        bool claimed = began(touch, &event);
        // A listener that unregistered itself in its callback neither owns the touch nor swallows
        // it.
        if (claimed && tl->isRegistered()) {
            auto it = _active.find(id);
            // The callback may have finished this touch or begun another under the same id.
            // Comparing pointers tells them apart, as our own reference keeps the old address from
            // being reused.
            if (it != _active.end() && it->second.touch == touch) {
                tl->retain();
                it->second.owners.push_back(tl);
            }
            if (tl->isSwallowTouches()) break;
        }
        if (event.isStopped()) break;
    }
    touch->release();
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& designPoint) {
    if (!_enabled) return;
    auto it = _active.find(id);
    if (it == _active.end()) return;
    Touch* touch = it->second.touch;
    touch->setTouchInfo(id, designPoint);
    // A callback may finish this touch, which erases the entry; the touch and the owner snapshot
    // are held separately, and the iterator is not used once the callbacks start.
    touch->retain();
    ListenerSnapshot snap(it->second.owners);
    Event event(Event::Type::TOUCH);
    event.setPhase(Event::TouchPhase::MOVED);
    for (EventListener* l : snap.list()) {
        if (!canHear(l)) continue;
        // Owner lists take only this listener type, so no dynamic check is needed.
        auto* tl = static_cast<EventListenerTouchOneByOne*>(l);
        if (!tl->onTouchMoved) continue;
        event.setCurrentTarget(l->getSceneGraphNode());
        auto fn = tl->onTouchMoved;
        fn(touch, &event);
        if (event.isStopped()) break;
    }
    touch->release();
}

void EventDispatcher::finishTouch(int id, const Vec2& p, Event::TouchPhase phase) {
    auto it = _active.find(id);
    if (it == _active.end()) return;
    // Taken out of the table first: the callbacks may start new touches.
    ActiveTouch t = std::move(it->second);
    _active.erase(it);
    // Set before the callbacks so that they read the final position from the touch.
    t.touch->setTouchInfo(id, p);
    {
        // Unregistering can no longer find these owners in the table, so the references in t last
        // until releaseActive.
        ListenerSnapshot snap(t.owners);
        Event event(Event::Type::TOUCH);
        event.setPhase(phase);
        for (EventListener* l : snap.list()) {
            if (!canHear(l)) continue;
            auto* tl = static_cast<EventListenerTouchOneByOne*>(l);
            // Copied, as in began, so that a callback may replace itself while it runs.
            auto fn = phase == Event::TouchPhase::ENDED ? tl->onTouchEnded : tl->onTouchCancelled;
            if (!fn) continue;
            event.setCurrentTarget(l->getSceneGraphNode());
            fn(t.touch, &event);
            if (event.isStopped()) break;
        }
    }
    releaseActive(t);
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& designPoint) {
    if (!_enabled) return;
    finishTouch(id, designPoint, Event::TouchPhase::ENDED);
}

void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& designPoint) {
    if (!_enabled) return;
    finishTouch(id, designPoint, Event::TouchPhase::CANCELLED);
}

// Goes through the ordinary entry points: a touch 0 already down is cancelled first, and a
// disabled dispatcher drops both halves.
void EventDispatcher::dispatchTap(const Vec2& designPoint) {
    dispatchTouchBegan(0, designPoint);
    dispatchTouchEnded(0, designPoint);
}

void EventDispatcher::cancelAllTouches() {
    // Ids and positions are copied first, because finishTouch erases entries and its callbacks may
    // begin touches. One begun under an id that is not in this list stays down.
    std::vector<std::pair<int, Vec2>> ids;
    for (auto& [id, t] : _active)
        ids.emplace_back(id, t.touch ? t.touch->getLocation() : Vec2());
    for (auto& [id, p] : ids)
        finishTouch(id, p, Event::TouchPhase::CANCELLED);
}

bool EventDispatcher::isTouchActive(int id) const {
    return _active.count(id) != 0;
}

} // namespace engine
