#pragma once
// A full-screen node: its content size is the visible size and its position places its bottom-
// left corner (the anchor is ignored for position). A layer can listen to touches itself:
// setTouchEnabled(true) registers the virtual onTouch* handlers with scene-graph priority.

#include "engine/core/Node.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Touch;

class Layer : public Node {
public:
    [[nodiscard]] static Layer* create();
    bool init() override;
    ~Layer() override;

    void setTouchEnabled(bool enabled);
    [[nodiscard]] bool isTouchEnabled() const { return _touchListener != nullptr; }
    // Whether the layer's touch listener swallows the touches it claims (default true).
    void setSwallowsTouches(bool swallow);
    [[nodiscard]] bool isSwallowsTouches() const { return _swallowTouches; }

    // Default: claims nothing.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    [[nodiscard]] std::string getDescription() const override;

protected:
    Layer();
    EventListenerTouchOneByOne* _touchListener = nullptr; // registered with the dispatcher
    bool _swallowTouches = true;
};

} // namespace engine
