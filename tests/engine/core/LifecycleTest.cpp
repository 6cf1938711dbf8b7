// Object lifetimes through the autorelease pool and the scene lifecycle calls.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/Component.h"
#include "engine/core/Layer.h"

using namespace engine;
using coretest::JournalNode;
using Journal = std::vector<std::string>;

// Journaling tests share this fixture: nodes built with &j write their lifecycle calls to j, and a
// test clears it between steps to compare one step at a time. Nodes built with nullptr stay out of
// the journal and report just their destruction, through a bool.
class Lifecycle : public coretest::CoreTest {
protected:
    Journal j; // outlives TearDown, where the remaining nodes exit
};

TEST_F(Lifecycle, OrphanIsFreedAfterTheFrameWhileAParentKeepsItsChild) {
    bool orphanGone = false, childGone = false, retainedGone = false;
    auto* orphan = JournalNode::create("orphan", nullptr);
    orphan->destroyed = &orphanGone;
    auto* retained = JournalNode::create("kept", nullptr);
    retained->destroyed = &retainedGone;
    // This second reference outlives the pool's. Draining the pool takes the count from 2 to 1, so
    // the node stays until the release() at the end, while the orphan goes from 1 to 0.
    retained->retain();
    Scene* scene = runScene();
    auto* child = JournalNode::create("child", nullptr);
    child->destroyed = &childGone;
    scene->addChild(child);

    // Dropping the local use of a node frees nothing by itself. The pool's reference goes when a
    // frame ends, so the orphan is still alive here.
    EXPECT_FALSE(orphanGone);
    frames(1);
    EXPECT_TRUE(orphanGone);
    EXPECT_FALSE(childGone);
    EXPECT_FALSE(retainedGone);
    // Creation and addChild each account for one reference. After the frame the pool's is gone and
    // the scene's is the one left.
    EXPECT_EQ(child->getReferenceCount(), 1u);

    child->removeFromParent();
    EXPECT_TRUE(childGone) << "the parent held the only reference";
    retained->release();
    EXPECT_TRUE(retainedGone);
}

TEST_F(Lifecycle, DestroyedParentReleasesChildrenAndUserObject) {
    bool childGone = false, userGone = false;
    auto* parent = Node::create();
    parent->retain();
    auto* child = JournalNode::create("c", nullptr);
    child->destroyed = &childGone;
    auto* user = JournalNode::create("u", nullptr);
    user->destroyed = &userGone;
    parent->addChild(child);
    parent->setUserObject(user);
    // The frame drains the pool, which leaves the parent as the sole holder of both objects.
    // Without it, release() below would destroy the parent while the pool still kept the child and
    // the user object alive.
    frames(1);
    EXPECT_FALSE(childGone);
    EXPECT_FALSE(userGone);
    parent->release();
    EXPECT_TRUE(childGone);
    EXPECT_TRUE(userGone);
}

TEST_F(Lifecycle, RunAndReplaceSceneCallOrder) {
    auto* a = Scene::create();
    a->setName("A");
    a->addChild(JournalNode::create("a1", &j));
    auto* b = Scene::create();
    b->addChild(JournalNode::create("b1", &j));
    bool aGone = false;
    auto* marker = JournalNode::create("aMarker", nullptr);
    marker->destroyed = &aGone;
    a->addChild(marker);

    // Running the first scene takes effect at once: the journal is checked with no frame in
    // between, unlike replaceScene below.
    director->runWithScene(a);
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(j, (Journal{"a1:enter", "a1:enterDone"}));
    j.clear();

    director->replaceScene(b);
    EXPECT_EQ(director->getRunningScene(), a) << "replacing waits for the next frame";
    EXPECT_TRUE(j.empty());
    frames(1);
    EXPECT_EQ(director->getRunningScene(), b);
    // The old scene goes through exit and cleanup completely before the new one enters, so the two
    // are not live at the same time.
    EXPECT_EQ(j, (Journal{"a1:exitStart", "a1:exit", "a1:cleanup", "b1:enter", "b1:enterDone"}));
    EXPECT_TRUE(aGone) << "the old scene is released";
}

TEST_F(Lifecycle, ChildAddedToRunningParentEntersAndRemovalExits) {
    Scene* scene = runScene();
    auto* parent = JournalNode::create("p", &j);
    // The child joins while its parent is not yet running, so it journals nothing here. Both enter
    // together when the parent is added to the running scene.
    parent->addChild(JournalNode::create("c", &j));
    scene->addChild(parent);
    // The journal notes after the base call on the way in and before it on the way out.
    EXPECT_EQ(j, (Journal{"c:enter", "p:enter", "c:enterDone", "p:enterDone"}));
    EXPECT_TRUE(parent->isRunning());
    j.clear();

    // The test's own reference carries the parent across the removal, whatever the pool does. It
    // can be given up once the scene holds the node again.
    parent->retain();
    parent->removeFromParentAndCleanup(false);
    // Passing false stops at exit: no cleanup entries appear, and the subtree can be added again
    // as it is.
    EXPECT_EQ(j, (Journal{"p:exitStart", "c:exitStart", "p:exit", "c:exit"}));
    EXPECT_FALSE(parent->isRunning());
    j.clear();
    scene->addChild(parent);
    parent->release();
    parent->removeFromParent();
    // removeFromParent() does clean up, and the cleanup entries come after both nodes have exited,
    // parent before child.
    EXPECT_EQ(j, (Journal{"c:enter", "p:enter", "c:enterDone", "p:enterDone", "p:exitStart", "c:exitStart",
                          "p:exit", "c:exit", "p:cleanup", "c:cleanup"}));
}

TEST_F(Lifecycle, PushAndPopScene) {
    auto* a = Scene::create();
    a->addChild(JournalNode::create("a", &j));
    auto* b = Scene::create();
    b->addChild(JournalNode::create("b", &j));
    director->runWithScene(a);
    director->pushScene(b);
    frames(1);
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    director->popScene();
    frames(1);
    EXPECT_EQ(director->getRunningScene(), a);
    // The pushed-over scene exits without cleanup because it stays on the stack and enters again
    // later. The popped scene is done with, so it gets its cleanup before the one below re-enters.
    EXPECT_EQ(j, (Journal{"a:enter", "a:enterDone", "a:exitStart", "a:exit", "b:enter", "b:enterDone",
                          "b:exitStart", "b:exit", "b:cleanup", "a:enter", "a:enterDone"}));
    director->popScene();
    frames(1);
    EXPECT_TRUE(director->isEnding()) << "popping the last scene ends the engine";
}

TEST_F(Lifecycle, LaterReplaceSupersedesEarlierOneInTheSameFrame) {
    runScene();
    bool firstGone = false;
    auto* first = Scene::create();
    auto* marker = JournalNode::create("m", nullptr);
    marker->destroyed = &firstGone;
    first->addChild(marker);
    auto* second = Scene::create();
    // This scene is queued and then displaced before a frame runs, so it never becomes the running
    // scene. Its marker must still be freed, or a superseded scene would leak.
    director->replaceScene(first);
    director->replaceScene(second);
    frames(1);
    EXPECT_EQ(director->getRunningScene(), second);
    EXPECT_TRUE(firstGone);
}

// The journal is the proof for the whole sequence: a refused twin must add no second "add", and
// leaving the scene must give "exit" but not "remove", which waits for removeComponent().
TEST_F(Lifecycle, ComponentsFollowTheirNode) {
    struct Probe : Component {
        explicit Probe(Journal* j) : Component("probe"), j(j) {}
        void onAdd(Node* owner) override {
            Component::onAdd(owner);
            j->push_back("add");
        }
        void onRemove() override { j->push_back("remove"); }
        void onEnter() override { j->push_back("enter"); }
        void onExit() override { j->push_back("exit"); }
        Journal* j;
    };
    Scene* scene = runScene();
    auto* node = Node::create();
    auto* probe = new Probe(&j);
    probe->autorelease();
    EXPECT_TRUE(node->addComponent(probe));
    EXPECT_EQ(probe->getOwner(), node);
    auto* twin = new Probe(&j);
    twin->autorelease();
    EXPECT_FALSE(node->addComponent(twin)) << "one component per name";
    EXPECT_EQ(node->getComponent("probe"), probe);
    scene->addChild(node);
    // Keeps the node valid for the component calls after it has left the scene.
    node->retain();
    node->removeFromParent();
    EXPECT_TRUE(node->removeComponent("probe"));
    // The first call took the component out, so the same name now finds nothing and the result is
    // false.
    EXPECT_FALSE(node->removeComponent("probe"));
    EXPECT_EQ(j, (Journal{"add", "enter", "exit", "remove"}));
    node->release();
}

TEST_F(Lifecycle, ResetDropsScenesAndLetsATestBuildAnother) {
    bool gone = false;
    Scene* scene = runScene();
    auto* n = JournalNode::create("n", nullptr);
    n->destroyed = &gone;
    // A pending update must not keep the node alive or leave a callback behind when reset() tears
    // the scene down.
    n->scheduleUpdate();
    scene->addChild(n);
    // Two frames empty the pool and move the frame count off zero, so the checks after reset()
    // cannot pass by accident.
    frames(2);
    director->reset();
    EXPECT_TRUE(gone);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getTotalFrames(), 0u);
    Scene* again = runScene();
    EXPECT_EQ(director->getRunningScene(), again);
}

TEST_F(Lifecycle, SceneSystemsStepEachFrameButNotWhilePaused) {
    struct Counter : SceneSystem {
        // A new Counter does the same on its own first step, so the list of systems grows while it
        // is being walked.
        void step(Scene& s, float dt) override {
            ++steps;
            total += dt;
            if (steps == 1) s.addSystem(std::make_unique<Counter>()); // waits for the next frame
        }
        int steps = 0;
        float total = 0;
    };
    Scene* scene = runScene();
    // The scene takes ownership through the unique_ptr. The returned pointer is borrowed and is
    // good for as long as the scene keeps the system.
    auto* c = static_cast<Counter*>(scene->addSystem(std::make_unique<Counter>()));
    EXPECT_EQ(scene->getSystem<Counter>(), c);
    frames(3);
    EXPECT_EQ(c->steps, 3);
    EXPECT_NEAR(c->total, 3 * coretest::kFrame, 1e-6);
    // Steps stay at 3 although three more frames run, since a paused director does not step scene
    // systems.
    director->pause();
    frames(3);
    EXPECT_EQ(c->steps, 3);
}
