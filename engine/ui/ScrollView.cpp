/*
 * Shows a window onto an inner container that may be larger, and moves the container by drags and
 * jumps. Children given to the view are put in that container, which init creates. Position
 * changes end in clampInner, which keeps the container covering the whole view. Touches on the
 * view itself and those passed on from child widgets feed the same press, move and release steps,
 * sharing _dragging, _pressPoint and _lastPoint.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/core/Touch.h"

namespace engine::ui {

ScrollView* ScrollView::create() {
    auto* s = new ScrollView();
    if (s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    _inner = Layout::create();
    _inner->setName("");
    // Calls Layout's version directly, since the container must be the view's own child.
    Layout::addChild(_inner, 1, INVALID_TAG);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

// Before init has made the container, and for the container itself, the child goes to this node;
// otherwise it goes inside. Without the second test the container could be added to itself. The
// overload taking a name must follow the same rule.
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    if (!_inner || child == _inner) {
        Layout::addChild(child, localZOrder, tag);
        return;
    }
    _inner->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!_inner || child == _inner) {
        Layout::addChild(child, localZOrder, name);
        return;
    }
    _inner->addChild(child, localZOrder, name);
}

// Decides by the child's actual parent, so children of the container and direct children of the
// view can both be removed through this call.
void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child && _inner && child->getParent() == _inner) {
        _inner->removeChild(child, cleanup);
        return;
    }
    Layout::removeChild(child, cleanup);
}

void ScrollView::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

// Empties the container but keeps it, because most methods here use _inner without a null test.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    if (_inner) _inner->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    // Never smaller than the view on either axis: asking for 200 x 1000 in a 300 x 400 view gives
    // 300 x 1000. The jump that follows discards the previous vertical position.
    _inner->setContentSize(Size(std::max(size.width, view.width), std::max(size.height, view.height)));
    jumpToTop();
}

const Size& ScrollView::getInnerContainerSize() const {
    return _inner->getContentSize();
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    _inner->setPosition(position);
    clampInner();
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return _inner->getPosition();
}

// With a view height of 300 and a container height of 1000, y may run from -700 (top showing) to 0
// (bottom showing). The min with 0 keeps the lower limit from passing the upper one, which
// std::clamp requires; when the sizes match, the position is fixed at 0.
void ScrollView::clampInner() {
    const Size& view = getContentSize();
    const Size& in = _inner->getContentSize();
    Vec2 p = _inner->getPosition();
    p.x = std::clamp(p.x, std::min(0.f, view.width - in.width), 0.f);
    p.y = std::clamp(p.y, std::min(0.f, view.height - in.height), 0.f);
    if (p != _inner->getPosition()) _inner->setPosition(p);
}

void ScrollView::onSizeChanged() {
    // The size can change while Layout::init is still running, before the container exists.
    if (!_inner) return;
    const Size& view = getContentSize();
    const Size& in = _inner->getContentSize();
    // Only grows the container to cover a larger view; when the view shrinks, the container keeps
    // its size and there is more to scroll.
    if (in.width < view.width || in.height < view.height) {
        _inner->setContentSize(Size(std::max(in.width, view.width), std::max(in.height, view.height)));
    }
    clampInner();
}

void ScrollView::jumpToTop() {
    setInnerContainerPosition(
        {_inner->getPositionX(), getContentSize().height - getInnerContainerSize().height});
}

void ScrollView::jumpToBottom() {
    setInnerContainerPosition({_inner->getPositionX(), 0.f});
}

void ScrollView::jumpToLeft() {
    setInnerContainerPosition({0.f, _inner->getPositionY()});
}

void ScrollView::jumpToRight() {
    setInnerContainerPosition(
        {getContentSize().width - getInnerContainerSize().width, _inner->getPositionY()});
}

void ScrollView::jumpToPercentVertical(float percent) {
    float f = std::clamp(percent, 0.f, 100.f) / 100.f;
    float range = getContentSize().height - getInnerContainerSize().height; // <= 0
    // Percent counts from the top, where y is lowest, hence 1 - f. With a range of -700, 0% gives
    // -700, 25% gives -525 and 100% gives 0.
    setInnerContainerPosition({_inner->getPositionX(), range * (1.f - f)});
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    float f = std::clamp(percent, 0.f, 100.f) / 100.f;
    float range = getContentSize().width - getInnerContainerSize().width;
    // No inversion here: x = 0 already shows the left edge, so 0% is left and 100% is right.
    setInnerContainerPosition({range * f, _inner->getPositionY()});
}

void ScrollView::handlePress(const Vec2& p) {
    _dragging = false;
    _pressPoint = p;
    _lastPoint = p;
}

void ScrollView::handleMove(const Vec2& p, Widget* child) {
    if (_direction == Direction::NONE) return;
    if (!_dragging) {
        Vec2 d = p - _pressPoint;
        // Only movement along the scroll direction counts towards starting a drag, so a sideways
        // move over a vertical view leaves the touch with the child. When both directions scroll,
        // the straight distance counts.
        float along = _direction == Direction::VERTICAL     ? std::abs(d.y)
                      : _direction == Direction::HORIZONTAL ? std::abs(d.x)
                                                            : d.length();
        if (along < kDragStartDistance) return;
        _dragging = true;
        // Measuring from the press point makes the content catch up with the finger: if the drag
        // starts 12 units from the press, the first step moves by all 12.
        _lastPoint = _pressPoint;
        // Reached once per drag, as _dragging is already set on later moves.
        if (child) child->yieldTouchToParent();
    }
    Vec2 d = p - _lastPoint;
    _lastPoint = p;
    // The drag is in world space; move the inner container by it in our own space.
    Vec2 local = getWorldToNodeTransform().applyToVector(d);
    // The unwanted axis is dropped after the conversion to local space, so a rotated view still
    // scrolls along its own axis.
    if (_direction == Direction::VERTICAL) local.x = 0.f;
    if (_direction == Direction::HORIZONTAL) local.y = 0.f;
    setInnerContainerPosition(_inner->getPosition() + local);
    if (_callback) {
        // The callback may remove this view or replace _callback, so the view is held and a copy
        // is called. The event is sent even when clamping left the container where it was.
        RefPtr<ScrollView> keep(this);
        auto cb = _callback;
        cb(this, EventType::SCROLLING);
    }
}

void ScrollView::handleRelease() {
    _dragging = false;
}

// Handles touches that began on a child widget. The sender is passed on with moves so that it can
// be told to yield when a drag starts.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
    case TouchEventType::BEGAN:
        handlePress(touch->getLocation());
        break;
    case TouchEventType::MOVED:
        handleMove(touch->getLocation(), sender);
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELLED:
        handleRelease();
        break;
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    // If Layout refuses the touch, no press is recorded and the drag state stays as it was.
    if (!Layout::onTouchBegan(touch, event)) return false;
    handlePress(touch->getLocation());
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    // The touch belongs to the view itself, so there is no child that has to yield.
    handleMove(touch->getLocation(), nullptr);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    handleRelease();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    handleRelease();
}

} // namespace engine::ui
