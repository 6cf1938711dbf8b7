// Touch dispatch: order, swallowing, ownership of a touch, and listeners changing mid-dispatch.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Layer.h"
#include "engine/core/Touch.h"

using namespace engine;
using Journal = std::vector<std::string>;

// Runs a scene before the test body and gathers what the listeners hear in j, so a test compares
// one journal with the expected order of calls.
class Touches : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        scene = runScene();
        dispatcher = director->getEventDispatcher();
    }
    // A listener that journals every phase as "name:phase" and claims when `claim` says so.
    EventListenerTouchOneByOne* listener(const std::string& name, bool claim, bool swallow = false) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // name and claim are captured by value, because the callbacks run after listener() has
        // returned.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            j.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { j.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { j.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { j.push_back(name + ":cancelled"); };
        return l;
    }
    Node* nodeWith(const std::string& name, bool claim, bool swallow = false, int z = 0,
                   Node* parent = nullptr) {
        auto* n = Node::create();
        n->setName(name);
        (parent ? parent : scene)->addChild(n, z);
        // Binds the listener to the node, so its turn follows from the node's place in the tree
        // and it goes when the node is destroyed.
        dispatcher->addEventListenerWithSceneGraphPriority(listener(name, claim, swallow), n);
        return n;
    }

    // Hides CoreTest's member of the same name, which runningNode() uses; nodes for these tests
    // are added through nodeWith or to this scene.
    Scene* scene = nullptr;
    EventDispatcher* dispatcher = nullptr;
    Journal j;
};

// Front to back is the drawing order reversed: z 3, then midChild, which lies over its parent mid,
// then mid, then z -1. No listener claims the touch, so each accepted one hears the began and
// there is no ended.
TEST_F(Touches, OrderIsNegativeFixedThenFrontToBackThenPositiveFixed) {
    dispatcher->addEventListenerWithFixedPriority(listener("fixed+5", false), 5);
    dispatcher->addEventListenerWithFixedPriority(listener("fixed-1", false), -1);
    dispatcher->addEventListenerWithFixedPriority(listener("fixed-9", false), -9);
    nodeWith("back", false, false, -1);
    Node* mid = nodeWith("mid", false, false, 0);
    nodeWith("midChild", false, false, 0, mid);
    nodeWith("front", false, false, 3);
    dispatcher->addEventListenerWithFixedPriority(listener("zero", false), 0); // refused
    dispatcher->dispatchTap(Vec2(10, 10));
    EXPECT_EQ(j, (Journal{"fixed-9:began", "fixed-1:began", "front:began", "midChild:began", "mid:began",
                          "back:began", "fixed+5:began"}));
}

// At equal z the node added last is in front, so top is asked first. It declines and hears no
// more; sharer claims without swallowing, so bottom is asked too and both follow the touch to its
// end.
TEST_F(Touches, OwnersGetTheRestAndASwallowingOwnerEndsTheBegan) {
    nodeWith("bottom", true);
    nodeWith("sharer", true, false);
    nodeWith("top", false);
    dispatcher->dispatchTouchBegan(1, Vec2(1, 1));
    dispatcher->dispatchTouchMoved(1, Vec2(2, 2));
    dispatcher->dispatchTouchEnded(1, Vec2(3, 3));
    EXPECT_EQ(j, (Journal{"top:began", "sharer:began", "bottom:began", "sharer:moved", "bottom:moved",
                          "sharer:ended", "bottom:ended"}));
    j.clear();
    // Now the frontmost node. It claims and swallows, so the nodes behind it do not even get the
    // began.
    nodeWith("swallower", true, true);
    dispatcher->dispatchTap(Vec2(1, 1));
    EXPECT_EQ(j, (Journal{"swallower:began", "swallower:ended"}));
}

TEST_F(Touches, HiddenPausedOrDetachedNodesHearNothing) {
    Node* hiddenParent = Node::create();
    scene->addChild(hiddenParent);
    nodeWith("underHidden", true, false, 0, hiddenParent);
    hiddenParent->setVisible(false);
    Node* paused = nodeWith("paused", true);
    paused->pause();
    auto* detached = Node::create();
    // Kept alive by the test, since it is deliberately given no parent.
    detached->retain();
    dispatcher->addEventListenerWithSceneGraphPriority(listener("detached", true), detached);
    Node* listenerPaused = nodeWith("listenerPaused", true);
    dispatcher->pauseEventListenersForTarget(listenerPaused);
    auto* disabled = listener("disabled", true);
    disabled->setEnabled(false);
    dispatcher->addEventListenerWithFixedPriority(disabled, -2);
    dispatcher->addEventListenerWithFixedPriority(listener("off", true), -1);
    dispatcher->dispatchTap(Vec2());
    // "off" claims but does not swallow, so its silence about the others is due to their state and
    // not to a swallowed touch.
    EXPECT_EQ(j, (Journal{"off:began", "off:ended"}));
    j.clear();
    paused->resume();
    hiddenParent->setVisible(true);
    dispatcher->dispatchTap(Vec2());
    // paused was added after hiddenParent and so lies in front of it. listenerPaused and disabled
    // were not switched back on and stay silent.
    EXPECT_EQ(j, (Journal{"off:began", "paused:began", "underHidden:began", "off:ended", "paused:ended",
                          "underHidden:ended"}));
    detached->release();
}

TEST_F(Touches, TouchesAreDeliveredWhileTheEngineIsPaused) {
    nodeWith("n", true);
    director->pause();
    dispatcher->dispatchTap(Vec2());
    EXPECT_EQ(j, (Journal{"n:began", "n:ended"}));
}

// remover has priority -2 and runs first, so both other listeners vanish after the dispatch has
// begun but before their turn. Neither may be called, and the loop must not touch what was freed.
TEST_F(Touches, ListenerRemovedOrNodeFreedInsideACallback) {
    Node* victimNode = nodeWith("victim", true);
    victimNode->retain();
    frames(1); // only the scene and this test hold it now
    auto* first = listener("first", true);
    auto* remover = EventListenerTouchOneByOne::create();
    remover->onTouchBegan = [&](Touch*, Event*) {
        j.push_back("remover:began");
        victimNode->removeFromParent();
        victimNode->release(); // freed now: its listener goes with it
        dispatcher->removeEventListener(first);
        return false;
    };
    dispatcher->addEventListenerWithFixedPriority(remover, -2);
    dispatcher->addEventListenerWithFixedPriority(first, -1);
    dispatcher->dispatchTap(Vec2());
    EXPECT_EQ(j, (Journal{"remover:began"}));
    // Just remover is left: one listener was removed by hand, the other went with its node.
    EXPECT_EQ(dispatcher->getListenerCount(), 1u);
}

TEST_F(Touches, OwnerRemovedMidTouchGetsNothingMoreAndNodeDestructionUnregisters) {
    auto* owner = listener("owner", true);
    dispatcher->addEventListenerWithFixedPriority(owner, 1);
    dispatcher->dispatchTouchBegan(4, Vec2());
    // Removed between began and ended, while it owns touch 4. The ended must then reach nobody,
    // yet still close the touch.
    dispatcher->removeEventListener(owner);
    dispatcher->dispatchTouchEnded(4, Vec2());
    EXPECT_EQ(j, (Journal{"owner:began"}));
    EXPECT_FALSE(dispatcher->isTouchActive(4));

    {
        auto* n = Node::create();
        n->retain();
        dispatcher->addEventListenerWithSceneGraphPriority(listener("gone", true), n);
        EXPECT_TRUE(dispatcher->hasEventListenersForTarget(n));
        // Drains the pool's reference, so the release below is the last one and runs the
        // destructor that must unregister the listener.
        frames(1);
        n->release();
    }
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
}

TEST_F(Touches, TouchGeometryAndSceneChangeCancels) {
    Vec2 start, prev, loc, delta;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        prev = t->getPreviousLocation();
        loc = t->getLocation();
        delta = t->getDelta();
    };
    l->onTouchCancelled = [&](Touch*, Event*) { j.push_back("cancelled"); };
    dispatcher->addEventListenerWithFixedPriority(l, -1);
    dispatcher->dispatchTouchBegan(0, Vec2(10, 10));
    dispatcher->dispatchTouchMoved(0, Vec2(15, 12));
    // The second move makes the first one the previous location: the delta is (20 - 15, 20 - 12) =
    // (5, 8), while the start stays at (10, 10).
    dispatcher->dispatchTouchMoved(0, Vec2(20, 20));
    EXPECT_EQ(start, Vec2(10, 10));
    EXPECT_EQ(prev, Vec2(15, 12));
    EXPECT_EQ(loc, Vec2(20, 20));
    EXPECT_EQ(delta, Vec2(5, 8));
    // The touch is still down. Its listener has a fixed priority and belongs to no scene, but a
    // scene change must cancel the touch all the same.
    director->replaceScene(Scene::create());
    frames(1);
    EXPECT_EQ(j, (Journal{"cancelled"}));
    EXPECT_FALSE(dispatcher->isTouchActive(0));
}

TEST_F(Touches, LayerTouchHandlers) {
    struct TapLayer : Layer {
        bool onTouchBegan(Touch* t, Event*) override {
            hits.push_back(t->getLocation());
            return true;
        }
        void onTouchEnded(Touch*, Event*) override { ++ended; }
        std::vector<Vec2> hits;
        int ended = 0;
    };
    // init() and autorelease() are called by hand because this local class has no create() of its
    // own.
    auto* layer = new TapLayer();
    layer->init();
    layer->autorelease();
    scene->addChild(layer);
    layer->setTouchEnabled(true);
    // z -1 puts it behind the layer, so it hears a tap only when the layer lets one through.
    nodeWith("below", true, false, -1);
    dispatcher->dispatchTap(Vec2(3, 4));
    ASSERT_EQ(layer->hits.size(), 1u);
    EXPECT_EQ(layer->hits[0], Vec2(3, 4));
    EXPECT_EQ(layer->ended, 1);
    EXPECT_TRUE(j.empty()) << "the layer swallows by default";
    layer->setTouchEnabled(false);
    dispatcher->dispatchTap(Vec2(3, 4));
    EXPECT_EQ(j, (Journal{"below:began", "below:ended"}));
}

// A scene under a pushed one keeps its nodes and listeners but must be passed over; after the pop
// they hear again without being registered anew.
TEST_F(Touches, OnlyTheRunningSceneHears) {
    nodeWith("below", true);
    auto* top = Scene::create();
    director->pushScene(top);
    frames(1);
    dispatcher->dispatchTap(Vec2());
    EXPECT_TRUE(j.empty());
    director->popScene();
    frames(1);
    dispatcher->dispatchTap(Vec2());
    EXPECT_EQ(j, (Journal{"below:began", "below:ended"}));
}
