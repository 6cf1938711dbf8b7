// Fitting the 800 x 480 design area into windows of other sizes.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/DisplayView.h"

using namespace engine;

// One window size with the fit expected for it, plus one point given in both coordinate systems.
// windowPoint and designPoint must name the same spot, since the test converts both ways.
struct FitCase {
    float windowW, windowH;
    float scale;
    Rect viewport;    // window pixels, top-left origin
    Vec2 windowPoint; // y down
    Vec2 designPoint; // y up
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.windowW << "x" << c.windowH;
}

class ShowAll : public coretest::CoreTest, public ::testing::WithParamInterface<FitCase> {};

// The design area keeps its shape, so the scale is the smaller of width / 800 and height / 480,
// and the space left over is split into two equal bars. A 640 x 480 window gives min(0.8, 1) =
// 0.8, an area 384 high and bars of 48.
TEST_P(ShowAll, WholeDesignAreaShowsWithBars) {
    const auto& tc = GetParam();
    auto* view = DisplayView::create("Panda Hero", Rect(0, 0, tc.windowW, tc.windowH));
    view->setDesignResolutionSize(800, 480, ResolutionPolicy::SHOW_ALL);
    director->setDisplayView(view);
    EXPECT_EQ(director->getWinSize(), Size(800, 480));
    EXPECT_EQ(director->getVisibleSize(), Size(800, 480));
    EXPECT_EQ(director->getVisibleOrigin(), Vec2());
    EXPECT_EQ(view->getVisibleRect(), Rect(0, 0, 800, 480));
    EXPECT_FLOAT_EQ(view->getScaleX(), tc.scale);
    EXPECT_FLOAT_EQ(view->getScaleY(), tc.scale);
    Rect vp = view->getViewportRect();
    EXPECT_NEAR(vp.origin.x, tc.viewport.origin.x, 1e-3);
    EXPECT_NEAR(vp.origin.y, tc.viewport.origin.y, 1e-3);
    EXPECT_NEAR(vp.size.width, tc.viewport.size.width, 1e-3);
    EXPECT_NEAR(vp.size.height, tc.viewport.size.height, 1e-3);
    // Window y runs down and design y up. In the 800 x 800 case y = 100 is 60 above the area's top
    // edge at 160, so it becomes 480 + 60 = 540 and is not clamped.
    Vec2 d = view->convertWindowToDesign(tc.windowPoint);
    EXPECT_NEAR(d.x, tc.designPoint.x, 1e-3);
    EXPECT_NEAR(d.y, tc.designPoint.y, 1e-3);
    Vec2 back = view->convertDesignToWindow(d);
    EXPECT_NEAR(back.x, tc.windowPoint.x, 1e-3);
    EXPECT_NEAR(back.y, tc.windowPoint.y, 1e-3);
    // The Director is a shared instance, so the view is taken off it before the next test.
    director->setDisplayView(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ShowAll,
    ::testing::Values(
        // same size: top-left pixel is the design's top-left corner
        FitCase{800, 480, 1.f, Rect(0, 0, 800, 480), Vec2(0, 0), Vec2(0, 480)},
        // double size
        FitCase{1600, 960, 2.f, Rect(0, 0, 1600, 960), Vec2(800, 480), Vec2(400, 240)},
        // wider window: bars left and right
        FitCase{1280, 480, 1.f, Rect(240, 0, 800, 480), Vec2(240, 480), Vec2(0, 0)},
        // taller window: bars top and bottom, a click on the top bar lands above the design area
        FitCase{800, 800, 1.f, Rect(0, 160, 800, 480), Vec2(400, 100), Vec2(400, 540)},
        // 4:3 window, scaled down
        FitCase{640, 480, 0.8f, Rect(0, 48, 640, 384), Vec2(320, 240), Vec2(400, 240)}),
    [](const auto& info) {
        return "window" + std::to_string(static_cast<int>(info.param.windowW)) + "x" +
               std::to_string(static_cast<int>(info.param.windowH));
    });

TEST_F(ShowAll, ResizeAndOtherPolicies) {
    auto* view = DisplayView::create("t", Rect(0, 0, 800, 480));
    view->setDesignResolutionSize(800, 480, ResolutionPolicy::SHOW_ALL);
    // A new frame size must refit at once, without setting the design size again: scale 0.5 gives
    // 400 x 240, with (480 - 240) / 2 = 120 above.
    view->setFrameSize(400, 480);
    EXPECT_FLOAT_EQ(view->getScaleX(), 0.5f);
    EXPECT_EQ(view->getViewportRect(), Rect(0, 120, 400, 240));

    // Takes the larger scale, max(0.5, 1) = 1, so the window is filled and the sides are cut: 400
    // of 800 are visible, starting at (800 - 400) / 2 = 200.
    view->setDesignResolutionSize(800, 480, ResolutionPolicy::NO_BORDER);
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.f);
    EXPECT_EQ(view->getVisibleSize(), Size(400, 480));
    EXPECT_EQ(view->getVisibleOrigin(), Vec2(200, 0));

    view->setDesignResolutionSize(800, 480, ResolutionPolicy::EXACT_FIT);
    EXPECT_FLOAT_EQ(view->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 1.f);

    view->setFrameSize(960, 480);
    // The height stays 480 and the width follows the window: scale 1, so 960 / 1.
    view->setDesignResolutionSize(800, 480, ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(960, 480));
    // Here the width stays 800: the scale is 960 / 800 = 1.2, and the height becomes 480 / 1.2 =
    // 400.
    view->setDesignResolutionSize(800, 480, ResolutionPolicy::FIXED_WIDTH);
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().height, 400);

    view->setFrameSize(0, 0); // minimised: no crash, no division by zero
    // NaN is the one value not equal to itself, so this comparison fails if the conversion yields
    // NaN.
    EXPECT_EQ(view->convertWindowToDesign(Vec2(5, 5)).x, view->convertWindowToDesign(Vec2(5, 5)).x);
    EXPECT_TRUE(view->isOpenGLReady());
    EXPECT_FALSE(view->windowShouldClose());
}

TEST_F(ShowAll, DirectorEndTellsTheView) {
    auto* view = DisplayView::create("t", Rect(0, 0, 800, 480));
    director->setOpenGLView(view);
    EXPECT_EQ(director->getDisplayView(), view);
    director->end();
    EXPECT_TRUE(director->isEnding());
    EXPECT_TRUE(view->isEnded());
    director->setDisplayView(nullptr);
}
