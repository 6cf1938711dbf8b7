// Actions: end states and timing, composition, and safety when actions change the tree.
#include <gtest/gtest.h>

#include <functional>

#include "CoreTestSupport.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Blink.h"
#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/EaseIn.h"
#include "engine/core/EaseOut.h"
#include "engine/core/FadeIn.h"
#include "engine/core/FadeOut.h"
#include "engine/core/FadeTo.h"
#include "engine/core/Hide.h"
#include "engine/core/JumpBy.h"
#include "engine/core/MoveBy.h"
#include "engine/core/MoveTo.h"
#include "engine/core/RemoveSelf.h"
#include "engine/core/Repeat.h"
#include "engine/core/RepeatForever.h"
#include "engine/core/RotateBy.h"
#include "engine/core/RotateTo.h"
#include "engine/core/ScaleBy.h"
#include "engine/core/ScaleTo.h"
#include "engine/core/Sequence.h"
#include "engine/core/Show.h"
#include "engine/core/Spawn.h"
#include "engine/core/TintTo.h"

using namespace engine;
using coretest::kFrame;

// Adds nothing to CoreTest; a test here starts with a reset Director and gets a scene on its first
// runningNode().
class Actions : public coretest::CoreTest {};

// One row of the end-state table. The action comes as a factory because gtest builds the rows
// before a fixture has prepared the Director; the test body calls make() once that is done.
struct ActionCase {
    const char* name;
    // May be null. Runs after the node is placed at (0.1, 0.2) and before the action starts, so it
    // can set the state the action begins from.
    std::function<void(Node*)> setUp;
    std::function<Action*()> make;
    // The duration times 60, so 0.25 s is 15. Instant actions take 1, because they act on the
    // first step and not inside runAction.
    int framesToFinish; // at 60 frames a second
    std::function<void(Node*)> check;
};

// gtest finds this by argument-dependent lookup for its failure messages, so it has to stay in the
// namespace of ActionCase.
void PrintTo(const ActionCase& c, std::ostream* os) {
    *os << c.name;
}

class ActionEndState : public Actions, public ::testing::WithParamInterface<ActionCase> {};

// Pins the finish to one exact frame: after framesToFinish - 1 steps the action must still be
// there, and one step later it must be gone. MoveTo over 0.5 s runs for 29 steps and is done on
// the 30th, although thirty float additions of 1/60 need not give exactly 0.5.
TEST_P(ActionEndState, FinishesOnTimeAtItsExactEndState) {
    const auto& tc = GetParam();
    Node* n = runningNode();
    // Away from the origin, and with fractions a float cannot hold exactly, so a relative action
    // that merely summed its small steps could miss the start plus delta the table expects.
    n->setPosition(0.1f, 0.2f);
    if (tc.setUp) tc.setUp(n);
    n->runAction(tc.make());
    if (tc.framesToFinish > 0) {
        // For an instant this is frames(0): nothing is stepped, and the check below shows that
        // runAction only queued it.
        frames(tc.framesToFinish - 1);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << tc.name << " ended early";
    }
    frames(1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << tc.name << " still running";
    tc.check(n);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ActionEndState,
    ::testing::Values(
        ActionCase{"MoveTo", nullptr, [] { return MoveTo::create(0.5f, Vec2(0.3f, 123.7f)); }, 30,
                   [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.3f, 123.7f)); }},
        ActionCase{"MoveBy", nullptr, [] { return MoveBy::create(1.f, Vec2(10, -5)); }, 60,
                   [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.1f, 0.2f) + Vec2(10, -5)); }},
        ActionCase{"JumpBy", nullptr, [] { return JumpBy::create(0.5f, Vec2(30, 0), 40, 2); }, 30,
                   [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.1f, 0.2f) + Vec2(30, 0)); }},
        ActionCase{"ScaleTo", nullptr, [] { return ScaleTo::create(0.25f, 1.7f); }, 15,
                   [](Node* n) {
                       EXPECT_EQ(n->getScaleX(), 1.7f);
                       EXPECT_EQ(n->getScaleY(), 1.7f);
                   }},
        ActionCase{"ScaleTo per axis", nullptr, [] { return ScaleTo::create(0.25f, -1.f, 0.5f); }, 15,
                   [](Node* n) {
                       EXPECT_EQ(n->getScaleX(), -1.f);
                       EXPECT_EQ(n->getScaleY(), 0.5f);
                   }},
        ActionCase{"ScaleBy", [](Node* n) { n->setScale(2.f); }, [] { return ScaleBy::create(0.5f, 1.5f); },
                   30, [](Node* n) { EXPECT_EQ(n->getScale(), 3.f); }},
        ActionCase{"RotateBy", [](Node* n) { n->setRotation(10); },
                   [] { return RotateBy::create(0.5f, 370); }, 30,
                   [](Node* n) { EXPECT_EQ(n->getRotation(), 380.f); }},
        ActionCase{"RotateTo", [](Node* n) { n->setRotation(350); },
                   [] { return RotateTo::create(0.5f, 10); }, 30,
                   [](Node* n) { EXPECT_EQ(n->getRotation(), 10.f); }},
        ActionCase{"FadeOut", nullptr, [] { return FadeOut::create(0.5f); }, 30,
                   [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        ActionCase{"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(0.5f); }, 30,
                   [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        ActionCase{"FadeTo", nullptr, [] { return FadeTo::create(0.5f, 77); }, 30,
                   [](Node* n) { EXPECT_EQ(n->getOpacity(), 77); }},
        ActionCase{"TintTo", nullptr, [] { return TintTo::create(0.5f, 10, 20, 30); }, 30,
                   [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(10, 20, 30)); }},
        ActionCase{"Blink keeps visibility", nullptr, [] { return Blink::create(1.f, 5); }, 60,
                   [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        ActionCase{"Blink keeps hidden", [](Node* n) { n->setVisible(false); },
                   [] { return Blink::create(1.f, 3); }, 60, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        ActionCase{"DelayTime", nullptr, [] { return DelayTime::create(2.f); }, 120,
                   [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.1f, 0.2f)); }},
        ActionCase{"Hide", nullptr, [] { return Hide::create(); }, 1,
                   [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        ActionCase{"Show", [](Node* n) { n->setVisible(false); }, [] { return Show::create(); }, 1,
                   [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        ActionCase{"EaseIn", nullptr, [] { return EaseIn::create(MoveTo::create(0.5f, Vec2(9, 9)), 3); }, 30,
                   [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(9, 9)); }},
        ActionCase{"EaseOut", nullptr, [] { return EaseOut::create(MoveTo::create(0.5f, Vec2(9, 9)), 3); },
                   30, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(9, 9)); }},
        ActionCase{"Sequence", nullptr,
                   [] {
                       // 0.5 + 0.25 + 0.25 s gives the 60 frames below; rounding where one step
                       // hands over to the next must not cost an extra frame.
                       return Sequence::create({MoveTo::create(0.5f, Vec2(10, 0)), DelayTime::create(0.25f),
                                                FadeTo::create(0.25f, 9)});
                   },
                   60,
                   [](Node* n) {
                       EXPECT_EQ(n->getPosition(), Vec2(10, 0));
                       EXPECT_EQ(n->getOpacity(), 9);
                   }},
        ActionCase{"Spawn", nullptr,
                   [] {
                       // The nullptr ends this variable argument list. A spawn lasts as long as
                       // its longest part, here 1 s.
                       return Spawn::create(MoveTo::create(1.f, Vec2(5, 5)), ScaleTo::create(0.5f, 2.f),
                                            nullptr);
                   },
                   60,
                   [](Node* n) {
                       EXPECT_EQ(n->getPosition(), Vec2(5, 5));
                       // The scaling is over at frame 30, and its end value must hold while the
                       // move goes on for 30 more.
                       EXPECT_EQ(n->getScale(), 2.f);
                   }},
        ActionCase{"Repeat", nullptr, [] { return Repeat::create(MoveBy::create(0.25f, Vec2(1, 0)), 4); }, 60,
                   [](Node* n) { EXPECT_NEAR(n->getPositionX(), 4.1f, 1e-5); }}),
    [](const auto& info) {
        // gtest takes letters, digits and underscores in these names, and they must differ from
        // one another. "Blink keeps hidden" becomes "Blink_keeps_hidden"; the cast is needed
        // because isalnum is undefined for a negative char.
        std::string s = info.param.name;
        for (char& c : s)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return s;
    });

TEST_F(Actions, MoveToIsHalfwayAtHalfTime) {
    Node* n = runningNode();
    n->setPosition(0, 0);
    n->runAction(MoveTo::create(1.f, Vec2(100, 50)));
    // 30 frames of 1/60 s are half of the 1 s; the tolerances below allow for rounding in the
    // summed time.
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 50, 0.01);
    EXPECT_NEAR(n->getPositionY(), 25, 0.01);
}

TEST_F(Actions, BlinkTogglesAndFadeInterpolates) {
    Node* n = runningNode();
    n->runAction(Blink::create(1.f, 2)); // hidden in [0, .25), shown in [.25, .5), ...
    frames(6);
    EXPECT_FALSE(n->isVisible());
    // 18 frames in, at 0.3 s. Both samples, 0.1 s and 0.3 s, lie well off the switch at 0.25 s,
    // where rounding could go either way.
    frames(12);
    EXPECT_TRUE(n->isVisible());
    auto* f = runningNode();
    f->runAction(FadeTo::create(1.f, 55));
    frames(30);
    // Halfway from 255 to 55 is 155; the 1 allows for rounding to a whole opacity.
    EXPECT_NEAR(f->getOpacity(), 155, 1);
}

// Holds if a MoveBy adds its share to the position it finds instead of writing start plus
// progress. 30 frames bring (30, 30), the nudge makes it (130, 30), and 30 more frames end at
// (160, 60). Absolute writes would lose the nudge and let one move undo the other.
TEST_F(Actions, MoveByStacksWithOtherMoves) {
    Node* n = runningNode();
    n->setPosition(0, 0);
    n->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    n->runAction(MoveBy::create(1.f, Vec2(0, 60)));
    frames(30);
    n->setPosition(n->getPosition() + Vec2(100, 0)); // the game nudges it meanwhile
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 160, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 60, 1e-3);
}

// An instant takes no time, so it runs in the frame in which the step before it ends, and one long
// frame may run through several steps.
TEST_F(Actions, SequenceRunsInstantsAtTheirMomentAndAllOnALongStep) {
    Node* n = runningNode();
    std::vector<std::string> log;
    n->runAction(Sequence::create(CallFunc::create([&] { log.push_back("start"); }), DelayTime::create(0.5f),
                                  CallFunc::create([&] { log.push_back("half"); }), DelayTime::create(0.5f),
                                  CallFunc::create([&] { log.push_back("end"); }), nullptr));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    // Frame 30 completes the first delay, and "half" is logged in that same frame.
    frames(29);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "half"}));
    log.clear();
    auto* m = runningNode();
    m->runAction(
        Sequence::create({CallFunc::create([&] { log.push_back("a"); }), MoveTo::create(1, Vec2(3, 3)),
                          CallFunc::create([&] { log.push_back("b"); })}));
    // The 5 s cover what is left of both sequences. n got its action before m and is stepped
    // first, which puts "end" ahead of "a".
    director->mainLoop(5.f); // a stall: everything finishes, in order
    EXPECT_EQ(log, (std::vector<std::string>{"end", "a", "b"}));
    EXPECT_EQ(m->getPosition(), Vec2(3, 3));
}

// A loop of 0.1 s is 6 frames, so 600 frames give 100 ticks. If rounding made the loops take a 7th
// frame, there would be about 85.
TEST_F(Actions, RepeatForeverKeepsRhythmWithoutDrift) {
    Node* n = runningNode();
    int ticks = 0;
    n->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++ticks; })})));
    frames(600);
    EXPECT_EQ(ticks, 100);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    n->stopAllActions();
    // Longer than one loop, so a loop still alive would tick here.
    frames(10);
    EXPECT_EQ(ticks, 100);
}

// The callback drops the parent's reference while the node's own sequence is being stepped. Node
// and sequence have to outlive that step, and afterwards neither the rest of the sequence nor the
// second action may run.
TEST_F(Actions, NodeRemovingItselfFromCallFuncInSequence) {
    Node* n = runningNode();
    bool gone = false;
    auto* fighter = coretest::JournalNode::create("fighter", nullptr);
    fighter->destroyed = &gone;
    n->addChild(fighter);
    int after = 0;
    fighter->runAction(Sequence::create({MoveBy::create(0.1f, Vec2(5, 0)),
                                         CallFunc::create([fighter] { fighter->removeFromParent(); }),
                                         CallFunc::create([&] { ++after; })}));
    fighter->runAction(RepeatForever::create(RotateBy::create(0.1f, 10)));
    frames(1); // the pool's reference from create() goes
    EXPECT_FALSE(gone);
    frames(10);
    // Set by the destructor, so it also shows that the action manager kept no reference to its
    // removed target.
    EXPECT_TRUE(gone);
    EXPECT_EQ(after, 0) << "cleanup stopped the rest of the sequence";
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, RemoveSelfAndStopFromInsideAStep) {
    Node* n = runningNode();
    bool gone = false;
    auto* child = coretest::JournalNode::create("c", nullptr);
    child->destroyed = &gone;
    n->addChild(child);
    child->runAction(Sequence::create({DelayTime::create(0.05f), RemoveSelf::create()}));
    auto* other = runningNode();
    Action* loop = RepeatForever::create(MoveBy::create(0.1f, Vec2(1, 0)));
    loop->setTag(5);
    other->runAction(loop);
    other->runAction(Sequence::create({DelayTime::create(0.2f), CallFunc::create([other] {
                                           // The loop is another action on the target being
                                           // stepped, so that target's actions change in the
                                           // middle of its step.
                                           other->stopActionByTag(5);
                                           other->stopAllActions(); // its own sequence included
                                       })}));
    frames(30);
    EXPECT_TRUE(gone);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    // The loop moves 1 per 0.1 s and is stopped at 0.2 s, which gives 2. One frame is worth 1/6,
    // so the tolerance lets the stop fall a frame early or late.
    EXPECT_NEAR(other->getPositionX(), 2, 0.2);
}

TEST_F(Actions, ActionsOfANodeNotRunningWaitUntilItEnters) {
    auto* n = Node::create();
    // No parent holds the node during the frames below, and the pool's reference goes with them.
    n->retain();
    n->runAction(MoveTo::create(0.1f, Vec2(10, 10)));
    frames(20);
    EXPECT_EQ(n->getPosition(), Vec2());
    Node* host = runningNode();
    host->addChild(n);
    // 6 frames are the full 0.1 s counted from entering; the 20 frames spent waiting must not
    // count.
    frames(6);
    EXPECT_EQ(n->getPosition(), Vec2(10, 10));
    n->release();
}

TEST_F(Actions, TagLookupAndCloneRunElsewhere) {
    Node* a = runningNode();
    Node* b = runningNode();
    auto* move = MoveBy::create(0.5f, Vec2(10, 0));
    move->setTag(3);
    a->runAction(move);
    EXPECT_EQ(a->getActionByTag(3), move);
    b->runAction(move); // refused: one node at a time
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    // The clone has the same duration and distance but its own progress, so both nodes arrive
    // after the same 30 frames.
    b->runAction(move->clone());
    frames(30);
    EXPECT_EQ(a->getPositionX(), 10.f);
    EXPECT_EQ(b->getPositionX(), 10.f);
    EXPECT_EQ(a->getActionByTag(3), nullptr);
}

TEST_F(Actions, NodesTakenOffAndPutBackRunTheirActionsAgain) {
    // Damage numbers come and go by the hundred: each time a node is put back, its new action
    // steps once a frame, the nodes that stayed go on as before, and a node taken off (cleaned
    // up) is stepped no more.
    ActionManager* actions = Director::getInstance()->getActionManager();
    Node* host = runningNode();
    auto* steady = Node::create();
    host->addChild(steady);
    steady->runAction(MoveBy::create(100.f, Vec2(6000, 0))); // 1 a frame
    // Retained by the test, because removeFromParent would otherwise free a node that is to be put
    // back.
    Node* pool[3];
    for (auto*& n : pool) {
        n = Node::create();
        n->retain();
    }
    for (int round = 0; round < 40; ++round) {
        Node* n = pool[round % 3];
        n->setPosition(0, 0);
        host->addChild(n);
        n->runAction(MoveBy::create(100.f, Vec2(6000, 0)));
        n->runAction(MoveBy::create(100.f, Vec2(0, 3000)));
        // steady is not reset and gains 4 a round, 3 frames here and 1 after the removal, so its
        // change is compared and not its position.
        const float before = steady->getPositionX();
        frames(3);
        // An action left over from an earlier round would add its own 1 a frame and give 6.
        EXPECT_NEAR(n->getPositionX(), 3.f, 1e-3) << "round " << round;
        EXPECT_NEAR(n->getPositionY(), 1.5f, 1e-3) << "round " << round;
        EXPECT_NEAR(steady->getPositionX() - before, 3.f, 1e-3) << "round " << round;
        n->removeFromParent();
        EXPECT_EQ(actions->getNumberOfRunningActionsInTarget(n), 0u);
        frames(1);
        EXPECT_NEAR(n->getPositionX(), 3.f, 1e-3) << "round " << round;
    }
    EXPECT_EQ(actions->getNumberOfRunningActionsInTarget(steady), 1u);
    for (Node* n : pool)
        n->release();
}

// Writes its letter each time it steps.
class StepLog : public Action {
public:
    static StepLog* create(std::string* log, char letter) {
        auto* a = new StepLog(log, letter);
        a->autorelease();
        return a;
    }
    // Overrides step() itself, so the frame time plays no part and one letter stands for one step.
    void step(float) override { _log->push_back(_letter); }
    void update(float) override {}
    // Never done, so it stays until it is stopped or its node is cleaned up.
    [[nodiscard]] bool isDone() const override { return false; }
    [[nodiscard]] StepLog* clone() const override { return create(_log, _letter); }

private:
    StepLog(std::string* log, char letter) : _log(log), _letter(letter) {}
    // Not owned: the string must outlive the steps of this action and of its clones, which write
    // to it too.
    std::string* _log;
    char _letter;
};

// The order comes from when a target got its first action, not from the order of children: second
// is given 'b' before first gets 'a', so a round logs "ba" and then the newcomer's 'n'.
TEST_F(Actions, TargetsStepInTheOrderTheyFirstGotAnActionWhileHundredsComeAndGo) {
    std::string log;
    Node* host = runningNode();
    auto* first = Node::create();
    auto* second = Node::create();
    host->addChild(first);
    host->addChild(second);
    second->runAction(StepLog::create(&log, 'b'));
    first->runAction(StepLog::create(&log, 'a'));
    Node* pool[4];
    for (auto*& n : pool) {
        n = Node::create();
        n->retain();
    }
    for (int round = 0; round < 300; ++round) {
        // Four nodes take turns, so a returning one must join at the end again and not take up an
        // old place.
        Node* n = pool[round % 4];
        host->addChild(n);
        n->runAction(StepLog::create(&log, 'n'));
        log.clear();
        frames(1);
        ASSERT_EQ(log, "ban") << "round " << round; // the order the targets first got an action
        n->removeFromParent();
    }
    // Stopping and running again puts a target last.
    second->stopAllActions();
    second->runAction(StepLog::create(&log, 'b'));
    log.clear();
    frames(1);
    // 'n' is missing because the last pool node has left the tree.
    EXPECT_EQ(log, "ab");
    for (Node* n : pool)
        n->release();
}
