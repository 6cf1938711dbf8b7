// Timelines: the last-frame callback at the right frame when played once, looping and from a
// start frame, not while the engine is paused; frame events; keyframes; speed; named plays.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/UIHelper.h"

using namespace engine;
using namespace engine::ui;

// Plays the test layout's timeline one engine frame at a time and notes in which frame each
// callback arrived. SetUp runs the timeline on the root and hooks both callbacks; run() then
// raises step and lets one frame go, so whatever fires in the n-th frame is stamped n. Tests that
// play more than once set step back to 0 and clear the lists first, or the stamps would go on from
// the earlier play.
class Timeline : public uitest::UiTest {
protected:
    void SetUp() override {
        // Must come first: it creates the scene that the root is added to and sets the log sink
        // that catches messages from loading.
        UiTest::SetUp();
        root = LayoutReader::createNode("SceneUI/TestScene");
        scene->addChild(root);
        tl = LayoutReader::createTimeline("SceneUI/TestScene");
        root->runAction(tl);
        tl->setLastFrameCallFunc([this] { lastFrames.push_back(step); });
        tl->setFrameEventCallFunc([this](const std::string& name, int frame) {
            // An entry reads name@timeline frame#engine frame: "shake@30#30" is the event at frame
            // 30, heard in the 30th engine frame.
            events.push_back(name + "@" + std::to_string(frame) + "#" + std::to_string(step));
        });
    }
    // Engine frames, counting them.
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            // Raised before the frame runs, so that callbacks inside it see their own number and
            // not the one before.
            ++step;
            frames(1);
        }
    }
    Node* root = nullptr;
    ActionTimeline* tl = nullptr;
    int step = 0;
    std::vector<int> lastFrames;
    std::vector<std::string> events;
};

TEST_F(Timeline, PlayedOnceTheLastFrameComesOnTheRightEngineFrame) {
    EXPECT_EQ(tl->getDuration(), 120);
    tl->gotoFrameAndPlay(0, false);
    // At normal speed one engine frame moves the playhead by one. Playing from 0, it stands on 119
    // after 119 frames and reaches the end, 120, with the next.
    run(119);
    EXPECT_TRUE(lastFrames.empty());
    EXPECT_EQ(tl->getCurrentFrame(), 119);
    run(1);
    EXPECT_EQ(lastFrames, (std::vector<int>{120}));
    EXPECT_FALSE(tl->isPlaying());
    // Once stopped, the timeline must stay on its last frame and not report it again.
    run(30);
    EXPECT_EQ(lastFrames, (std::vector<int>{120}));
    EXPECT_EQ(tl->getCurrentFrame(), 120);
}

TEST_F(Timeline, FromAStartFrameAndWithinARange) {
    struct Case {
        int start, end;
        bool useEnd;
        int expectStep;
    };
    // The expected step is end minus start: 120 - 100 = 20, 45 - 30 = 15. Starting on the last
    // frame leaves nothing to play, yet the callback still comes, in the first engine frame after.
    // Where useEnd is false the end of 0 is not used.
    const Case cases[] = {
        {100, 0, false, 20}, {115, 0, false, 5}, {0, 60, true, 60}, {30, 45, true, 15}, {120, 0, false, 1}};
    for (const Case& c : cases) {
        lastFrames.clear();
        step = 0;
        if (c.useEnd)
            tl->gotoFrameAndPlay(c.start, c.end, false);
        else
            tl->gotoFrameAndPlay(c.start, false);
        EXPECT_EQ(tl->getCurrentFrame(), c.start);
        // The 10 extra frames show that the callback came once and did not repeat.
        run(c.expectStep + 10);
        EXPECT_EQ(lastFrames, (std::vector<int>{c.expectStep})) << "start " << c.start;
    }
}

TEST_F(Timeline, LoopingReportsEveryLoop) {
    tl->gotoFrameAndPlay(60, 120, true);
    run(180);
    EXPECT_EQ(lastFrames, (std::vector<int>{60, 120, 180}));
    EXPECT_TRUE(tl->isPlaying());
    // The frame that reaches the end also wraps round, so after exactly three loops of 60 the
    // playhead is back on the start frame 60, not on 120.
    EXPECT_EQ(tl->getCurrentFrame(), 60);
    lastFrames.clear();
    step = 0;
    tl->gotoFrameAndPlay(0); // the whole timeline, looping
    run(240);
    EXPECT_EQ(lastFrames, (std::vector<int>{120, 240}));
}

TEST_F(Timeline, NothingMovesWhileTheEngineOrTheTimelineIsPaused) {
    tl->gotoFrameAndPlay(0, 60, false);
    run(30);
    director->pause();
    // step goes on counting while the director is paused, so the pause shows up in the stamp: 30 +
    // 100 + 29 + 1 = 160.
    run(100);
    EXPECT_EQ(tl->getCurrentFrame(), 30);
    EXPECT_TRUE(lastFrames.empty());
    director->resume();
    run(29);
    EXPECT_TRUE(lastFrames.empty());
    run(1);
    EXPECT_EQ(lastFrames, (std::vector<int>{160}));

    lastFrames.clear();
    step = 0;
    tl->gotoFrameAndPlay(0, 10, false);
    run(5);
    // Here only the timeline pauses while the engine runs on. The 50 frames still count in step,
    // which gives 5 + 50 + 5 = 60.
    tl->pause();
    run(50);
    EXPECT_EQ(tl->getCurrentFrame(), 5);
    tl->resume();
    run(5);
    EXPECT_EQ(lastFrames, (std::vector<int>{60}));
}

TEST_F(Timeline, FrameEventsWhenThePlayheadReachesThem) {
    tl->gotoFrameAndPlay(0, false);
    run(120);
    // An event on the start frame fires with the first engine frame, not inside gotoFrameAndPlay,
    // hence begin@0#1.
    EXPECT_EQ(events, (std::vector<std::string>{"begin@0#1", "shake@30#30", "introEnd@60#60"}));
    events.clear();
    step = 0;
    tl->play("intro", true);
    run(120); // two loops of 0..60
    // When a loop wraps, the end event and the start event of the next loop fire in the same
    // engine frame, in that order: introEnd@60#60, then begin@0#60. The last entry is the wrap
    // that ends the second loop.
    EXPECT_EQ(events, (std::vector<std::string>{"begin@0#1", "shake@30#30", "introEnd@60#60", "begin@0#60",
                                                "shake@30#90", "introEnd@60#120", "begin@0#120"}));
    events.clear();
    tl->play("noSuchAnimation", false);
    EXPECT_TRUE(logged("no animation named 'noSuchAnimation' in layout 'SceneUI/TestScene'"));
    EXPECT_TRUE(tl->isAnimationInfoExists("idle"));
}

TEST_F(Timeline, KeyframesSetTheNodesAndSpeedScalesTime) {
    Node* title = UIHelper::seekNodeByName(root, "titleTxt");
    Node* btn = UIHelper::seekNodeByPath(root, "startNode/startBtn");
    Node* back = UIHelper::seekNodeByTag(root, 99);
    // Logged back in SetUp, when the timeline was loaded and run. A track for an absent node is
    // skipped and the other tracks still work.
    EXPECT_TRUE(logged("no node 'nowhere' for its timeline track"));
    tl->gotoFrameAndPlay(0, false);
    EXPECT_EQ(btn->getPosition(), Vec2(0, -100)); // shown at once
    run(15);
    EXPECT_NEAR(title->getOpacity(), 128, 1);
    // The move from -100 to 0 takes 60 frames, so frame 15 is a quarter of the way. The quadratic
    // ease leaves 0.75 * 0.75 = 0.5625 of the distance: -56.25.
    EXPECT_NEAR(btn->getPositionY(), -56.25f, 0.01f); // eased out: well past the linear -75 at the quarter
    EXPECT_TRUE(back->isVisible());
    run(45);
    EXPECT_EQ(title->getOpacity(), 255);
    EXPECT_EQ(btn->getPosition(), Vec2(0, 0));
    EXPECT_FALSE(back->isVisible());

    tl->gotoFrameAndPause(10);
    // Going back shows the node again: visibility follows from the frame shown, not from the
    // frames played before it.
    EXPECT_TRUE(back->isVisible());
    run(10);
    EXPECT_EQ(tl->getCurrentFrame(), 10);

    lastFrames.clear();
    step = 0;
    tl->setTimeSpeed(2.f);
    tl->gotoFrameAndPlay(0, 60, false);
    // At double speed the 60 timeline frames take 30 engine frames.
    run(30);
    EXPECT_EQ(lastFrames, (std::vector<int>{30}));
}

TEST_F(Timeline, TheLastFrameCallbackMayReplayOrRemoveTheNode) {
    int replays = 0;
    tl->setLastFrameCallFunc([&] {
        // Replays from inside the callback, while the timeline is still handling its own end,
        // which must not stop the new play. Three plays of 10 frames fit into the 40 run below,
        // and the third starts no other.
        if (++replays < 3) tl->gotoFrameAndPlay(0, 10, false);
    });
    tl->gotoFrameAndPlay(0, 10, false);
    run(40);
    EXPECT_EQ(replays, 3);

    // Removing the root drops the scene's hold on it, and the checks below still read it, so this
    // reference keeps it alive.
    RefPtr<Node> keep(root);
    tl->setLastFrameCallFunc([&] { root->removeFromParent(); });
    tl->gotoFrameAndPlay(0, 5, false);
    run(10);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u); // removal with cleanup stopped the timeline
}

TEST_F(Timeline, AMissingLayoutsTimelineEndsAtOnce) {
    Node* n = LayoutReader::createNode("effect/none");
    scene->addChild(n);
    ActionTimeline* empty = LayoutReader::createTimeline("effect/none");
    n->runAction(empty);
    int calls = 0;
    empty->setLastFrameCallFunc([&] { ++calls; });
    empty->gotoFrameAndPlay(0, false);
    frames(3);
    // An empty timeline still reports its last frame, and only once over three frames. Code that
    // waits for an animation to end therefore goes on even when the file is missing.
    EXPECT_EQ(calls, 1);
}
