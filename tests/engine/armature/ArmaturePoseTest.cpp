// Where the bones are and what is drawn: poses at and between keyframes, blending into an
// animation, slot keys, the draw calls, atlas replacement and slot texture replacement.
#include <cmath>

#include "ArmatureTestSupport.h"
#include "engine/armature/Slot.h"

using namespace engine;
using armtest::ArmatureTest;

namespace {

void expectNear(const Vec2& got, const Vec2& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

} // namespace

TEST_F(ArmatureTest, BoneWorldTransformsAtAndBetweenKeyframes) {
    // The dummy stands at (100, 50): root at its origin, body 40 up, arm 20 right and 10 up of the
    // body. "attack" turns the arm 0 -> 90 degrees clockwise over frames 0..6 and holds;
    // "stand" lifts the body 0 -> 4 -> 0 over frames 0..10..20.
    struct Case {
        const char* animation;
        int frames;
        float scaleX;
        const char* bone;
        Vec2 local; // a point in the bone's space
        Vec2 world;
    };
    const float h = 10.f * std::sqrt(0.5f);
    const Case cases[] = {
        {"attack", 0, 1.f, "arm", {10, 0}, {130, 100}},
        {"attack", 3, 1.f, "arm", {10, 0}, {120 + h, 100 - h}}, // halfway: 45 degrees
        {"attack", 6, 1.f, "arm", {10, 0}, {120, 90}},          // on the key: 90 degrees
        {"attack", 9, 1.f, "arm", {10, 0}, {120, 90}},          // held between equal keys
        {"attack", 3, 1.f, "arm", {0, 0}, {120, 100}},          // the joint itself does not move
        {"attack", 0, -1.f, "arm", {10, 0}, {70, 100}},         // flipped armature mirrors x
        {"attack", 3, -1.f, "arm", {10, 0}, {80 - h, 100 - h}},
        {"stand", 5, 1.f, "body", {0, 0}, {100, 92}},
        {"stand", 10, 1.f, "body", {0, 0}, {100, 94}},
        {"stand", 15, 1.f, "body", {0, 0}, {100, 92}},
        {"stand", 25, 1.f, "arm", {0, 0}, {120, 102}}, // second pass, children follow the body
    };
    for (const Case& c : cases) {
        Armature* a = Armature::create("dummy");
        a->setPosition(100, 50);
        a->setScaleX(c.scaleX);
        a->getAnimation()->play(c.animation);
        step(a, c.frames);
        Bone* bone = a->getBone(c.bone);
        ASSERT_NE(bone, nullptr);
        expectNear(bone->getWorldTransform().applyToPoint(c.local), c.world,
                   std::string(c.animation) + " frame " + std::to_string(c.frames) + " " + c.bone);
    }
}

TEST_F(ArmatureTest, PlayBlendsFromTheCurrentPoseOverTheFadeIn) {
    Armature* a = Armature::create("dummy");
    a->getAnimation()->play("stand");
    step(a, 10); // body lifted by 4
    Bone* body = a->getBone("body");
    EXPECT_NEAR(body->getLocalTransform().y, 44.f, 1e-4);
    a->getAnimation()->play("crouch"); // fadeIn 4 frames towards -8
    const float want[] = {44.f, 41.f, 38.f, 35.f, 32.f, 32.f};
    for (float w : want) {
        EXPECT_NEAR(body->getLocalTransform().y, w, 1e-3) << "tick " << tick;
        step(a, 1);
    }
    a->getAnimation()->play("stand");
    a->getAnimation()->play("crouch", 0); // durationTo 0: no blend
    EXPECT_NEAR(body->getLocalTransform().y, 32.f, 1e-4);
}

TEST_F(ArmatureTest, DrawsVisibleSlotsInZOrderWithTheirSubTextures) {
    Armature* a = Armature::create("dummy");
    a->setPosition(100, 50);
    a->setOpacity(128);
    a->visit(renderer, AffineTransform::IDENTITY, true);
    ASSERT_EQ(renderer.images.size(), 3u);
    const auto& shadow = renderer.images[0];
    const auto& body = renderer.images[1];
    const auto& arm = renderer.images[2];
    EXPECT_EQ(shadow.srcRect, Rect(0, 32, 32, 8)) << "z -1 first";
    EXPECT_EQ(body.path, "armature/texture.png");
    EXPECT_EQ(body.srcRect, Rect(0, 0, 32, 32));
    EXPECT_EQ(body.size, Size(32, 32));
    // Pivot (0.5, 0) of the body picture sits on the body bone at (100, 90).
    expectNear(body.nodeToWorld.applyToPoint({0, 0}), {84, 90}, "body corner");
    expectNear(arm.nodeToWorld.applyToPoint({0, 4}), {120, 100}, "arm pivot on the arm bone");
    EXPECT_EQ(arm.tint.a, 128) << "the armature's opacity";
    EXPECT_EQ(a->getDrawnBox(), Rect(-16, -4, 52, 76)) << "shadow, body and arm together";
}

TEST_F(ArmatureTest, SlotKeysChangeOpacityDisplayAndVisibility) {
    Armature* a = Armature::create("dummy");
    Slot* arm = a->getSlot("arm");
    ASSERT_NE(arm, nullptr);
    a->getAnimation()->play("blink");
    struct Expect {
        int frame;
        int opacity;
        int display;
        bool drawn;
    };
    const Expect rows[] = {
        {0, 255, 0, true}, {2, 204, 0, true}, {5, 128, 1, true}, {7, 43, 1, true}, {8, 0, 1, false}};
    int at = 0;
    for (const Expect& r : rows) {
        step(a, r.frame - at);
        at = r.frame;
        renderer.clearRecords();
        a->visit(renderer, AffineTransform::IDENTITY, true);
        EXPECT_EQ(arm->getOpacity(), r.opacity) << "frame " << r.frame;
        EXPECT_EQ(arm->getDisplayIndex(), r.display) << "frame " << r.frame;
        bool drawn = renderer.images.size() == 3u;
        EXPECT_EQ(drawn, r.drawn) << "frame " << r.frame;
        if (drawn && r.display == 1) {
            EXPECT_EQ(renderer.images[2].srcRect, Rect(32, 16, 16, 8));
        }
    }
}

TEST_F(ArmatureTest, ReplacingAnAtlasChangesArmaturesBuiltAfterwards) {
    Armature* before = Armature::create("dummy");
    ASSERT_TRUE(mgr->addTextureAtlas("armature/texture2.xml", "dummy")); // the new clothes
    Armature* after = Armature::create("dummy");

    before->visit(renderer, AffineTransform::IDENTITY, true);
    ASSERT_EQ(renderer.images.size(), 3u);
    EXPECT_EQ(renderer.images[1].path, "armature/texture.png") << "built before: keeps its look";
    renderer.clearRecords();
    after->visit(renderer, AffineTransform::IDENTITY, true);
    ASSERT_EQ(renderer.images.size(), 3u);
    EXPECT_EQ(renderer.images[1].path, "armature/texture2.png");
    EXPECT_EQ(renderer.images[1].srcRect, Rect(32, 32, 24, 30));

    // The spark's picture was only in the old atlas: logged, drawn as nothing.
    logLines.clear();
    Armature* spark = Armature::create("spark");
    EXPECT_TRUE(logged("spark"));
    renderer.clearRecords();
    spark->visit(renderer, AffineTransform::IDENTITY, true);
    EXPECT_TRUE(renderer.images.empty());

    // Unregistered: armatures built now have nothing to draw; those built before still draw.
    EXPECT_TRUE(mgr->removeTextureAtlas("dummy"));
    EXPECT_FALSE(mgr->hasTextureAtlas("dummy"));
    EXPECT_FALSE(mgr->removeTextureAtlas("dummy"));
    Armature* bare = Armature::create("dummy");
    renderer.clearRecords();
    bare->visit(renderer, AffineTransform::IDENTITY, true);
    EXPECT_TRUE(renderer.images.empty());
    renderer.clearRecords();
    after->visit(renderer, AffineTransform::IDENTITY, true);
    EXPECT_EQ(renderer.images.size(), 3u);
}

TEST_F(ArmatureTest, SlotTextureReplacement) {
    Armature* a = Armature::create("dummy");
    a->setPosition(100, 50);
    EXPECT_TRUE(a->replaceSlotTexture("body", "armature/badge.png"));
    a->visit(renderer, AffineTransform::IDENTITY, true);
    ASSERT_EQ(renderer.images.size(), 3u);
    EXPECT_EQ(renderer.images[1].path, "armature/badge.png");
    EXPECT_EQ(renderer.images[1].size, Size(10, 6));
    expectNear(renderer.images[1].nodeToWorld.applyToPoint({5, 3}), {100, 90}, "centred on the body bone");

    EXPECT_FALSE(a->replaceSlotTexture("tail", "armature/badge.png"));
    EXPECT_TRUE(logged("tail"));
    EXPECT_FALSE(a->replaceSlotTexture("body", "armature/missing.png"));
    EXPECT_EQ(a->getSlot("body")->getTexture(), "armature/badge.png")
        << "a failed replacement changes nothing";
    EXPECT_TRUE(a->replaceSlotTexture("body", "")); // back to the sub-texture

    EXPECT_TRUE(a->replaceSlotSubTexture("arm", "arm_alt"));
    EXPECT_FALSE(a->replaceSlotSubTexture("arm", "no_such_picture"));
    a->getBone("body")->changeDisplayWithIndex(-1); // nothing on the body bone
    renderer.clearRecords();
    a->visit(renderer, AffineTransform::IDENTITY, true);
    ASSERT_EQ(renderer.images.size(), 2u);
    EXPECT_EQ(renderer.images[1].srcRect, Rect(32, 16, 16, 8));
    EXPECT_EQ(renderer.images[0].path, "armature/texture.png");
}
