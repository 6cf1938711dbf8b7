#pragma once
// The base of every UI widget: a node that can be touched. A touch-enabled widget registers a
// one-by-one touch listener (scene-graph priority, so the widget drawn on top hears first) and
// reports the touch's phases to its callbacks:
//   BEGAN     the touch starts on the widget (hit test through the node transform, clipped by
//             clipping ancestors);
//   MOVED     the touch moves (the pressed look follows whether it is still over the widget);
//   ENDED     the touch lifts over the widget (click listeners are called then too);
//   CANCELLED the touch lifts elsewhere, is cancelled by the system, or a scroll or page view the
//             widget sits in took the touch over for a drag.
// A disabled widget (setEnabled(false)) hears nothing; setBright(false) only changes the look.
// The pressed look (setPressedActionEnabled) scales the widget by getZoomScale() (0.9) while it
// is pressed and restores its scale when the touch ends or leaves it.
//
// Callbacks may remove or free the widget: it keeps itself alive until its handler returns.

#include <functional>
#include <string>

#include "engine/core/Node.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
} // namespace engine

namespace engine::ui {

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELLED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static constexpr float kDefaultZoomScale = 0.9f;

    [[nodiscard]] static Widget* create();
    bool init() override;
    ~Widget() override;

    // One of each; setting again replaces it, an empty function removes it.
    void addTouchEventListener(TouchCallback callback);
    void addClickEventListener(ClickCallback callback);

    virtual void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return _enabled; }
    virtual void setTouchEnabled(bool enabled);
    [[nodiscard]] bool isTouchEnabled() const { return _touchEnabled; }
    virtual void setBright(bool bright);
    [[nodiscard]] bool isBright() const { return _bright; }
    // Default on: a touch that starts on the widget is hidden from the listeners behind it.
    void setSwallowTouches(bool swallow);
    [[nodiscard]] bool isSwallowTouches() const { return _swallowTouches; }
    // Default on: touches are shown to the scroll view or page view the widget sits in, so a
    // drag that starts on a button still scrolls.
    void setPropagateTouchEvents(bool propagate) { _propagateTouches = propagate; }
    [[nodiscard]] bool isPropagateTouchEvents() const { return _propagateTouches; }
    void setPressedActionEnabled(bool enabled);
    [[nodiscard]] bool isPressedActionEnabled() const { return _pressedAction; }
    // The factor the widget is scaled by while pressed.
    void setZoomScale(float scale) { _zoomScale = scale; }
    [[nodiscard]] float getZoomScale() const { return _zoomScale; }
    // True while a touch holds the widget down over it.
    [[nodiscard]] bool isHighlighted() const { return _highlighted; }

    // Whether a point in world (design) space is on the widget and not clipped away.
    [[nodiscard]] virtual bool hitTest(const Vec2& worldPoint) const;
    // False when a clipping ancestor (layout, scroll view, page view) cuts the point off.
    [[nodiscard]] bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    [[nodiscard]] const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    [[nodiscard]] const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    [[nodiscard]] const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    void setContentSize(const Size& size) override;
    void onEnter() override;
    void onExit() override;
    [[nodiscard]] std::string getDescription() const override;
    // "Widget", "Button", ... for descriptions and log lines.
    [[nodiscard]] virtual const char* getWidgetType() const { return "Widget"; }

    // ---- for the containers that scroll ----
    // True for widgets that take over drags of their children (scroll and page views).
    [[nodiscard]] virtual bool interceptsChildTouches() const { return false; }
    // A child's touch phase, shown to the nearest intercepting ancestor.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // The container took this widget's current touch for itself: the pressed look ends and the
    // touch will end as CANCELLED.
    void yieldTouchToParent();

protected:
    Widget() = default;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // The look changed (pressed, enabled or bright); pictures are chosen in draw.
    virtual void onPressStateChanged() {}
    virtual void onSizeChanged() {}
    void setHighlighted(bool highlighted);
    // Calls the touch callback (and the click callback on ENDED).
    void fireTouchEvent(TouchEventType type);
    void propagateTouchEvent(TouchEventType type, Touch* touch);
    // Whether the look should be the disabled one.
    [[nodiscard]] bool showsDisabled() const { return !_enabled || !_bright; }

private:
    void ensureListener();
    void dropListener();

    TouchCallback _touchCallback;
    ClickCallback _clickCallback;
    EventListenerTouchOneByOne* _listener = nullptr; // retained
    bool _enabled = true;
    bool _touchEnabled = false;
    bool _bright = true;
    bool _swallowTouches = true;
    bool _propagateTouches = true;
    bool _pressedAction = false;
    bool _highlighted = false;
    bool _touchYielded = false;
    bool _zoomed = false;
    float _zoomScale = kDefaultZoomScale;
    float _scaleBeforeZoomX = 1.f;
    float _scaleBeforeZoomY = 1.f;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
};

} // namespace engine::ui
