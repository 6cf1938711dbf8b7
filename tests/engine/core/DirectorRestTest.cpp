// A paused screen at rest: once drawn it is not drawn again until something asks for it, and a
// running engine (or a host that does not rest) draws every frame.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"

using coretest::CoreTest;

TEST_F(CoreTest, APausedScreenRestsUntilARedrawIsAsked) {
    runScene();
    frames(3);
    EXPECT_EQ(renderer.frames, 3);
    // Without resting a paused engine still draws every frame.
    director->pause();
    frames(3);
    EXPECT_EQ(renderer.frames, 6);
    EXPECT_FALSE(director->didLastFrameRest());

    director->setRestWhenPaused(true);
    frames(10);
    EXPECT_EQ(renderer.frames, 6 + 2); // the paused screen drawn, then rest
    EXPECT_TRUE(director->didLastFrameRest());
    const unsigned long long counted = director->getTotalFrames();
    frames(1);
    EXPECT_EQ(director->getTotalFrames(), counted + 1); // resting frames still count
    director->requestRedraw();                          // input, a screenshot
    frames(5);
    EXPECT_EQ(renderer.frames, 8 + 2);
    director->replaceScene(engine::Scene::create()); // a new scene is drawn at once
    frames(5);
    EXPECT_EQ(renderer.frames, 10 + 2);
    director->resume();
    frames(4);
    EXPECT_EQ(renderer.frames, 12 + 4);
    EXPECT_FALSE(director->didLastFrameRest());
}
