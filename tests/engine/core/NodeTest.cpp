// The scene graph: child order, lookups, transforms, colour cascading and the draw walk.
#include <gtest/gtest.h>

#include "engine/core/Ref.h"

#include <cmath>

#include "CoreTestSupport.h"
#include "engine/core/Layer.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"

using namespace engine;

class NodeTree : public coretest::CoreTest {};

namespace {
std::vector<std::string> names(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (Node* n : nodes)
        out.push_back(n->getName());
    return out;
}

// The node comes back with the pool's reference alone. It needs a parent or a retain() if it is to
// last beyond the next drain.
Node* named(const std::string& name) {
    auto* n = Node::create();
    n->setName(name);
    return n;
}

// A node that draws a solid rect tagged with its name's length, so the draw order can be read back.
class Marker : public Node {
public:
    static Marker* create(const std::string& name) {
        auto* m = new Marker();
        m->init();
        m->setName(name);
        m->setContentSize(Size(1, 1));
        m->autorelease();
        return m;
    }
    // The name is recorded before the callback runs, so a node that removes itself in onDraw still
    // shows up in that frame's list.
    void draw(Renderer& r, const AffineTransform& t) override {
        TextRun run;
        run.text = getName();
        r.drawText(run, t);
        if (onDraw) onDraw();
    }
    // Runs in the middle of the draw walk, which lets a test change the tree while it is being
    // walked. Empty means no callback.
    std::function<void()> onDraw;
};
} // namespace

TEST_F(NodeTree, ChildrenSortByZThenInsertionAndReorderMovesBehindEqualZ) {
    auto* p = Node::create();
    p->addChild(named("a"), 1);
    p->addChild(named("b"), -1);
    p->addChild(named("c"), 1);
    p->addChild(named("d"), 0);
    p->addChild(named("e"), -1);
    // By z this gives -1 for b and e, 0 for d, 1 for a and c. Equal values keep the order in which
    // they were added.
    EXPECT_EQ(names(p->getChildren()), (std::vector<std::string>{"b", "e", "d", "a", "c"}));
    // The z is unchanged, yet the call still matters: it counts as a fresh insertion and puts "a"
    // behind "c", its equal.
    p->reorderChild(p->getChildByName("a"), 1);
    EXPECT_EQ(names(p->getChildren()), (std::vector<std::string>{"b", "e", "d", "c", "a"}));
    p->getChildByName("d")->setLocalZOrder(5);
    EXPECT_EQ(names(p->getChildren()), (std::vector<std::string>{"b", "e", "c", "a", "d"}));
}

TEST_F(NodeTree, LookupsAndRemovalByTagAndName) {
    auto* root = Node::create();
    auto* a = Node::create();
    root->addChild(a, 0, 7);
    auto* deep = Node::create();
    a->addChild(deep, 0, "deep");
    EXPECT_EQ(root->getChildByTag(7), a);
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    // getChildByName() looks at direct children, and "deep" is a grandchild of root.
    // findChildRecursive() is the one that descends.
    EXPECT_EQ(root->getChildByName("deep"), nullptr);
    EXPECT_EQ(root->findChildRecursive("deep"), deep);
    EXPECT_EQ(deep->getParent(), a);
    root->removeChildByTag(7);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    // No frame has run, so the pool still holds the removed node and its parent pointer can be
    // read.
    EXPECT_EQ(a->getParent(), nullptr);
    root->removeChildByName("nothing"); // logged, harmless
}

TEST_F(NodeTree, RefusesSecondParentAndCycles) {
    auto* p1 = Node::create();
    auto* p2 = Node::create();
    auto* c = Node::create();
    p1->addChild(c);
    // The node already has a parent, so this add is refused and changes neither p1 nor p2.
    p2->addChild(c);
    EXPECT_EQ(c->getParent(), p1);
    EXPECT_EQ(p2->getChildrenCount(), 0u);
    // c sits under p1, so accepting p1 as its child would close a loop that a recursive walk could
    // not leave. Adding a node to itself is the shortest such loop.
    c->addChild(p1);
    EXPECT_EQ(p1->getParent(), nullptr);
    c->addChild(c);
    EXPECT_EQ(c->getChildrenCount(), 0u);
}

// One placement of a 100 by 50 node. Anchors are fractions of that size, so {0.5, 0.5} is the
// local point (50, 25), and rotation is in degrees with positive values turning clockwise.
struct TransformCase {
    const char* what;
    Vec2 position;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Vec2 local;    // a point in the child's space
    Vec2 expected; // where it lands in the parent's (world) space
};

void PrintTo(const TransformCase& c, std::ostream* os) {
    *os << c.what;
}

class NodeTransform : public coretest::CoreTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(NodeTransform, LocalToWorldAndBack) {
    const auto& tc = GetParam();
    auto* n = Node::create();
    n->setContentSize(Size(100, 50));
    n->setPosition(tc.position);
    n->setAnchorPoint(tc.anchor);
    n->setScale(tc.scaleX, tc.scaleY);
    n->setRotation(tc.rotation);
    n->setIgnoreAnchorPointForPosition(tc.ignoreAnchor);
    // The node has no parent, so its parent's space and world space are the same and the expected
    // points need no further transform.
    Vec2 w = n->convertToWorldSpace(tc.local);
    EXPECT_NEAR(w.x, tc.expected.x, 1e-3) << tc.what;
    EXPECT_NEAR(w.y, tc.expected.y, 1e-3) << tc.what;
    // Going back through the inverse must return the starting point, which also covers mirrored
    // and unevenly scaled cases.
    Vec2 back = n->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, tc.local.x, 1e-3) << tc.what;
    EXPECT_NEAR(back.y, tc.local.y, 1e-3) << tc.what;
}

// With the anchor in use, a point lands at position + rotated and scaled (local - anchor point).
// Scaled case: x is 100 + (100 - 50) * 2 = 200 and y is 100 + (50 - 25) * 3 = 175. Half turn:
// (100, 50) is (50, 25) from the anchor, which turns to (-50, -25) and lands at (0, 25). When the
// anchor is ignored, the position places the local origin, so (0, 0) lands on (10, 10).
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransform,
    ::testing::Values(
        TransformCase{"plain", {10, 20}, {0, 0}, 1, 1, 0, false, {5, 5}, {15, 25}},
        TransformCase{"anchor at centre", {100, 100}, {0.5f, 0.5f}, 1, 1, 0, false, {50, 25}, {100, 100}},
        TransformCase{
            "scaled about the anchor", {100, 100}, {0.5f, 0.5f}, 2, 3, 0, false, {100, 50}, {200, 175}},
        TransformCase{
            "mirrored by negative scale", {100, 100}, {0.5f, 0.5f}, -1, 1, 0, false, {100, 25}, {50, 100}},
        TransformCase{"rotated 90 clockwise", {0, 0}, {0, 0}, 1, 1, 90, false, {10, 0}, {0, -10}},
        TransformCase{
            "rotated about the anchor", {50, 50}, {0.5f, 0.5f}, 1, 1, 180, false, {100, 50}, {0, 25}},
        TransformCase{
            "anchor ignored for position", {10, 10}, {0.5f, 0.5f}, 1, 1, 0, true, {0, 0}, {10, 10}}),
    [](const auto& info) {
        // Test names may hold just letters, digits and underscores, so every other character is
        // replaced: "anchor at centre" becomes "anchor_at_centre". The cast matters because
        // isalnum() is undefined for negative char values. Case names must stay distinct after the
        // replacement.
        std::string s = info.param.what;
        for (char& c : s)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return s;
    });

TEST_F(NodeTree, NestedConversionsAndBoundingBox) {
    auto* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    auto* child = Node::create();
    child->setContentSize(Size(10, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 0);
    parent->addChild(child);
    // The AR variants measure from the anchor instead of the corner. The child's anchor is at (10,
    // 0) in the parent, which gives 100 + 10 * 2 = 120 across and 100 up.
    EXPECT_TRUE(child->convertToWorldSpaceAR(Vec2()).fuzzyEquals(Vec2(120, 100), 1e-4f));
    EXPECT_TRUE(child->convertToNodeSpaceAR(Vec2(120, 100)).fuzzyEquals(Vec2(), 1e-4f));
    // World (110, 90) is (5, -5) in the parent: the child's lower left corner, half its size away
    // from its anchor.
    EXPECT_TRUE(child->convertToNodeSpace(Vec2(110, 90)).fuzzyEquals(Vec2(0, 0), 1e-4f));
    // The box is in the parent's space, so the parent's scale of 2 does not show in it.
    EXPECT_EQ(child->getBoundingBox(), Rect(5, -5, 10, 10));
    child->setRotation(45);
    Rect bb = child->getBoundingBox();
    // A square turned by 45 degrees needs a box as wide as its diagonal, about 14.14. It turns
    // about its centre, so the middle stays at x = 10.
    EXPECT_NEAR(bb.size.width, 10 * std::sqrt(2.f), 1e-3);
    EXPECT_NEAR(bb.getMidX(), 10, 1e-3);
}

TEST_F(NodeTree, LayerAndSceneFillTheScreenAndIgnoreTheAnchor) {
    auto* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(800, 480));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(layer->convertToWorldSpace(Vec2()).fuzzyEquals(Vec2(), 1e-5f));
    auto* scene = Scene::create();
    EXPECT_EQ(scene->getContentSize(), Size(800, 480));
}

TEST_F(NodeTree, CascadeOpacityAndColour) {
    auto* root = Node::create();
    auto* mid = Node::create();
    auto* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setOpacity(128);
    EXPECT_EQ(mid->getDisplayedOpacity(), 255) << "no cascade by default";
    root->setCascadeOpacityEnabled(true);
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255) << "mid does not cascade";
    mid->setCascadeOpacityEnabled(true);
    mid->setOpacity(128);
    EXPECT_EQ(mid->getOpacity(), 128);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64. getOpacity() keeps the
    // node's own value, so nothing is lost when an ancestor changes.
    EXPECT_EQ(mid->getDisplayedOpacity(), 64);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    auto* late = Node::create();
    mid->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 64) << "a child added later takes the cascade";
    late->removeFromParentAndCleanup(true);
    root->setOpacity(255);
    // With the root opaque again, the leaf shows mid's own 128, passed down through mid's cascade.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);

    root->setCascadeColorEnabled(true);
    root->setColor(Color3B(255, 0, 128));
    mid->setColor(Color3B(128, 255, 255));
    // Each channel multiplies separately: red 128 * 255 / 255 = 128, green 255 * 0 / 255 = 0, blue
    // 255 * 128 / 255 = 128. The leaf stays white because mid cascades opacity but not colour.
    EXPECT_EQ(mid->getDisplayedColor(), Color3B(128, 0, 128));
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B::WHITE);
    // Turning the cascade off must refresh the children at once, so mid shows its own colour
    // again.
    root->setCascadeColorEnabled(false);
    EXPECT_EQ(mid->getDisplayedColor(), Color3B(128, 255, 255));
}

TEST_F(NodeTree, DrawOrderHonoursZAndSkipsInvisibleSubtrees) {
    Scene* scene = runScene();
    auto* p = Marker::create("p");
    scene->addChild(p);
    p->addChild(Marker::create("front"), 2);
    p->addChild(Marker::create("back"), -1);
    p->addChild(Marker::create("mid"), 0);
    auto* hidden = Marker::create("hidden");
    hidden->addChild(Marker::create("underHidden"));
    hidden->setVisible(false);
    p->addChild(hidden, 1);
    frames(1);
    // Children with negative z are drawn before their parent, the rest after it. The hidden node's
    // z of 1 would place it between "mid" and "front", but it and its child are both left out.
    EXPECT_EQ(renderer.textStrings(), (std::vector<std::string>{"back", "p", "mid", "front"}));
    EXPECT_EQ(renderer.frames, 1);
    EXPECT_EQ(renderer.endedFrames, 1);
}

TEST_F(NodeTree, DrawWalkSurvivesNodesRemovingThemselvesAndSiblings) {
    Scene* scene = runScene();
    auto* a = Marker::create("a");
    auto* b = Marker::create("b");
    auto* c = Marker::create("c");
    scene->addChild(a);
    scene->addChild(b);
    scene->addChild(c);
    // The walk has to cope with its list shrinking and growing under it. The new node is not drawn
    // in this frame although it was added before the walk ended, and it appears last in the next
    // one.
    a->onDraw = [&] {
        b->removeFromParent(); // a later sibling: skipped this frame
        a->removeFromParent(); // itself: kept alive until the walk is over
        scene->addChild(Marker::create("added"));
    };
    frames(1);
    EXPECT_EQ(renderer.textStrings(), (std::vector<std::string>{"a", "c"}));
    frames(1);
    EXPECT_EQ(renderer.textStrings(), (std::vector<std::string>{"c", "added"}));
}

TEST_F(NodeTree, SpriteAndLayerColorDrawWithDisplayedTint) {
    // Registers the picture's size under its path, which is where the sprite's 40 by 30 size comes
    // from.
    TextureCache::getInstance()->addPictureInfo("equip/111.png", Size(40, 30));
    Scene* scene = runScene();
    auto* s = Sprite::create("equip/111.png");
    s->setPosition(100, 100);
    s->setFlippedX(true);
    auto* box = LayerColor::create(Color4B(10, 20, 30, 200), 50, 60);
    box->setCascadeOpacityEnabled(true);
    box->addChild(s);
    // Replaces the alpha of 200 given at creation, so the box is drawn with 128. The cascade
    // passes the same 128 to the sprite, whose colour stays white because only opacity cascades.
    box->setOpacity(128);
    scene->addChild(box);
    frames(1);
    ASSERT_EQ(renderer.images.size(), 1u);
    const auto& img = renderer.images[0];
    EXPECT_EQ(img.path, "equip/111.png");
    EXPECT_EQ(img.size, Size(40, 30));
    EXPECT_TRUE(img.flipX);
    EXPECT_EQ(img.tint, Color4B(255, 255, 255, 128));
    // The sprite is anchored at its centre, so local (20, 15), half of 40 by 30, lands on its
    // position.
    EXPECT_TRUE(img.nodeToWorld.applyToPoint(Vec2(20, 15)).fuzzyEquals(Vec2(100, 100), 1e-4f));
    ASSERT_EQ(renderer.rects.size(), 1u);
    EXPECT_EQ(renderer.rects[0].localRect, Rect(0, 0, 50, 60));
    EXPECT_EQ(renderer.rects[0].color, Color4B(10, 20, 30, 128));
}

TEST_F(NodeTree, LoopOverChildrenMayRemoveThem) {
    Scene* scene = runScene();
    // The z values fall from 5 to 1, so the children are kept in the reverse of the order they
    // were added.
    for (int i = 0; i < 5; ++i)
        scene->addChild(named("c" + std::to_string(i)), 5 - i);
    frames(1); // only the scene holds them
    // Each removal drops the last reference and frees the node while the loop is still going. The
    // loop must neither skip a child nor touch a freed one.
    for (Node* c : scene->getChildren())
        c->removeFromParent();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST(NodeChildren, AddingWithoutOrderOrTagKeepsTheChildsOwn) {
    auto* parent = engine::Node::create();
    auto* tagged = engine::Node::create();
    tagged->setTag(7);
    tagged->setLocalZOrder(3);
    parent->addChild(tagged);
    EXPECT_EQ(tagged->getTag(), 7);
    EXPECT_EQ(tagged->getLocalZOrder(), 3);
    EXPECT_EQ(parent->getChildByTag(7), tagged);
    auto* second = engine::Node::create();
    second->setTag(8);
    // Giving a z replaces the child's z and leaves its tag alone. The three-argument form below
    // replaces both, so tag 9 becomes 4.
    parent->addChild(second, 5);
    EXPECT_EQ(second->getTag(), 8);
    EXPECT_EQ(second->getLocalZOrder(), 5);
    auto* third = engine::Node::create();
    third->setTag(9);
    parent->addChild(third, 1, 4);
    EXPECT_EQ(third->getTag(), 4);
    auto* plain = engine::Node::create();
    parent->addChild(plain);
    EXPECT_EQ(plain->getTag(), engine::Node::INVALID_TAG);
    EXPECT_EQ(plain->getLocalZOrder(), 0);
    // No frame runs in this test, so the pool is emptied by hand to free the nodes here instead of
    // leaving them to a later test.
    engine::AutoreleasePool::getInstance()->clear();
}
