// Widgets and touches: the phases, moving off, enabled and touch-enabled, swallowing, the
// pressed look, hit tests through transforms and clipping, and callbacks that remove the widget.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

using namespace engine;
using namespace engine::ui;
using Type = Widget::TouchEventType;

namespace {
// There is no default case, so a compiler can warn when a phase is added; the return after the
// switch covers values outside the enum.
const char* name(Type t) {
    switch (t) {
    case Type::BEGAN:
        return "began";
    case Type::MOVED:
        return "moved";
    case Type::ENDED:
        return "ended";
    case Type::CANCELLED:
        return "cancelled";
    }
    return "?";
}
} // namespace

class WidgetTouch : public uitest::UiTest {
protected:
    // A 100 x 40 button centred at `at`, journalling "name:phase".
    Button* button(const std::string& n, Vec2 at, Node* parent = nullptr, int z = 0) {
        Button* b = Button::create("ui/btn.png", "ui/btn_down.png");
        b->setName(n);
        b->setPosition(at);
        // The lambdas copy the name, since the parameter they take it from is gone by the time a
        // touch arrives. All buttons write to one journal, so its order is also the order between
        // widgets.
        b->addTouchEventListener([this, n](Ref*, Type t) { j.push_back(n + ":" + name(t)); });
        b->addClickEventListener([this, n](Ref*) { j.push_back(n + ":click"); });
        (parent ? parent : scene)->addChild(b, z);
        return b;
    }
    std::vector<std::string> j;
};

TEST_F(WidgetTouch, PhasesOfATapAndOfADragThatLeavesTheWidget) {
    // Centred at (400, 240) with a size of 100 x 40, the button covers x 350 to 450 and y 220 to
    // 260. The points below are chosen against these edges.
    Button* b = button("b", Vec2(400, 240));
    EXPECT_EQ(b->getContentSize(), Size(100, 40));
    touchDown(Vec2(420, 250));
    EXPECT_TRUE(b->isHighlighted());
    touchMove(Vec2(430, 250));
    touchUp(Vec2(430, 250));
    // The click is a callback of its own and comes after ended.
    EXPECT_EQ(j, (std::vector<std::string>{"b:began", "b:moved", "b:ended", "b:click"}));
    EXPECT_FALSE(b->isHighlighted());

    j.clear();
    touchDown(Vec2(400, 240));
    touchMove(Vec2(600, 240)); // off the button: no longer pressed
    EXPECT_FALSE(b->isHighlighted());
    touchUp(Vec2(600, 240));
    // The widget that took the press keeps hearing the moves even off its area. Releasing there
    // gives cancelled in place of ended, and no click.
    EXPECT_EQ(j, (std::vector<std::string>{"b:began", "b:moved", "b:cancelled"}));

    j.clear();
    touchDown(Vec2(400, 240));
    dispatcher->dispatchTouchCancelled(0, Vec2(400, 240));
    EXPECT_EQ(j, (std::vector<std::string>{"b:began", "b:cancelled"}));
    EXPECT_FALSE(b->isHighlighted());

    j.clear();
    dispatcher->dispatchTap(Vec2(460, 240)); // just outside the 100-wide button
    EXPECT_TRUE(j.empty());
}

TEST_F(WidgetTouch, DisabledOrUntouchableWidgetsHearNothingAndTouchesPassThrough) {
    Button* back = button("back", Vec2(400, 240), nullptr, 0);
    Button* front = button("front", Vec2(400, 240), nullptr, 1);
    // A disabled widget in front must not swallow the touch either, or the button behind it could
    // not be reached.
    front->setEnabled(false);
    dispatcher->dispatchTap(Vec2(400, 240));
    EXPECT_EQ(j, (std::vector<std::string>{"back:began", "back:ended", "back:click"}));

    j.clear();
    front->setEnabled(true);
    front->setTouchEnabled(false);
    dispatcher->dispatchTap(Vec2(400, 240));
    EXPECT_EQ(j, (std::vector<std::string>{"back:began", "back:ended", "back:click"}));

    j.clear();
    front->setTouchEnabled(true);
    front->setBright(false); // only the look
    dispatcher->dispatchTap(Vec2(400, 240));
    // The front button hears the tap again, and as it swallows touches by default, the one behind
    // hears nothing.
    EXPECT_EQ(j, (std::vector<std::string>{"front:began", "front:ended", "front:click"}));
    (void)back;
}

TEST_F(WidgetTouch, SwallowingHidesTheTouchFromWidgetsBehind) {
    button("back", Vec2(400, 240), nullptr, 0);
    Button* front = button("front", Vec2(400, 240), nullptr, 1);
    dispatcher->dispatchTap(Vec2(400, 240));
    EXPECT_EQ(j, (std::vector<std::string>{"front:began", "front:ended", "front:click"}));

    j.clear();
    front->setSwallowTouches(false);
    dispatcher->dispatchTap(Vec2(400, 240));
    // With swallowing off both widgets take the press, the one with the higher z first. Each phase
    // goes through both widgets before the next begins, and a widget's click follows its own ended
    // directly.
    EXPECT_EQ(j, (std::vector<std::string>{"front:began", "back:began", "front:ended", "front:click",
                                           "back:ended", "back:click"}));
}

TEST_F(WidgetTouch, PressedLookScalesWhilePressedAndRestoresTheWidgetsOwnScale) {
    Button* b = button("b", Vec2(400, 240));
    // Unequal scales show that pressing multiplies each axis on its own by 0.9: 0.5 becomes 0.45
    // and 0.8 becomes 0.72. A press that set a fixed scale would lose the widget's own.
    b->setScale(0.5f, 0.8f);
    ASSERT_TRUE(b->isPressedActionEnabled());
    touchDown(Vec2(400, 240));
    EXPECT_FLOAT_EQ(b->getScaleX(), 0.45f);
    EXPECT_FLOAT_EQ(b->getScaleY(), 0.72f);
    EXPECT_EQ(b->getCurrentPicture(), "ui/btn_down.png");
    touchUp(Vec2(400, 240));
    // Release has to bring back the exact scale from before the press, or repeated taps would
    // shrink the button bit by bit.
    EXPECT_FLOAT_EQ(b->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(b->getScaleY(), 0.8f);
    EXPECT_EQ(b->getCurrentPicture(), "ui/btn.png");

    touchDown(Vec2(400, 240));
    touchMove(Vec2(700, 240));
    EXPECT_FLOAT_EQ(b->getScaleX(), 0.5f);
    touchMove(Vec2(400, 240)); // back over it: pressed again
    EXPECT_FLOAT_EQ(b->getScaleX(), 0.45f);
    // A cancelled touch restores the scale just as a release does.
    dispatcher->dispatchTouchCancelled(0, Vec2(400, 240));
    EXPECT_FLOAT_EQ(b->getScaleX(), 0.5f);

    b->setPressedActionEnabled(false);
    touchDown(Vec2(400, 240));
    EXPECT_FLOAT_EQ(b->getScaleX(), 0.5f);
    touchUp(Vec2(400, 240));
}

TEST_F(WidgetTouch, HitTestFollowsTheNodeTransformAndClippingAncestors) {
    Node* holder = Node::create();
    holder->setPosition(200, 100);
    holder->setScale(2.f);
    holder->setRotation(90.f); // clockwise: local +x points down the screen
    scene->addChild(holder);
    Button* b = button("b", Vec2(50, 0), holder);
    // Local (50, 0) lands at world (200, 100 - 100); the 100 x 40 button becomes 80 wide, 200 tall.
    EXPECT_TRUE(b->hitTest(Vec2(200, 0)));
    // The turned button covers x 160 to 240 and y -100 to 100. This point is near its upper right
    // corner; the two below miss by 10, one in x and one in y.
    EXPECT_TRUE(b->hitTest(Vec2(235, 90)));
    EXPECT_FALSE(b->hitTest(Vec2(250, 0)));
    EXPECT_FALSE(b->hitTest(Vec2(200, 110)));

    Layout* clip = Layout::create();
    clip->setContentSize(Size(100, 100));
    clip->setPosition(500, 300);
    clip->setClippingEnabled(true);
    scene->addChild(clip);
    // The clip covers x 500 to 600 and y 300 to 400. The button is centred on its right edge at
    // (600, 350) and covers x 550 to 650, so x 630 is on the button but clipped away and 580 is
    // visible.
    Button* half = button("half", Vec2(100, 50), clip); // its right half sticks out
    dispatcher->dispatchTap(Vec2(630, 350));            // on the button, outside the clip
    EXPECT_TRUE(j.empty());
    dispatcher->dispatchTap(Vec2(580, 350));
    EXPECT_EQ(j, (std::vector<std::string>{"half:began", "half:ended", "half:click"}));
    clip->setClippingEnabled(false);
    // The same point that missed above now hits, so it was the clipping ancestor that kept the
    // touch out.
    EXPECT_TRUE(half->hitTest(Vec2(630, 350)));
}

TEST_F(WidgetTouch, ACallbackMayRemoveTheWidgetAndHiddenOrOffStageWidgetsHearNothing) {
    Button* b = button("b", Vec2(400, 240));
    // Replaces the listener that button() set, as the journal shows each phase once. The click
    // listener from button() stays.
    b->addTouchEventListener([this](Ref* sender, Type t) {
        j.push_back(std::string("b:") + name(t));
        if (t == Type::ENDED) static_cast<Node*>(sender)->removeFromParent();
    });
    dispatcher->dispatchTap(Vec2(400, 240));
    frames(1); // the autorelease pool lets go of it
    // The click still arrives after the widget was removed during ended, so the widget has to
    // outlive its own touch handling.
    EXPECT_EQ(j, (std::vector<std::string>{"b:began", "b:ended", "b:click"}));
    j.clear();
    dispatcher->dispatchTap(Vec2(400, 240));
    EXPECT_TRUE(j.empty());

    Button* hidden = button("hidden", Vec2(100, 100));
    hidden->setVisible(false);
    dispatcher->dispatchTap(Vec2(100, 100));
    EXPECT_TRUE(j.empty());

    Button* offStage = Button::create("ui/btn.png");
    // It has no parent to hold it, so without this the autorelease pool could free it before the
    // test is done. The release at the end is the counterpart.
    offStage->retain();
    offStage->setPosition(100, 100);
    offStage->addTouchEventListener([this](Ref*, Type t) { j.push_back(std::string("off:") + name(t)); });
    dispatcher->dispatchTap(Vec2(100, 100));
    EXPECT_TRUE(j.empty());
    // The same tap that did nothing before now reaches it, so being in the running scene is what
    // counts. There is no click entry, as only a touch listener was added.
    scene->addChild(offStage);
    dispatcher->dispatchTap(Vec2(100, 100));
    EXPECT_EQ(j, (std::vector<std::string>{"off:began", "off:ended"}));
    offStage->release();
}
