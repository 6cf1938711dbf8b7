// Many nodes added and removed while the scheduler, the actions and the draw walk are running:
// run under the asan preset to catch any use of a freed node.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include <functional>
#include <memory>

#include "engine/core/ActionManager.h"
#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/MoveBy.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Sequence.h"

using namespace engine;
using coretest::JournalNode;

class Stress : public coretest::CoreTest {};

TEST_F(Stress, ThousandNodesChurnDuringUpdates) {
    // A fixed seed repeats the same random choices, so a failure can be replayed.
    Random::seed(7);
    Scene* scene = runScene();
    int destroyedCount = 0;
    // The trailing () clears every flag. Each node keeps a pointer into this array, so it must
    // outlive the nodes, and its size must match the cap in spawn.
    std::unique_ptr<bool[]> destroyed(new bool[3000]());
    int made = 0;
    // It is a std::function so that the node callbacks can call it again; they hold it by
    // reference, so it has to live as long as they can run.
    std::function<void(Node*)> spawn = [&](Node* parent) {
        if (made >= 3000) return;
        auto* n = JournalNode::create("n", nullptr);
        // Each node takes the next slot, so made is also the number of slots in use.
        n->destroyed = &destroyed[made++];
        parent->addChild(n, Random::randomInt(-2, 2));
        n->scheduleUpdate();
        n->onUpdate = [&, scene](JournalNode* self) {
            int r = Random::randomInt(0, 9);
            if (r == 0) {
                self->removeFromParent(); // itself, mid-update
            } else if (r == 1 && self->getParent() && self->getParent()->getChildrenCount() > 1) {
                // a sibling, maybe one not yet updated this frame
                auto kids = self->getParent()->getChildren();
                // The index is drawn from the whole list, so the victim can also be the node being
                // updated. The list is a copy, which the removal does not disturb.
                Node* victim =
                    kids[static_cast<size_t>(Random::randomInt(0, static_cast<int>(kids.size()) - 1))];
                victim->removeFromParent();
            } else if (r == 2) {
                // Half of the new nodes hang under the updating node, so removing that one later
                // takes a whole subtree along.
                spawn(Random::randomInt(0, 1) ? static_cast<Node*>(scene) : self);
            }
        };
        // About one node in four also removes itself from inside its own running action, a
        // different path from the removals in onUpdate.
        if (Random::randomInt(0, 3) == 0) {
            n->runAction(Sequence::create(
                {MoveBy::create(0.05f, Vec2(1, 0)), CallFunc::create([n] { n->removeFromParent(); })}));
        }
    };
    for (int i = 0; i < 1000; ++i)
        spawn(scene);
    frames(1);
    for (int f = 0; f < 120 && scene->getChildrenCount() > 0; ++f) {
        frames(1);
        if (f % 10 == 0) {
            // Frames 0, 10 and so on to 110 refill the scene, at most 12 times 50 nodes.
            for (int i = 0; i < 50; ++i)
                spawn(scene);
        }
    }
    scene->removeAllChildren();
    // One more frame runs before counting, so a release put off until then is counted too.
    frames(1);
    for (int i = 0; i < made; ++i)
        destroyedCount += destroyed[i] ? 1 : 0;
    EXPECT_EQ(destroyedCount, made) << "every node freed, none leaked";
    EXPECT_GT(made, 1000);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
    // One scheduled update is still expected with the scene empty, so it belongs to none of the
    // spawned nodes.
    EXPECT_EQ(director->getScheduler()->getUpdateCount(), 1u);
}
