#pragma once
// A touch listener that sees touches one at a time. onTouchBegan returning true claims the
// touch: that touch's moved, ended and cancelled then come to this listener. A swallowing
// listener that claims a touch hides its began from the listeners after it.

#include <functional>

#include "engine/core/EventListener.h"

namespace engine {

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    [[nodiscard]] static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    [[nodiscard]] bool isSwallowTouches() const { return _swallow; }

    [[nodiscard]] EventListenerTouchOneByOne* clone() const override;

private:
    EventListenerTouchOneByOne() = default;
    bool _swallow = false;
};

} // namespace engine
