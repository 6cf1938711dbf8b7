/*
 * Shows one page at a time by sliding a strip node that holds the pages side by side. The strip's
 * x is minus the page width times the current index when at rest. Touches on the view itself and
 * those passed up from child widgets feed the same press, move and release steps; a release picks
 * a page and starts a scroll, which a scheduled step carries to its end before telling the
 * callback.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Touch.h"

namespace engine::ui {

namespace {
constexpr const char* kScrollKey = "PageView.scroll";
}

PageView* PageView::create() {
    auto* p = new PageView();
    if (p->init()) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

bool PageView::init() {
    // The base is set up before the strip is added. The strip is autoreleased, so addChild is what
    // keeps it alive.
    if (!Layout::init()) return false;
    _strip = Node::create();
    Layout::addChild(_strip, 0, INVALID_TAG);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

PageView::~PageView() {
    // Balances the retain that insertPage takes for each entry in _pages.
    for (Layout* p : _pages)
        p->release();
}

void PageView::addPage(Layout* page) {
    insertPage(page, getPageCount());
}

void PageView::insertPage(Layout* page, int index) {
    if (!page || std::find(_pages.begin(), _pages.end(), page) != _pages.end()) return;
    index = std::clamp(index, 0, getPageCount());
    // Retained before leaving the old parent, whose reference may be the last one.
    page->retain();
    if (page->getParent()) page->removeFromParentAndCleanup(false);
    _pages.insert(_pages.begin() + index, page);
    _strip->addChild(page, 0);
    layoutPages();
}

void PageView::removePage(Layout* page) {
    auto it = std::find(_pages.begin(), _pages.end(), page);
    if (it == _pages.end()) return;
    _pages.erase(it);
    _strip->removeChild(page, true);
    // Released last, since the page pointer is still used to take it off the strip.
    page->release();
    // With three pages and the last one current, removing it moves _current from 2 to 1; with no
    // pages left it is 0.
    _current = std::clamp(_current, 0, std::max(0, getPageCount() - 1));
    layoutPages();
}

void PageView::removePageAtIndex(int index) {
    if (Layout* p = getPage(index)) removePage(p);
}

void PageView::removeAllPages() {
    while (!_pages.empty())
        removePage(_pages.back());
}

Layout* PageView::getPage(int index) const {
    if (index < 0 || index >= getPageCount()) return nullptr;
    return _pages[static_cast<size_t>(index)];
}

float PageView::getCustomScrollThreshold() const {
    // Zero or less means a quarter of the width, for example 100 for a view 400 wide.
    return _threshold > 0.f ? _threshold : getContentSize().width * 0.25f;
}

float PageView::getScrollOffset() const {
    return _strip ? _strip->getPositionX() : 0.f;
}

void PageView::setOffset(float x) {
    _strip->setPosition(x, 0.f);
}

void PageView::layoutPages() {
    const Size& s = getContentSize();
    for (size_t i = 0; i < _pages.size(); ++i) {
        Layout* p = _pages[i];
        p->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        p->setContentSize(s);
        p->setPosition(s.width * static_cast<float>(i), 0.f);
    }
    // A running scroll or drag owns the strip's position, so it is left alone then. Otherwise, at
    // width 400, page 2 lies at x 800 and the strip moves to -800 to show it.
    if (!_scrolling && !_dragging) setOffset(-s.width * static_cast<float>(_current));
}

void PageView::onSizeChanged() {
    // The size can change before init has created the strip.
    if (_strip) layoutPages();
}

// Jumps at once, ending any running scroll, and does not invoke the callback.
void PageView::setCurrentPageIndex(int index) {
    if (_pages.empty()) return;
    _current = std::clamp(index, 0, getPageCount() - 1);
    if (_scrolling) {
        _scrolling = false;
        unschedule(kScrollKey);
    }
    setOffset(-getContentSize().width * static_cast<float>(_current));
}

void PageView::scrollToPage(int index) {
    scrollToPage(index, kScrollTime);
}

void PageView::scrollToPage(int index, float seconds) {
    if (_pages.empty()) return;
    // The index changes when the scroll starts, not when it arrives, so getters and later drags
    // already work from the target page.
    _current = std::clamp(index, 0, getPageCount() - 1);
    _scrollFrom = getScrollOffset();
    _scrollTo = -getContentSize().width * static_cast<float>(_current);
    _scrollTime = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f;
    _scrollElapsed = 0.f;
    _scrolling = true;
    if (_scrollTime <= 0.f) {
        // A zero, negative or non-finite time finishes within this call, callback included.
        stepScroll(0.f);
        return;
    }
    schedule([this](float dt) { stepScroll(dt); }, kScrollKey);
}

void PageView::stepScroll(float dt) {
    if (!_scrolling) return;
    _scrollElapsed += dt;
    float t = _scrollTime > 0.f ? std::min(1.f, _scrollElapsed / _scrollTime) : 1.f;
    // Halfway through the time (t = 0.5) the strip has covered 0.75 of the distance.
    float eased = 1.f - (1.f - t) * (1.f - t); // slows into place
    setOffset(_scrollFrom + (_scrollTo - _scrollFrom) * eased);
    if (t < 1.f) return;
    // Cleared before the callback runs, so the callback can start a new scroll without this step
    // undoing it.
    _scrolling = false;
    if (isScheduled(kScrollKey)) unschedule(kScrollKey);
    if (_callback) {
        // The callback may drop the last reference to this view or replace _callback, so both are
        // held locally during the call.
        RefPtr<PageView> keep(this);
        auto cb = _callback;
        cb(this, EventType::TURNING);
    }
}

void PageView::handlePress(const Vec2& p) {
    _pressed = true;
    _dragging = false;
    _pressPoint = p;
}

void PageView::handleMove(const Vec2& p, Widget* child) {
    if (!_pressed || _pages.empty()) return;
    // Converts the finger's travel into local units, so distances and thresholds follow the view's
    // scale and rotation.
    float dx = getWorldToNodeTransform().applyToVector(p - _pressPoint).x;
    if (!_dragging) {
        if (std::abs(dx) < kDragStartDistance) return;
        _dragging = true;
        if (_scrolling) {
            _scrolling = false;
            unschedule(kScrollKey);
        }
        _dragStartOffset = getScrollOffset();
        // From here on the movement belongs to the page view, so the child that received the touch
        // gives it up.
        if (child) child->yieldTouchToParent();
    }
    float w = getContentSize().width;
    // Keeps the strip between the first and last page: three pages of 400 allow -800 to 0.
    float minX = -w * static_cast<float>(getPageCount() - 1);
    setOffset(std::clamp(_dragStartOffset + dx, minX, 0.f));
}

void PageView::handleRelease(const Vec2& p) {
    if (!_pressed) return;
    _pressed = false;
    // A press that never became a drag ends here and leaves a running scroll going.
    if (!_dragging) return;
    _dragging = false;
    float dx = getWorldToNodeTransform().applyToVector(p - _pressPoint).x;
    int target = _current;
    float threshold = getCustomScrollThreshold();
    // A drag moves by one page at most. With a threshold of 100, dx of -120 goes to the next page,
    // while -100 or less travel slides back; scrollToPage clamps the target at both ends.
    if (dx < -threshold)
        target = _current + 1;
    else if (dx > threshold)
        target = _current - 1;
    scrollToPage(target);
}

// Receives touches that began on a child widget, so pages can be dragged by their contents.
// Cancelling settles on a page just like lifting the finger.
void PageView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
    case TouchEventType::BEGAN:
        handlePress(touch->getLocation());
        break;
    case TouchEventType::MOVED:
        handleMove(touch->getLocation(), sender);
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELLED:
        handleRelease(touch->getLocation());
        break;
    }
}

bool PageView::onTouchBegan(Touch* touch, Event* event) {
    // If the base refuses the touch, no press is recorded, and handleMove and handleRelease then
    // ignore what follows.
    if (!Layout::onTouchBegan(touch, event)) return false;
    handlePress(touch->getLocation());
    return true;
}

void PageView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    handleMove(touch->getLocation(), nullptr);
}

void PageView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    handleRelease(touch->getLocation());
}

void PageView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    handleRelease(touch->getLocation());
}

} // namespace engine::ui
