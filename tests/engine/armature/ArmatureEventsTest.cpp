// What an armature reports while it plays: start, frame, loop and complete events at the frames
// the skeleton file gives, and what happens when a callback changes things under it.
#include "ArmatureTestSupport.h"

using namespace engine;
using armtest::ArmatureTest;
using Strings = std::vector<std::string>;

TEST_F(ArmatureTest, OncePlayedAnimationReportsStartFramesAndCompleteAtTheFileFrames) {
    Armature* a = Armature::create("dummy");
    record(a);
    a->getAnimation()->play("attack");
    EXPECT_EQ(events, Strings({"0:START:attack"})) << "START comes from play() itself";
    EXPECT_TRUE(a->getAnimation()->isPlaying());
    step(a, 20);
    EXPECT_EQ(events, Strings({"0:START:attack", "4:EVENT:attack1_1@4/arm", "8:EVENT:attack1_2@8/arm",
                               "12:COMPLETE:attack"}));
    EXPECT_FALSE(a->getAnimation()->isPlaying());
    EXPECT_TRUE(a->getAnimation()->isComplete());
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "attack");
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 12) << "holds the last frame";
}

TEST_F(ArmatureTest, LoopingAnimationsReportEachPass) {
    Armature* a = Armature::create("dummy");
    record(a);
    a->getAnimation()->play("stand"); // loop 0: forever
    step(a, 61);
    EXPECT_EQ(events, Strings({"0:START:stand", "20:LOOP_COMPLETE:stand", "40:LOOP_COMPLETE:stand",
                               "60:LOOP_COMPLETE:stand"}));

    events.clear();
    tick = 0;
    a->getAnimation()->play("walk"); // three passes, a step in the middle of each
    step(a, 40);
    EXPECT_EQ(events,
              Strings({"0:START:walk", "5:EVENT:step@5/root", "10:LOOP_COMPLETE:walk", "15:EVENT:step@5/root",
                       "20:LOOP_COMPLETE:walk", "25:EVENT:step@5/root", "30:COMPLETE:walk"}));
}

TEST_F(ArmatureTest, EventsOnTheFirstAndLastFrameAndTheLoopOverride) {
    Armature* a = Armature::create("dummy");
    record(a);
    a->getAnimation()->play("hit", -1, 2); // two passes instead of the file's one
    step(a, 14);
    EXPECT_EQ(events, Strings({"0:START:hit", "1:EVENT:hit_start@0/root", "6:EVENT:hit_end@6/root",
                               "6:LOOP_COMPLETE:hit", "6:EVENT:hit_start@0/root", "12:EVENT:hit_end@6/root",
                               "12:COMPLETE:hit"}));
}

TEST_F(ArmatureTest, ReplayingWhileRunningRestartsWithAStart) {
    Armature* a = Armature::create("dummy");
    record(a);
    a->getAnimation()->play("attack");
    step(a, 5);
    a->getAnimation()->play("attack");
    step(a, 12);
    EXPECT_EQ(events, Strings({"0:START:attack", "4:EVENT:attack1_1@4/arm", "5:START:attack",
                               "9:EVENT:attack1_1@4/arm", "13:EVENT:attack1_2@8/arm", "17:COMPLETE:attack"}));
}

TEST_F(ArmatureTest, SpeedPauseStopAndGoto) {
    Armature* a = Armature::create("dummy");
    record(a);
    ArmatureAnimation* anim = a->getAnimation();
    anim->setSpeedScale(2.f);
    anim->play("attack");
    step(a, 2);
    EXPECT_EQ(events.back(), "2:EVENT:attack1_1@4/arm");
    anim->setSpeedScale(1.f);
    anim->pause();
    step(a, 30);
    EXPECT_EQ(events.size(), 2u) << "nothing moves while paused";
    EXPECT_FALSE(anim->isPlaying());
    anim->resume();
    step(a, 4);
    EXPECT_EQ(events.back(), "36:EVENT:attack1_2@8/arm");
    anim->stop();
    step(a, 30);
    EXPECT_EQ(events.size(), 3u) << "a stopped animation reports nothing more";

    events.clear();
    anim->gotoAndPlay(7); // from frame 7: the event at 8 and the end are still ahead
    step(a, 5);
    EXPECT_EQ(events, Strings({"67:EVENT:attack1_2@8/arm", "71:COMPLETE:attack"}));
    anim->gotoAndPause(0);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 0);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(ArmatureTest, CallbackPlayingAnotherAnimationDropsTheRestOfTheOldPlayback) {
    Armature* a = Armature::create("dummy");
    record(a);
    // The frame event at 4 starts "hit": the old "attack" has nothing more to say.
    a->getAnimation()->setFrameEventCallFunc([&](Bone*, const std::string& name, int, int) {
        events.push_back(std::to_string(tick) + ":EVENT:" + name);
        a->getAnimation()->play("hit");
    });
    a->getAnimation()->play("attack");
    // A big step covers both attack events; the second belongs to the replaced playback.
    ++tick;
    a->update(10 * armtest::kFrame);
    EXPECT_EQ(events, Strings({"0:START:attack", "1:EVENT:attack1_1", "1:START:hit"}));
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "hit");

    // Replaying from the complete callback: the new START follows the COMPLETE.
    events.clear();
    record(a);
    int completes = 0;
    a->getAnimation()->setMovementEventCallFunc(
        [&](Armature* arm, MovementEventType t, const std::string& id) {
            events.push_back(std::to_string(tick) + ":" + armtest::typeName(t) + ":" + id);
            if (t == MovementEventType::COMPLETE && ++completes < 3) arm->getAnimation()->play("hit");
        });
    tick = 0;
    a->getAnimation()->play("hit");
    step(a, 30);
    EXPECT_EQ(events, Strings({"0:START:hit", "1:EVENT:hit_start@0/root", "6:EVENT:hit_end@6/root",
                               "6:COMPLETE:hit", "6:START:hit", "7:EVENT:hit_start@0/root",
                               "12:EVENT:hit_end@6/root", "12:COMPLETE:hit", "12:START:hit",
                               "13:EVENT:hit_start@0/root", "18:EVENT:hit_end@6/root", "18:COMPLETE:hit"}));
}

TEST_F(ArmatureTest, CallbackRemovingTheArmatureIsSafe) {
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Node* owner = Node::create();
    scene->addChild(owner);
    Armature* a = Armature::create("dummy");
    owner->addChild(a);
    director->mainLoop(armtest::kFrame); // the pool lets go: the scene is the owner's only holder
    int calls = 0;
    // The fighter's habit: remove itself (and with it its armature) when an event arrives.
    a->getAnimation()->setFrameEventCallFunc([&](Bone*, const std::string&, int, int) {
        ++calls;
        owner->removeFromParent(); // destroys the owner; the armature lives until the delivery ends
    });
    a->getAnimation()->play("attack");
    director->mainLoop(10 * armtest::kFrame); // both events fall in this frame
    EXPECT_EQ(calls, 1) << "the second event was for an armature that left the scene";
    for (int i = 0; i < 5; ++i)
        director->mainLoop(armtest::kFrame);
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    // Outside any scene, held only by its user, who lets go in the first of two events.
    Armature* loose = Armature::create("dummy");
    loose->retain();
    AutoreleasePool::getInstance()->clear();
    calls = 0;
    loose->getAnimation()->setFrameEventCallFunc([&](Bone*, const std::string&, int, int) {
        ++calls;
        loose->release(); // the last reference but the delivery's own
    });
    loose->getAnimation()->play("attack");
    loose->update(10 * armtest::kFrame); // destroys it once the delivery ends
    EXPECT_EQ(calls, 1);
}

TEST_F(ArmatureTest, RunsInTheSceneWithTheEngineClock) {
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Armature* a = Armature::create("dummy");
    record(a);
    scene->addChild(a);
    a->getAnimation()->play("attack");
    for (int i = 0; i < 4; ++i)
        director->mainLoop(armtest::kFrame);
    EXPECT_EQ(events.back(), "0:EVENT:attack1_1@4/arm") << "the fourth frame reaches frame 4";
    director->pause();
    for (int i = 0; i < 30; ++i)
        director->mainLoop(armtest::kFrame);
    EXPECT_EQ(events.size(), 2u) << "the engine's pause stops armatures";
    director->resume();
    for (int i = 0; i < 8; ++i)
        director->mainLoop(armtest::kFrame);
    EXPECT_EQ(events.back(), "0:COMPLETE:attack");
    // Removed with cleanup and added again: it still plays.
    a->retain();
    a->removeFromParent();
    scene->addChild(a);
    a->release();
    a->getAnimation()->play("hit");
    for (int i = 0; i < 6; ++i)
        director->mainLoop(armtest::kFrame);
    EXPECT_EQ(events.back(), "0:COMPLETE:hit");
}

TEST_F(ArmatureTest, UnknownNamesAreLoggedAndChangeNothing) {
    Armature* empty = Armature::create("no_such_armature");
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->hasData());
    EXPECT_TRUE(logged("no_such_armature"));
    record(empty);
    empty->getAnimation()->play("stand");
    step(empty, 5);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(empty->getAnimation()->getMovementCount(), 0);
    EXPECT_EQ(empty->getBone("root"), nullptr);
    empty->visit(renderer, AffineTransform::IDENTITY, true);
    EXPECT_TRUE(renderer.images.empty());

    Armature* a = Armature::create("dummy");
    record(a);
    a->getAnimation()->play("attack");
    logLines.clear();
    a->getAnimation()->play("fly");
    EXPECT_TRUE(logged("fly"));
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "attack");
    a->getAnimation()->playWithIndex(99);
    EXPECT_EQ(a->getAnimation()->getMovementCount(), 6);
    a->getAnimation()->playWithIndex(3);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "hit");
}
