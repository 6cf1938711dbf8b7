// The scheduler and the frame loop: updates, timers, unscheduling from callbacks, engine pause
// and the stopped frame loop.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/MoveBy.h"
#include "engine/core/Scheduler.h"

using namespace engine;
using coretest::JournalNode;
using coretest::kFrame;

class Scheduling : public coretest::CoreTest {};

// One timer setup and the number of calls expected after a number of frames. repeat counts the
// calls after the first, so 2 means three calls and 0 means one.
struct TimerCase {
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    int frames; // at 60 a second
    int expectedCalls;
};

void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << c.name;
}

class TimerCount : public Scheduling, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerCount, FiresAsOftenAsTimeAllows) {
    const auto& tc = GetParam();
    Node* n = runningNode();
    int calls = 0;
    n->schedule([&](float) { ++calls; }, tc.interval, tc.repeat, tc.delay, "t");
    frames(tc.frames);
    EXPECT_EQ(calls, tc.expectedCalls) << tc.name;
}

// An interval of 0.5 s is 30 frames, so four calls need 120; the 121st leaves room for rounding in
// the summed frame times. With a delay of 0.5 s and an interval of 1 s the calls fall near frames
// 30 and 90, which makes two in 91. The 59-frame case stops just short of its 1 s delay.
INSTANTIATE_TEST_SUITE_P(
    Table, TimerCount,
    ::testing::Values(TimerCase{"every frame", 0.f, Scheduler::REPEAT_FOREVER, 0.f, 10, 10},
                      TimerCase{"every half second for 2 s", 0.5f, Scheduler::REPEAT_FOREVER, 0.f, 121, 4},
                      TimerCase{"repeat 2 = three calls", 0.1f, 2, 0.f, 120, 3},
                      TimerCase{"delay then interval", 1.f, Scheduler::REPEAT_FOREVER, 0.5f, 91, 2},
                      TimerCase{"once after delay, not before", 0.f, 0, 1.f, 59, 0},
                      TimerCase{"once after delay", 0.f, 0, 1.f, 200, 1}),
    [](const auto& info) {
        // Test names take letters, digits and underscores, so "repeat 2 = three calls" becomes
        // "repeat_2___three_calls". Two names that differ just in punctuation would clash.
        std::string s = info.param.name;
        for (char& c : s)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return s;
    });

TEST_F(Scheduling, UpdatesRunByPriorityThenOrder) {
    std::vector<std::string> order;
    Scene* s = runScene();
    auto add = [&](const std::string& name, int priority) {
        auto* n = JournalNode::create(name, nullptr);
        n->onUpdate = [&order](JournalNode* self) { order.push_back(self->getName()); };
        s->addChild(n);
        n->scheduleUpdateWithPriority(priority);
    };
    add("late", 5);
    add("first", -3);
    add("zeroA", 0);
    add("zeroB", 0);
    frames(1);
    // Lower priorities run earlier. The two zeros keep the order in which they were scheduled, and
    // "late" runs last although it was scheduled first.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "zeroA", "zeroB", "late"}));
}

TEST_F(Scheduling, UnscheduleInsideCallbacksAndAddDuringTick) {
    Node* n = runningNode();
    Node* m = runningNode();
    int a = 0, b = 0, added = 0;
    // This timer is scheduled before the one on m, so it runs first in the tick and can cancel the
    // other before its turn. It also erases its own entry while its callback is still running.
    n->schedule(
        [&](float) {
            ++a;
            n->unschedule("a"); // itself
            m->unschedule("b"); // a timer later in this very tick
            n->schedule([&](float) { ++added; }, "added");
        },
        "a");
    m->schedule([&](float) { ++b; }, "b");
    frames(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0) << "removed during the tick, before its turn";
    EXPECT_EQ(added, 0) << "added during the tick waits for the next";
    // Two more frames give two calls of the timer added in the callback, while the one that
    // cancelled itself stays at 1.
    frames(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(added, 2);
    EXPECT_TRUE(n->isScheduled("added"));
    EXPECT_FALSE(n->isScheduled("a"));
}

TEST_F(Scheduling, ScheduleOnceAndRescheduleSameKeyReplaces) {
    Node* n = runningNode();
    int once = 0, v = 0;
    n->scheduleOnce([&](float) { ++once; }, 0.f, "once");
    n->schedule([&](float) { v = 1; }, "k");
    // The same key on the same node replaces the earlier timer instead of adding one. With the
    // one-shot timer finished, a single timer remains in the count below.
    n->schedule([&](float) { v = 2; }, "k");
    frames(5);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(director->getScheduler()->getTimerCount(), 1u);
}

TEST_F(Scheduling, LateTimerCatchesUpAtMostAHandfulPerFrame) {
    Node* n = runningNode();
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0.1f, "t");
    // A single 10 s frame covers a hundred intervals of 0.1 s. The cap keeps one long stall from
    // turning into a hundred calls in one tick.
    director->mainLoop(10.f);
    EXPECT_EQ(calls, Scheduler::kMaxCatchUpPerTick);
    calls = 0;
    // Seven frames are about 0.117 s, enough for one interval. More than one call would mean that
    // the skipped intervals had been carried over.
    frames(7);
    EXPECT_EQ(calls, 1) << "the dropped backlog does not come back as a burst";
}

TEST_F(Scheduling, NodeFreedInsideItsOwnUpdateIsSafe) {
    Scene* s = runScene();
    bool gone = false;
    auto* n = JournalNode::create("n", nullptr);
    n->destroyed = &gone;
    n->onUpdate = [](JournalNode* self) {
        self->removeFromParent();
        self->setPosition(1, 1); // still alive until the update returns
    };
    s->addChild(n);
    n->scheduleUpdate();
    // The second frame shows that no schedule is left to call the freed node.
    frames(2);
    EXPECT_TRUE(gone);
    EXPECT_EQ(director->getScheduler()->getUpdateCount(), 1u) << "only the action manager's remains";
}

TEST_F(Scheduling, RemovedNodeIsNotUpdatedAgainThatFrame) {
    Scene* s = runScene();
    auto* killer = JournalNode::create("killer", nullptr);
    auto* victim = JournalNode::create("victim", nullptr);
    s->addChild(killer);
    s->addChild(victim);
    // Both have the same priority, so the order of these two calls decides the outcome: the
    // victim's turn comes after the killer's in the same tick.
    killer->scheduleUpdate();
    victim->scheduleUpdate();
    // Once the scene has let go and the frame has drained the pool, this is the reference that
    // keeps the victim alive.
    victim->retain();
    // Passing false keeps the victim's schedule, merely held. That is why adding it back is enough
    // and scheduleUpdate() is not called again.
    killer->onUpdate = [victim](JournalNode*) { victim->removeFromParentAndCleanup(false); };
    frames(3);
    EXPECT_EQ(victim->updates, 0);
    s->addChild(victim);
    // Without this the killer would remove the victim again before its update could run.
    killer->onUpdate = nullptr;
    frames(1);
    EXPECT_EQ(victim->updates, 1) << "re-entering resumes it";
    victim->release();
}

TEST_F(Scheduling, EnginePauseStopsEverythingButTouchesAndKeepsNoTime) {
    Node* n = runningNode();
    int ticks = 0, timer = 0;
    auto* j = JournalNode::create("j", nullptr);
    scene->addChild(j);
    j->scheduleUpdate();
    n->schedule([&](float) { ++timer; }, 1.f, "sec");
    n->schedule([&](float) { ++ticks; }, "frame");
    n->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    // Half of the one-second move: x is 30 of 60, and the one-second timer is half way.
    frames(30);
    director->pause();
    EXPECT_TRUE(director->isPaused());
    frames(120);
    EXPECT_EQ(ticks, 30);
    EXPECT_EQ(j->updates, 30);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    EXPECT_EQ(director->getDeltaTime(), 0.f);
    // 30 running frames and 120 paused ones are all drawn.
    EXPECT_EQ(renderer.frames, 150) << "still drawn while paused";
    director->resume();
    // 30 frames before the pause and 29 after it make 59, one short of a second. The next one
    // fires the timer and completes the move.
    frames(29);
    EXPECT_EQ(timer, 0) << "the paused seconds did not count";
    frames(1);
    EXPECT_EQ(timer, 1);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
}

TEST_F(Scheduling, StoppedAnimationRunsAndDrawsNothing) {
    Node* n = runningNode();
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "frame");
    frames(2);
    // Goes further than pause(): updates, drawing and the frame count all stop, so the 50 calls
    // below leave every counter at 2.
    director->stopAnimation();
    EXPECT_FALSE(director->isAnimating());
    frames(50);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(renderer.frames, 2);
    EXPECT_EQ(director->getTotalFrames(), 2u);
    director->startAnimation();
    frames(1);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(director->getTotalFrames(), 3u);
}

TEST_F(Scheduling, NodePauseAndTimeScale) {
    Node* n = runningNode();
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "f");
    n->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    // Pausing the node holds both its timers and its actions.
    n->pause();
    frames(10);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(n->getPositionX(), 0.f);
    n->resume();
    director->getScheduler()->setTimeScale(2.f);
    // At double speed 15 frames count as 30, or half a second of the move, which gives x = 30. The
    // director's delta time is the scaled one.
    frames(15);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(director->getDeltaTime(), 2 * kFrame, 1e-6);
}

TEST_F(Scheduling, SchedulesOfANodeNotYetRunningWaitAndCleanupDropsThem) {
    auto* n = Node::create();
    // The node has no parent while the next frames drain the pool, so the test must hold it
    // itself.
    n->retain();
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "f");
    frames(3);
    // The schedule is accepted but waits, because the node has not entered a running scene.
    EXPECT_EQ(ticks, 0);
    Scene* s = runScene();
    s->addChild(n);
    frames(2);
    EXPECT_EQ(ticks, 2);
    // Cleanup drops the schedule for good. Adding the node again does not bring it back, so ticks
    // stays at 2.
    n->removeFromParentAndCleanup(true);
    EXPECT_FALSE(n->isScheduled("f"));
    s->addChild(n);
    frames(2);
    EXPECT_EQ(ticks, 2);
    n->release();
}

TEST_F(Scheduling, PlainTargetsAndNextTick) {
    auto* sch = director->getScheduler();
    int owner = 0, calls = 0, next = 0;
    // A target can be any address, not just a node. The int's value is never used, only its
    // address as the key.
    sch->schedule([&](float) { ++calls; }, &owner, 0.f, false, "plain");
    sch->performFunctionInNextTick([&] { ++next; });
    frames(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(next, 1);
    sch->pauseTarget(&owner);
    frames(2);
    EXPECT_EQ(calls, 3);
    // Must happen before owner goes out of scope, since the timer is keyed by its address and its
    // callback captures locals. It also clears the paused mark, so a later target at that address
    // does not start out paused.
    sch->unscheduleAllForTarget(&owner);
    EXPECT_FALSE(sch->isTargetPaused(&owner));
    EXPECT_FALSE(sch->isScheduled("plain", &owner));
}
