// Contacts between box bodies: begin and separate exactly once per touching pair, the masks,
// disabled bodies, offsets and flips, the order of reports, and nodes that go away mid-report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsContactListener.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderer.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace {

constexpr float kFrame = 1.f / 60.f;

std::string nameOf(const PhysicsShape* shape) {
    Node* n = shape && shape->getBody() ? shape->getBody()->getNode() : nullptr;
    return n ? n->getName() : "?";
}

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = Director::getInstance();
        director->reset();
        director->setRenderer(&renderer);
        scene = Scene::createWithPhysics();
        director->runWithScene(scene);
        world = scene->getPhysicsWorld();
        ASSERT_NE(world, nullptr);
        listener = PhysicsContactListener::create();
        listener->onContactBegin = [this](PhysicsContact& c) {
            reports.push_back("B:" + nameOf(c.getShapeA()) + "-" + nameOf(c.getShapeB()));
            if (onBegin) onBegin(c);
            return true;
        };
        listener->onContactSeparate = [this](PhysicsContact& c) {
            reports.push_back("S:" + nameOf(c.getShapeA()) + "-" + nameOf(c.getShapeB()));
        };
        world->addContactListener(listener, 10);
    }
    void TearDown() override {
        director->reset();
        director->setRenderer(nullptr);
    }
    // A fighter-like node: 150 x 200, anchored at its centre, with a box body.
    Node* addBox(const std::string& name, Vec2 pos, Size box, int category, int contactTest,
                 Vec2 offset = Vec2::ZERO, Node* parent = nullptr) {
        Node* n = Node::create();
        n->setName(name);
        n->setContentSize(Size(150, 200));
        n->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        n->setPosition(pos);
        PhysicsBody* b = PhysicsBody::createBox(box, PHYSICSBODY_MATERIAL_DEFAULT, offset);
        b->setCategoryBitmask(category);
        b->setContactTestBitmask(contactTest);
        b->setCollisionBitmask(0);
        n->setPhysicsBody(b);
        (parent ? parent : scene)->addChild(n);
        return n;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            director->mainLoop(kFrame);
    }

    Director* director = nullptr;
    NullRenderer renderer;
    Scene* scene = nullptr;
    PhysicsWorld* world = nullptr;
    PhysicsContactListener* listener = nullptr;
    std::function<void(PhysicsContact&)> onBegin;
    Strings reports;
};

} // namespace

TEST_F(PhysicsTest, BeginAndSeparateExactlyOncePerTouchingPair) {
    Node* hero = addBox("hero", {100, 100}, {100, 100}, 1, 2);
    Node* monster = addBox("monster", {400, 100}, {100, 100}, 2, 1);
    addBox("partner", {100, 100}, {100, 100}, 1, 2); // on the hero, never reported with it
    // Shape A is the body created first: hero, then monster, then partner.
    frames(3);
    EXPECT_TRUE(reports.empty());

    monster->setPosition(180, 100); // boxes overlap by 20
    frames(5);
    EXPECT_EQ(reports, Strings({"B:hero-monster", "B:monster-partner"}));
    EXPECT_EQ(world->getContactCount(), 2u);

    monster->setPosition(200, 100); // edges meet: still touching
    frames(5);
    EXPECT_EQ(reports, Strings({"B:hero-monster", "B:monster-partner"}));

    monster->setPosition(200.5f, 100); // a gap: apart
    frames(5);
    EXPECT_EQ(reports,
              Strings({"B:hero-monster", "B:monster-partner", "S:hero-monster", "S:monster-partner"}));

    reports.clear();
    hero->setPosition(150.5f, 100);
    frames(2);
    EXPECT_EQ(reports, Strings({"B:hero-monster"}));
}

TEST_F(PhysicsTest, MasksDecideWhichPairsAreReported) {
    // Reported when each body's category shares a bit with the other's contact-test mask.
    struct Case {
        int catA, testA, catB, testB;
        bool reported;
    };
    const Case cases[] = {
        {1, 2, 2, 1, true},    // hero and monster
        {1, 2, 1, 2, false},   // hero and partner
        {2, 1, 2, 1, false},   // two monsters
        {1, 2, -1, -1, true},  // hero and a gold drop (all bits)
        {2, 1, -1, -1, true},  // monster and a drop
        {1, 0, -1, -1, false}, // a body that tests for nothing hears nothing
        {1, 2, 2, 0, false},   // one way only is not enough
        {4, 8, 8, 4, true},
    };
    int i = 0;
    for (const Case& c : cases) {
        reports.clear();
        std::string a = "a" + std::to_string(i), b = "b" + std::to_string(i);
        Node* na = addBox(a, {400, 240}, {50, 50}, c.catA, c.testA);
        Node* nb = addBox(b, {410, 240}, {50, 50}, c.catB, c.testB);
        frames(1);
        EXPECT_EQ(reports, c.reported ? Strings({"B:" + a + "-" + b}) : Strings()) << "case " << i;
        na->removeFromParent();
        nb->removeFromParent();
        frames(1);
        ++i;
    }
}

TEST_F(PhysicsTest, DisabledBodiesTouchNothing) {
    Node* hero = addBox("hero", {100, 100}, {100, 100}, 1, 2);
    addBox("monster", {150, 100}, {100, 100}, 2, 1);
    hero->getPhysicsBody()->setEnabled(false);
    frames(3);
    EXPECT_TRUE(reports.empty());
    hero->getPhysicsBody()->setEnabled(true);
    frames(3);
    EXPECT_EQ(reports, Strings({"B:hero-monster"}));
    hero->getPhysicsBody()->setEnabled(false); // the picked-up drop's habit
    frames(3);
    EXPECT_EQ(reports, Strings({"B:hero-monster", "S:hero-monster"}));
    EXPECT_EQ(world->getContactCount(), 0u);
}

TEST_F(PhysicsTest, BoxesFollowOffsetsScaleAndFlips) {
    Node* parent = Node::create();
    parent->setScale(2.f);
    scene->addChild(parent);
    struct Case {
        const char* what;
        float scaleX;
        Vec2 offset;
        Node* parent;
        Vec2 probe; // where a 10 x 10 probe stands
        bool touching;
    };
    const Case cases[] = {
        {"offset to the right", 1.f, {80, 0}, nullptr, {180, 100}, true},
        {"offset, far side empty", 1.f, {80, 0}, nullptr, {20, 100}, false},
        {"flipped: the offset turns left", -1.f, {80, 0}, nullptr, {20, 100}, true},
        {"flipped: right side now empty", -1.f, {80, 0}, nullptr, {180, 100}, false},
        {"scaled parent doubles the box", 1.f, {0, 0}, parent, {118, 100}, true}, // box 80..120
        {"scaled parent, just outside", 1.f, {0, 0}, parent, {126, 100}, false},
        {"offset down", 1.f, {0, -70}, nullptr, {100, 30}, true},
    };
    for (const Case& c : cases) {
        reports.clear();
        // In a scaled parent the node sits at (50, 50), i.e. (100, 100) in the world.
        Vec2 pos = c.parent ? Vec2(50, 50) : Vec2(100, 100);
        Node* a = addBox("a", pos, {20, 20}, 1, 2, c.offset, c.parent);
        a->setScaleX(c.scaleX);
        Node* probe = addBox("probe", c.probe, {10, 10}, 2, 1);
        frames(1);
        EXPECT_EQ(!reports.empty(), c.touching) << c.what;
        a->removeFromParent();
        probe->removeFromParent();
        frames(1);
    }
    Node* a = addBox("a", {100, 100}, {20, 20}, 1, 2, {80, -10});
    a->setScaleX(-1.f);
    EXPECT_EQ(a->getPhysicsBody()->getWorldBox(), Rect(10, 80, 20, 20));
}

TEST_F(PhysicsTest, ReportsComeInBodyCreationOrderSeparatesFirst) {
    Node* n1 = addBox("n1", {100, 100}, {40, 40}, -1, -1);
    addBox("n2", {110, 100}, {40, 40}, -1, -1);
    addBox("n3", {120, 100}, {40, 40}, -1, -1);
    frames(1);
    EXPECT_EQ(reports, Strings({"B:n1-n2", "B:n1-n3", "B:n2-n3"}));
    reports.clear();
    n1->setPosition(150.5f, 100); // leaves n2, still on n3
    Node* n4 = addBox("n4", {200, 300}, {40, 40}, -1, -1);
    n4->setPosition(150.5f, 100); // on n1 and n3, a hair away from n2
    frames(1);
    EXPECT_EQ(reports, Strings({"S:n1-n2", "B:n1-n4", "B:n3-n4"}));

    // Lower priorities hear first; a listener whose owner is not running hears nothing.
    reports.clear();
    auto* early = PhysicsContactListener::create();
    early->onContactSeparate = [this](PhysicsContact&) { reports.push_back("early"); };
    world->addContactListener(early, -5);
    auto* orphan = PhysicsContactListener::create();
    orphan->onContactSeparate = [this](PhysicsContact&) { reports.push_back("orphan"); };
    world->addContactListener(orphan, 0, Node::create());
    n4->getPhysicsBody()->setEnabled(false);
    frames(1);
    EXPECT_EQ(reports, Strings({"early", "S:n1-n4", "early", "S:n3-n4"}));
    world->removeContactListener(early);
}

TEST_F(PhysicsTest, NodeRemovedInsideACallbackEndsItsContactsSilently) {
    Node* hero = addBox("hero", {100, 100}, {100, 100}, 1, 2);
    addBox("m1", {400, 100}, {100, 100}, 2, 1);
    Node* m2 = addBox("m2", {400, 100}, {100, 100}, 2, 1);
    frames(1); // the pool lets go: the scene holds the only reference to each node
    // A second listener after the first: it must not hear about the dead hero either.
    auto* later = PhysicsContactListener::create();
    later->onContactBegin = [this](PhysicsContact& c) {
        reports.push_back("later:" + nameOf(c.getShapeA()));
        return true;
    };
    world->addContactListener(later, 20);
    onBegin = [&](PhysicsContact& c) {
        Node* first = c.getShapeA()->getBody()->getNode();
        if (first == hero) {
            hero->removeFromParent(); // the hero dies; its body's contacts end here
            hero = nullptr;
        }
        EXPECT_EQ(c.getShapeA()->getBody()->getNode(), first) << "kept alive for the call";
    };
    scene->getChildByName("m1")->setPosition(150, 100);
    m2->setPosition(150, 100);
    frames(1);
    EXPECT_EQ(reports, Strings({"B:hero-m1"})) << "the hero's other begins and later listeners are dropped";
    EXPECT_EQ(scene->getChildByName("hero"), nullptr);
    reports.clear();
    frames(3);
    EXPECT_TRUE(reports.empty())
        << "no separate for a dead body; the monsters test nothing against each other";
    EXPECT_EQ(world->getContactCount(), 0u);

    // Removed between frames while touching: no report either.
    Node* h2 = addBox("h2", {150, 100}, {100, 100}, 1, 2);
    frames(1);
    EXPECT_EQ(reports, Strings({"B:m1-h2", "later:m1", "B:m2-h2", "later:m2"}));
    reports.clear();
    h2->removeFromParent();
    frames(2);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(world->getAllBodies().size(), 2u);
}

TEST_F(PhysicsTest, BodiesJoinOnlyPhysicsScenesAndFollowTheirNode) {
    Node* n = addBox("n", {100, 100}, {10, 10}, 1, 2);
    EXPECT_EQ(n->getPhysicsBody()->getWorld(), world);
    PhysicsBody* old = n->getPhysicsBody();
    EXPECT_EQ(old->getNode(), n);
    n->setPhysicsBody(PhysicsBody::createBox({5, 5}));
    EXPECT_EQ(world->getAllBodies().size(), 1u) << "the replaced body left";
    n->setPhysicsBody(nullptr);
    EXPECT_TRUE(world->getAllBodies().empty());
    EXPECT_EQ(n->getPhysicsBody(), nullptr);

    Scene* plain = Scene::create();
    EXPECT_EQ(plain->getPhysicsWorld(), nullptr);
    Node* m = Node::create();
    m->setPhysicsBody(PhysicsBody::createBox({5, 5}));
    plain->addChild(m);
    director->replaceScene(plain);
    frames(2); // the physics scene leaves (its world goes with it), the plain one runs
    EXPECT_EQ(m->getPhysicsBody()->getWorld(), nullptr);
}

TEST_F(PhysicsTest, DebugDrawShowsTheBoxes) {
    addBox("a", {100, 100}, {20, 20}, 1, 2);
    world->setDebugDrawMask(PhysicsWorld::DEBUGDRAW_ALL);
    frames(1);
    ASSERT_FALSE(renderer.rects.empty());
    EXPECT_EQ(renderer.rects[0].localRect, Rect(90, 90, 20, 20));
    world->setDebugDrawMask(PhysicsWorld::DEBUGDRAW_NONE);
    frames(1);
    EXPECT_TRUE(renderer.rects.empty());
}
