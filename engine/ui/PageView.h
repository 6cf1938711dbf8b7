#pragma once
// Pages side by side, one shown at a time, turned by a horizontal drag or from code. Every page
// is a Layout as large as the page view. A drag that ends more than the scroll threshold
// (default a quarter of the width) away from where it started turns one page that way; a
// shorter one springs back. The view then slides to its page in kScrollTime seconds, and when
// it has settled the TURNING event is reported (also after scrollToPage). setCurrentPageIndex
// jumps without sliding or reporting.

#include <functional>
#include <vector>

#include "engine/ui/Layout.h"

namespace engine::ui {

class PageView : public Layout {
public:
    enum class EventType { TURNING };
    using Callback = std::function<void(Ref* sender, EventType type)>;
    static constexpr float kScrollTime = 0.3f;
    static constexpr float kDragStartDistance = 8.f;

    [[nodiscard]] static PageView* create();
    bool init() override;
    ~PageView() override;

    void addPage(Layout* page);
    void insertPage(Layout* page, int index);
    void removePage(Layout* page);
    void removePageAtIndex(int index);
    void removeAllPages();
    [[nodiscard]] const std::vector<Layout*>& getPages() const { return _pages; }
    [[nodiscard]] Layout* getPage(int index) const;
    [[nodiscard]] int getPageCount() const { return static_cast<int>(_pages.size()); }

    [[nodiscard]] int getCurrentPageIndex() const { return _current; }
    [[nodiscard]] int getCurPageIndex() const { return _current; }
    void setCurrentPageIndex(int index);
    // Slides to the page (clamped to the pages there are); TURNING follows when it settles.
    void scrollToPage(int index);
    void scrollToPage(int index, float seconds);
    [[nodiscard]] bool isScrolling() const { return _scrolling; }

    // Distance a drag must cover to turn a page; 0 = a quarter of the width.
    void setCustomScrollThreshold(float distance) { _threshold = distance; }
    [[nodiscard]] float getCustomScrollThreshold() const;
    void addEventListener(Callback callback) { _callback = std::move(callback); }

    [[nodiscard]] bool interceptsChildTouches() const override { return true; }
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    [[nodiscard]] const char* getWidgetType() const override { return "PageView"; }
    // The x of the pages' strip (0 on page 0, -width on page 1, ...).
    [[nodiscard]] float getScrollOffset() const;

protected:
    PageView() = default;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onSizeChanged() override;

    void layoutPages();
    void handlePress(const Vec2& p);
    void handleMove(const Vec2& p, Widget* child);
    void handleRelease(const Vec2& p);
    void stepScroll(float dt);
    void setOffset(float x);

    Node* _strip = nullptr;      // a child holding the pages
    std::vector<Layout*> _pages; // retained (also children of _strip)
    int _current = 0;
    float _threshold = 0.f;
    bool _pressed = false;
    bool _dragging = false;
    bool _scrolling = false;
    float _scrollFrom = 0.f;
    float _scrollTo = 0.f;
    float _scrollTime = 0.f;
    float _scrollElapsed = 0.f;
    float _dragStartOffset = 0.f;
    Vec2 _pressPoint;
    Callback _callback;
};

} // namespace engine::ui
