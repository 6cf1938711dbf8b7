// The stick: which touches it takes, its eight sectors and their edges, the dead zone, the drag
// past its circle and the release.
#include "game/battle/Joystick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/NullRenderer.h"

using engine::Vec2;

namespace {
// Puts a stick into a running scene and feeds it touches through the director's dispatcher, as
// real input would arrive. Each direction the stick reports is appended to calls, so tests can
// check both the values and how often the callback fired.
class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = engine::Director::getInstance();
        // The director is shared by the whole process, so it is reset before and after each test
        // to keep scenes and listeners from carrying over.
        director->reset();
        director->setRenderer(&renderer);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(1.f / 60.f);
        stick = Joystick::create("img_joystick_bg.png", "img_joystick.png");
        stick->setPosition(Vec2(110, 100));
        stick->setDirectionCallback([this](JoystickEnum d) { calls.push_back(d); });
        // Two radii shape the results below: the dot is held within 60 points of the centre, and a
        // finger closer than 1 point gives no direction.
        stick->setDieRadius(60);
        stick->setFailRadius(1);
        stick->setAutoPosition(true);
        scene->addChild(stick, 1000);
        stick->onRun();
    }
    // The renderer is a member of the fixture and dies with it, so the director must let go of the
    // pointer before the test ends.
    void TearDown() override {
        director->reset();
        director->setRenderer(nullptr);
    }
    engine::EventDispatcher* touches() { return director->getEventDispatcher(); }

    engine::Director* director = nullptr;
    engine::NullRenderer renderer;
    engine::Scene* scene = nullptr;
    Joystick* stick = nullptr;
    std::vector<JoystickEnum> calls;
};
} // namespace

// Each sector spans 45 degrees around its direction, so right runs from -22.5 to 22.5. An angle
// exactly on an edge belongs to neither side and returns the previous direction.
TEST(JoystickSectors, EightSectorsWithExclusiveEdges) {
    struct Case {
        float degrees;
        JoystickEnum expected;
    };
    // At 22.5 degrees the neighbours are right and up-right; getting D_DOWN back there proves that
    // the previous direction was kept.
    const JoystickEnum prev = D_DOWN;
    // Left straddles the wrap of the angle: 170, 180, -180 and -170 must all land in the same
    // sector.
    const Case cases[] = {
        {0, D_RIGHT},        {22.4f, D_RIGHT}, {22.5f, prev},  {22.6f, D_RIGHT_UP}, {45, D_RIGHT_UP},
        {67.5f, prev},       {90, D_UP},       {112.5f, prev}, {135, D_LEFT_UP},    {157.5f, prev},
        {170, D_LEFT},       {180, D_LEFT},    {-180, D_LEFT}, {-170, D_LEFT},      {-157.5f, prev},
        {-135, D_LEFT_DOWN}, {-112.5f, prev},  {-67.5f, prev}, {-45, D_RIGHT_DOWN}, {-22.5f, prev},
        {-22.4f, D_RIGHT},   {-90, D_DOWN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Joystick::directionForAngle(c.degrees, prev), c.expected) << c.degrees;
}

TEST(JoystickSectors, DirectionsBecomeStickAxes) {
    // Rows are indexed by the numeric value of JoystickEnum, so reordering the enum breaks this
    // table.
    const int expected[9][2] = {{0, 0}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    for (int d = 0; d <= 8; ++d) {
        // 9 is no valid axis value, so an axis that toStick leaves unwritten shows up, even where
        // 0 is expected.
        int sx = 9, sy = 9;
        Joystick::toStick(static_cast<JoystickEnum>(d), sx, sy);
        EXPECT_EQ(sx, expected[d][0]) << d;
        EXPECT_EQ(sy, expected[d][1]) << d;
    }
}

TEST_F(JoystickTest, OnlyTouchesInTheLowerLeftShowTheStick) {
    touches()->dispatchTouchBegan(1, Vec2(600, 200));
    EXPECT_FALSE(stick->getBackgroundSprite()->isVisible());
    EXPECT_FALSE(stick->isTouchActive());
    touches()->dispatchTouchEnded(1, Vec2(600, 200));
    touches()->dispatchTouchBegan(2, Vec2(300, 500)); // y at the limit is outside too
    EXPECT_FALSE(stick->isTouchActive());
    touches()->dispatchTouchEnded(2, Vec2(300, 500));

    touches()->dispatchTouchBegan(3, Vec2(499, 100));
    EXPECT_TRUE(stick->getBackgroundSprite()->isVisible());
    EXPECT_TRUE(stick->getDotSprite()->isVisible());
    // With auto position the stick jumps under the finger, no direction yet.
    EXPECT_EQ(stick->getPosition(), Vec2(499, 100));
    EXPECT_TRUE(calls.empty());
}

TEST_F(JoystickTest, CannotTouchRefusesTheFinger) {
    stick->setCanTouch(false);
    // This point lies in the area the stick accepts, so only the switch can be the reason for the
    // refusal.
    touches()->dispatchTouchBegan(1, Vec2(100, 100));
    EXPECT_FALSE(stick->isTouchActive());
}

// A tutorial pointer switches the stick off while a finger holds it: the hero must stop, not walk
// on in the held direction, and the finger's later moves are ignored until it is put down again.
TEST_F(JoystickTest, SwitchedOffUnderAFingerLetsGoOfItsDirection) {
    touches()->dispatchTouchBegan(1, Vec2(100, 100));
    touches()->dispatchTouchMoved(1, Vec2(180, 100));
    ASSERT_EQ(calls.back(), D_RIGHT);
    stick->setCanTouch(false);
    // Switching off calls back by itself, without waiting for a move or a release; otherwise the
    // listener would keep the last direction, D_RIGHT.
    EXPECT_EQ(calls.back(), DEFAULT);
    EXPECT_FALSE(stick->isTouchActive());
    stick->setCanTouch(true);
    // This move would read as left if the old finger were still followed. Switching the stick on
    // again does not pick it up; only the new touch below does.
    touches()->dispatchTouchMoved(1, Vec2(20, 100));
    EXPECT_EQ(stick->getDirection(), DEFAULT);
    touches()->dispatchTouchEnded(1, Vec2(20, 100));
    touches()->dispatchTouchBegan(2, Vec2(100, 100));
    touches()->dispatchTouchMoved(2, Vec2(20, 100));
    EXPECT_EQ(stick->getDirection(), D_LEFT);
}

TEST_F(JoystickTest, DraggingPastTheCircleClampsTheDotAndDragsTheStick) {
    touches()->dispatchTouchBegan(1, Vec2(200, 200));
    touches()->dispatchTouchMoved(1, Vec2(300, 200)); // 100 to the right of the centre
    EXPECT_EQ(stick->getDotSprite()->getPosition(), Vec2(60, 0));
    // The finger is 100 points from the centre and the circle holds 60, so the stick follows by
    // the remaining 40: 200 + 40 = 240.
    EXPECT_EQ(stick->getPosition(), Vec2(240, 200)); // dragged 40 points right
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.back(), D_RIGHT);
    // Moving on inside the (moved) circle places the dot at the finger again.
    touches()->dispatchTouchMoved(1, Vec2(240, 230));
    // Directions are measured from the moved centre: (240, 230) is straight above (240, 200). From
    // the old centre (200, 200) the offset would be (40, 30), about 37 degrees, which is up-right.
    EXPECT_EQ(stick->getDirection(), D_UP);
    EXPECT_FALSE(stick->getDotSprite()->getPosition().x > 1.f);
}

// Repeated directions are not filtered out, so a listener must cope with receiving the same one on
// successive moves. Both moves stay within 60 points of the centre, so the stick is not dragged
// and the angle remains 45 degrees.
TEST_F(JoystickTest, CallsBackOnEveryMoveAndFortyFiveDegreesIsUpRight) {
    touches()->dispatchTouchBegan(1, Vec2(100, 100));
    touches()->dispatchTouchMoved(1, Vec2(120, 120));
    touches()->dispatchTouchMoved(1, Vec2(130, 130));
    EXPECT_EQ(calls, (std::vector<JoystickEnum>{D_RIGHT_UP, D_RIGHT_UP}));
}

TEST_F(JoystickTest, DeadZoneReportsNone) {
    touches()->dispatchTouchBegan(1, Vec2(100, 100));
    touches()->dispatchTouchMoved(1, Vec2(100, 120));
    EXPECT_EQ(stick->getDirection(), D_UP);
    // Half a point to the right is inside the dead zone of 1. The angle alone would say right, so
    // the distance has to be checked first, and the earlier D_UP must not linger.
    touches()->dispatchTouchMoved(1, Vec2(100.5f, 100));
    EXPECT_EQ(stick->getDirection(), DEFAULT);
    EXPECT_EQ(calls.back(), DEFAULT);
}

TEST_F(JoystickTest, LiftingTheFingerCallsBackWithNoneOnce) {
    touches()->dispatchTouchBegan(1, Vec2(100, 100));
    touches()->dispatchTouchMoved(1, Vec2(80, 120));
    EXPECT_EQ(calls.back(), D_LEFT_UP);
    // Clearing the record leaves only what the release itself reports, which has to be exactly one
    // DEFAULT.
    calls.clear();
    touches()->dispatchTouchEnded(1, Vec2(80, 120));
    EXPECT_EQ(calls, std::vector<JoystickEnum>{DEFAULT});
    EXPECT_FALSE(stick->getBackgroundSprite()->isVisible());
    EXPECT_EQ(stick->getDotSprite()->getPosition(), Vec2(0, 0));
}

TEST_F(JoystickTest, WithoutAutoPositionATouchOutsideTheCircleIsRefused) {
    stick->setAutoPosition(false);
    stick->setPosition(Vec2(110, 100));
    // With a fixed stick the circle of 60 points decides, so 90 points away is too far even though
    // the spot is in the lower left.
    touches()->dispatchTouchBegan(1, Vec2(200, 100)); // 90 from the centre
    EXPECT_FALSE(stick->isTouchActive());
    touches()->dispatchTouchEnded(1, Vec2(200, 100));
    touches()->dispatchTouchBegan(2, Vec2(110, 150));
    EXPECT_TRUE(stick->isTouchActive());
    // A touch 50 points above the fixed centre already has a direction, so the callback fires on
    // touch down. With auto position the centre jumps to the finger and the first direction needs
    // a move.
    EXPECT_EQ(calls.back(), D_UP);
}

TEST_F(JoystickTest, DisabledStickHearsNothing) {
    // The stick remains in the scene and may still be touched by its own switch; onDisable alone
    // stops it from reacting.
    stick->onDisable();
    touches()->dispatchTouchBegan(1, Vec2(100, 100));
    EXPECT_FALSE(stick->isTouchActive());
}
