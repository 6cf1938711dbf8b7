/*
 * Makes autoreleased touch listeners, either blank or copied from an existing one.
 */
#include "engine/core/EventListenerTouchOneByOne.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

// Registration, node, priority and paused state are not copied, so the clone of a registered
// listener starts unregistered.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    auto* l = create();
    l->onTouchBegan = onTouchBegan;
    l->onTouchMoved = onTouchMoved;
    l->onTouchEnded = onTouchEnded;
    l->onTouchCancelled = onTouchCancelled;
    l->_swallow = _swallow;
    l->_enabled = _enabled;
    return l;
}

} // namespace engine
