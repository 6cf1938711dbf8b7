/*
 * Turns raw touches into a widget's pressed look and its callbacks. While touch is enabled the
 * widget holds a listener that forwards each phase to the onTouch handlers; these update the
 * highlight, show the phase to the nearest intercepting ancestor and call the user's callbacks
 * last, so the ancestor can act first. A container that takes a drag over calls
 * yieldTouchToParent, and the later lift is then reported as CANCELLED. The handlers hold a
 * reference to the widget because a callback may release it.
 */
#include "engine/ui/Widget.h"

#include <cstdio>

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Touch.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

Widget* Widget::create() {
    auto* w = new Widget();
    if (w->init()) {
        w->autorelease();
        return w;
    }
    // Not autoreleased yet, so it is freed directly; on success the pool owns the reference and a
    // caller who keeps the widget must retain it or add it to a parent.
    delete w;
    return nullptr;
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // A widget fades and tints as one piece with what it holds.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// The listener's lambdas hold a bare this, so it has to be unregistered before the widget is gone.
Widget::~Widget() {
    dropListener();
}

void Widget::addTouchEventListener(TouchCallback callback) {
    _touchCallback = std::move(callback);
}

void Widget::addClickEventListener(ClickCallback callback) {
    _clickCallback = std::move(callback);
}

// A touch already under way when the widget is disabled still reports MOVED, but its lift comes as
// CANCELLED because _enabled is tested again there.
void Widget::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!enabled) setHighlighted(false);
    onPressStateChanged();
}

void Widget::setTouchEnabled(bool enabled) {
    if (_touchEnabled == enabled) return;
    _touchEnabled = enabled;
    if (enabled) {
        ensureListener();
    } else {
        setHighlighted(false);
        dropListener();
    }
}

void Widget::setBright(bool bright) {
    if (_bright == bright) return;
    _bright = bright;
    onPressStateChanged();
}

// Without a listener the flag is only stored; ensureListener applies it on creation.
void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_listener) _listener->setSwallowTouches(swallow);
}

void Widget::setPressedActionEnabled(bool enabled) {
    _pressedAction = enabled;
    // Once the action is off setHighlighted no longer touches the scale, so a press in progress is
    // undone here.
    if (!enabled && _zoomed) {
        _zoomed = false;
        Node::setScale(_scaleBeforeZoomX, _scaleBeforeZoomY);
    }
}

void Widget::ensureListener() {
    if (!_listener) {
        _listener = EventListenerTouchOneByOne::create();
        _listener->retain();
        _listener->setSwallowTouches(_swallowTouches);
        _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    // onEnter comes through here too, so a listener that is still registered must not be added
    // twice.
    if (!_listener->isRegistered())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
}

void Widget::dropListener() {
    if (!_listener) return;
    if (_listener->isRegistered()) getEventDispatcher()->removeEventListener(_listener);
    _listener->release();
    _listener = nullptr;
}

void Widget::onEnter() {
    // The dispatcher may have been cleared while the widget was off stage.
    if (_touchEnabled) ensureListener();
    Node::onEnter();
}

void Widget::onExit() {
    // Ends the pressed look and restores the scale even if the touch never finishes on stage.
    setHighlighted(false);
    Node::onExit();
}

void Widget::setContentSize(const Size& size) {
    Node::setContentSize(size);
    onSizeChanged();
}

// Tests all clipping ancestors, since a point inside an inner layout can still be cut off by an
// outer one. Edges count as inside: in a 100 by 50 layout (100, 50) passes and (101, 50) fails.
bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* layout = dynamic_cast<Layout*>(p);
        if (!layout || !layout->isClippingEnabled()) continue;
        Vec2 local = layout->convertToNodeSpace(worldPoint);
        const Size& s = layout->getContentSize();
        if (local.x < 0.f || local.y < 0.f || local.x > s.width || local.y > s.height) return false;
    }
    return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    const Size& s = getContentSize();
    if (local.x < 0.f || local.y < 0.f || local.x > s.width || local.y > s.height) return false;
    return isClippingParentContainsPoint(worldPoint);
}

// The old scale is saved and put back, not divided out, so changing the zoom factor during a press
// does no harm: scale 2 with factor 0.9 shows 1.8, then exactly 2 again.
void Widget::setHighlighted(bool highlighted) {
    if (_highlighted == highlighted) return;
    _highlighted = highlighted;
    if (_pressedAction) {
        if (highlighted && !_zoomed) {
            _scaleBeforeZoomX = getScaleX();
            _scaleBeforeZoomY = getScaleY();
            _zoomed = true;
            Node::setScale(_scaleBeforeZoomX * _zoomScale, _scaleBeforeZoomY * _zoomScale);
        } else if (!highlighted && _zoomed) {
            _zoomed = false;
            Node::setScale(_scaleBeforeZoomX, _scaleBeforeZoomY);
        }
    }
    onPressStateChanged();
}

void Widget::fireTouchEvent(TouchEventType type) {
    RefPtr<Widget> keep(this);
    if (_touchCallback) {
        auto cb = _touchCallback; // the callback may replace itself
        cb(this, type);
    }
    // Checked after the touch callback has returned, so a click callback set or cleared there
    // already counts for this touch.
    if (type == TouchEventType::ENDED && _clickCallback) {
        auto cb = _clickCallback;
        cb(this);
    }
}

void Widget::propagateTouchEvent(TouchEventType type, Touch* touch) {
    if (!_propagateTouches) return;
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* w = dynamic_cast<Widget*>(p);
        if (w && w->interceptsChildTouches()) {
            w->interceptTouchEvent(type, this, touch);
            return;
        }
    }
}

void Widget::interceptTouchEvent(TouchEventType, Widget*, Touch*) {}

void Widget::yieldTouchToParent() {
    _touchYielded = true;
    setHighlighted(false);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!_enabled || !_touchEnabled || !isVisible()) return false;
    Vec2 p = touch->getLocation();
    if (!hitTest(p)) return false;
    RefPtr<Widget> keep(this);
    _touchBeganPosition = p;
    _touchMovePosition = p;
    // Cleared before the ancestor sees BEGAN, or a yield made in answer to it would be lost.
    _touchYielded = false;
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::BEGAN, touch);
    fireTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    _touchMovePosition = touch->getLocation();
    if (!_touchYielded) setHighlighted(_enabled && hitTest(_touchMovePosition));
    propagateTouchEvent(TouchEventType::MOVED, touch);
    fireTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    _touchEndPosition = touch->getLocation();
    // Settled before the ancestor and the callbacks run, so nothing they do to the widget changes
    // the phase reported.
    bool over = !_touchYielded && _enabled && hitTest(_touchEndPosition);
    setHighlighted(false);
    propagateTouchEvent(TouchEventType::ENDED, touch);
    fireTouchEvent(over ? TouchEventType::ENDED : TouchEventType::CANCELLED);
    _touchYielded = false;
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    _touchEndPosition = touch->getLocation();
    setHighlighted(false);
    propagateTouchEvent(TouchEventType::CANCELLED, touch);
    fireTouchEvent(TouchEventType::CANCELLED);
    _touchYielded = false;
}

std::string Widget::getDescription() const {
    std::string base = Node::getDescription();
    // Node's description starts with its type word; put ours in its place.
    auto space = base.find(' ');
    // The space is kept: "Node 'a'" leaves " 'a'", which gives "Button 'a'" for a button.
    std::string rest = space == std::string::npos ? base : base.substr(space);
    char flags[64];
    std::snprintf(flags, sizeof flags, "%s%s%s", _enabled ? "" : " disabled", _touchEnabled ? " touch" : "",
                  _bright ? "" : " dim");
    return std::string(getWidgetType()) + rest + flags;
}

} // namespace engine::ui
