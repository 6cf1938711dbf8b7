// Page views, sliders and scroll views: paging by drag and from code, the page-turn event after
// the slide settles, drags that start on a button inside, slider events, scroll limits.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

using namespace engine;
using namespace engine::ui;

class Containers : public uitest::UiTest {
protected:
    // A 400 x 200 page view at (200, 100) with `n` pages; page 0 holds a button at its centre.
    PageView* pageView(int n) {
        PageView* pv = PageView::create();
        pv->setContentSize(Size(400, 200));
        pv->setPosition(200, 100);
        for (int i = 0; i < n; ++i) {
            Layout* page = Layout::create();
            page->setName("Panel_" + std::to_string(i + 1));
            pv->addPage(page);
        }
        pv->addEventListener([this](Ref* sender, PageView::EventType) {
            turns.push_back(static_cast<PageView*>(sender)->getCurrentPageIndex());
        });
        scene->addChild(pv);
        return pv;
    }
    std::vector<int> turns;
};

TEST_F(Containers, PageViewTurnsOnALongDragAndReportsAfterTheSlideSettles) {
    PageView* pv = pageView(3);
    EXPECT_EQ(pv->getPage(1)->getPositionX(), 400.f);
    EXPECT_EQ(pv->getPage(2)->getContentSize(), Size(400, 200));

    drag(Vec2(500, 200), Vec2(350, 200)); // 150 left: over the 100-point threshold
    EXPECT_EQ(pv->getCurrentPageIndex(), 1);
    EXPECT_TRUE(pv->isScrolling());
    EXPECT_TRUE(turns.empty()); // not before the slide is over
    frames(17);
    EXPECT_TRUE(turns.empty());
    frames(2);
    EXPECT_EQ(turns, (std::vector<int>{1}));
    EXPECT_FLOAT_EQ(pv->getScrollOffset(), -400.f);

    drag(Vec2(500, 200), Vec2(440, 200)); // 60: too short, springs back
    frames(20);
    EXPECT_EQ(pv->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(pv->getScrollOffset(), -400.f);

    drag(Vec2(300, 200), Vec2(500, 200)); // rightwards: back to page 0
    frames(20);
    EXPECT_EQ(pv->getCurrentPageIndex(), 0);
    drag(Vec2(300, 200), Vec2(550, 200)); // nothing left of page 0
    frames(20);
    EXPECT_EQ(pv->getCurrentPageIndex(), 0);
    EXPECT_FLOAT_EQ(pv->getScrollOffset(), 0.f);
}

TEST_F(Containers, PageViewFromCodeAndClampedIndices) {
    PageView* pv = pageView(5);
    pv->scrollToPage(3);
    frames(19);
    EXPECT_EQ(turns, (std::vector<int>{3}));
    EXPECT_FLOAT_EQ(pv->getScrollOffset(), -1200.f);
    pv->scrollToPage(9);
    frames(19);
    EXPECT_EQ(pv->getCurrentPageIndex(), 4);
    pv->setCurrentPageIndex(1); // a jump: no slide, no event
    EXPECT_FLOAT_EQ(pv->getScrollOffset(), -400.f);
    EXPECT_EQ(turns, (std::vector<int>{3, 4}));
    pv->removePageAtIndex(4);
    EXPECT_EQ(pv->getPageCount(), 4);
}

TEST_F(Containers, DragStartingOnAButtonTurnsThePageAndCancelsTheButton) {
    PageView* pv = pageView(2);
    Button* b = Button::create("ui/btn.png");
    b->setPosition(200, 100);
    pv->getPage(0)->addChild(b);
    std::vector<Widget::TouchEventType> phases;
    b->addTouchEventListener([&](Ref*, Widget::TouchEventType t) { phases.push_back(t); });

    drag(Vec2(400, 200), Vec2(250, 200));
    frames(20);
    EXPECT_EQ(pv->getCurrentPageIndex(), 1);
    ASSERT_FALSE(phases.empty());
    EXPECT_EQ(phases.front(), Widget::TouchEventType::BEGAN);
    EXPECT_EQ(phases.back(), Widget::TouchEventType::CANCELLED);
    EXPECT_FALSE(b->isHighlighted());

    // Page 0's button now sits left of the view (world x -50..50): clipped, it cannot be hit.
    phases.clear();
    dispatcher->dispatchTap(Vec2(20, 200));
    EXPECT_TRUE(phases.empty());
}

TEST_F(Containers, SliderReportsChangesMadeByTouchOnly) {
    Slider* s = Slider::create("ui/bar.png", "ui/ball.png");
    s->loadProgressBarTexture("ui/bar_fill.png");
    s->setPosition(400, 240); // 200 wide: x 300..500
    scene->addChild(s);
    std::vector<int> changes;
    s->addEventListener([&](Ref* sender, Slider::EventType t) {
        if (t == Slider::EventType::ON_PERCENTAGE_CHANGED)
            changes.push_back(static_cast<Slider*>(sender)->getPercent());
    });
    s->setPercent(20);
    EXPECT_TRUE(changes.empty());

    touchDown(Vec2(350, 240));
    touchMove(Vec2(351, 240)); // 25.5 % rounds to 26
    touchMove(Vec2(450, 240));
    touchMove(Vec2(900, 240)); // past the end: 100
    touchUp(Vec2(900, 240));
    EXPECT_EQ(changes, (std::vector<int>{25, 26, 75, 100}));
    EXPECT_EQ(s->getPercent(), 100);
    EXPECT_FLOAT_EQ(s->getBallPosition().x, 200.f);

    changes.clear();
    s->setEnabled(false);
    touchDown(Vec2(300, 240));
    touchUp(Vec2(300, 240));
    EXPECT_TRUE(changes.empty());
    s->setPercent(250);
    EXPECT_EQ(s->getPercent(), 100);
}

TEST_F(Containers, ScrollViewDragsWithinItsContentAndJumps) {
    ScrollView* sv = ScrollView::create();
    sv->setContentSize(Size(200, 100));
    sv->setInnerContainerSize(Size(200, 500));
    sv->setPosition(100, 100);
    scene->addChild(sv);
    Node* item = Node::create();
    sv->addChild(item);
    EXPECT_EQ(item->getParent(), sv->getInnerContainer());
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, -400.f); // starts at the top

    drag(Vec2(150, 120), Vec2(150, 270)); // up by 150: the content follows
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, -250.f);
    drag(Vec2(150, 120), Vec2(150, 470)); // past the bottom end: stops there
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, 0.f);
    drag(Vec2(150, 120), Vec2(300, 120)); // sideways: a vertical view ignores it
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().x, 0.f);
    sv->jumpToTop();
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, -400.f);
    sv->jumpToPercentVertical(50.f);
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, -200.f);
    sv->jumpToBottom();
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, 0.f);
    sv->removeAllChildren();
    EXPECT_EQ(sv->getInnerContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(sv->getChildrenCount(), 1u); // the inner container stays
}
