#pragma once
// Delivers touches to listeners. The host feeds touches in design space.
//
// Order for a touch's began: fixed-priority listeners with negative priority (lowest first), then
// scene-graph listeners front to back (the node drawn last first; several listeners of one node in
// the order they were added), then positive fixed priorities. Scene-graph listeners are asked only
// when their node is in the running scene, visible with all its ancestors and not paused.
// A listener whose began returns true owns the touch: the touch's moved, ended and cancelled go
// only to its owners (while they stay registered and enabled). A swallowing owner ends the began.
//
// Listeners are retained while registered; a node's listeners are removed when the node is
// destroyed. Adding or removing listeners inside a callback is safe: a removed listener is not
// called again, an added one first hears the next touch.

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Types.h"

namespace engine {

class EventListener;
class EventListenerTouchOneByOne;
class Node;
class Touch;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // A listener can be registered once; registering it again is refused with a log line.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 is reserved for scene-graph listeners and refused.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    [[nodiscard]] bool hasEventListenersForTarget(const Node* node) const;
    [[nodiscard]] size_t getListenerCount() const;

    // Off: touches are dropped; touches in progress are cancelled first.
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return _enabled; }

    // The host's touch feed (design space, y-up). A began for an id already down cancels the
    // earlier touch first; moved/ended/cancelled for an unknown id are ignored.
    void dispatchTouchBegan(int id, const Vec2& designPoint);
    void dispatchTouchMoved(int id, const Vec2& designPoint);
    void dispatchTouchEnded(int id, const Vec2& designPoint);
    void dispatchTouchCancelled(int id, const Vec2& designPoint);
    // began + ended at one point (touch id 0), for tests and scripts.
    void dispatchTap(const Vec2& designPoint);
    // Cancels every touch in progress (scene change, going to the background).
    void cancelAllTouches();

    // True while a touch with this id is down.
    [[nodiscard]] bool isTouchActive(int id) const;

private:
    struct ActiveTouch {
        Touch* touch = nullptr;                          // retained
        std::vector<EventListenerTouchOneByOne*> owners; // retained
    };
    void registerListener(EventListener* listener);
    void unregister(EventListener* listener);
    // Listeners in began order for the running scene (not retained).
    std::vector<EventListener*> beganOrder() const;
    void collectSceneGraph(Node* node, std::vector<EventListener*>& out) const;
    void finishTouch(int id, const Vec2& p, Event::TouchPhase phase);
    void releaseActive(ActiveTouch& t);

    std::vector<EventListener*> _listeners; // retained, in registration order
    std::unordered_map<const Node*, std::vector<EventListener*>> _byNode;
    std::map<int, ActiveTouch> _active;
    unsigned long long _nextOrder = 0;
    bool _enabled = true;
};

} // namespace engine
