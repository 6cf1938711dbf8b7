#pragma once
// A clipped view onto a larger inner container that the player drags vertically, horizontally
// or both. Children added to the scroll view go into the inner container. The inner container
// never leaves the view: it is clamped so the view shows only its content. A drag that starts on
// a button inside still scrolls: once the touch has moved kDragStartDistance points the scroll
// view takes it and the button's touch ends as cancelled.

#include <functional>
#include <string>

#include "engine/ui/Layout.h"

namespace engine::ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType { SCROLLING };
    using Callback = std::function<void(Ref* sender, EventType type)>;
    static constexpr float kDragStartDistance = 8.f;

    [[nodiscard]] static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction) { _direction = direction; }
    [[nodiscard]] Direction getDirection() const { return _direction; }
    [[nodiscard]] Layout* getInnerContainer() const { return _inner; }
    // At least the view's size.
    void setInnerContainerSize(const Size& size);
    [[nodiscard]] const Size& getInnerContainerSize() const;
    // The inner container's bottom-left corner in the view (0..view - inner on each axis).
    void setInnerContainerPosition(const Vec2& position);
    [[nodiscard]] const Vec2& getInnerContainerPosition() const;

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // 0 = top (left), 100 = bottom (right).
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    // Kept for the layouts; the view always stops at its edges.
    void setBounceEnabled(bool enabled) { _bounce = enabled; }
    [[nodiscard]] bool isBounceEnabled() const { return _bounce; }
    void addEventListener(Callback callback) { _callback = std::move(callback); }
    [[nodiscard]] bool isDragging() const { return _dragging; }

    void addChild(Node* child, int localZOrder = KEEP_Z_ORDER, int tag = KEEP_TAG) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    [[nodiscard]] bool interceptsChildTouches() const override { return true; }
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    [[nodiscard]] const char* getWidgetType() const override { return "ScrollView"; }

protected:
    ScrollView() = default;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onSizeChanged() override;

    void handlePress(const Vec2& p);
    void handleMove(const Vec2& p, Widget* child);
    void handleRelease();
    void clampInner();

    Layout* _inner = nullptr; // a child
    Direction _direction = Direction::VERTICAL;
    bool _bounce = false;
    bool _dragging = false;
    Vec2 _pressPoint;
    Vec2 _lastPoint;
    Callback _callback;
};

} // namespace engine::ui
