// Drawn geometry: the radial dial at 0/25/50/100 % both ways, loading-bar crops, render targets
// and particles.
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "engine/core/Random.h"
#include "engine/core/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/RenderTexture.h"

using namespace engine;
using namespace engine::ui;

class Geometry : public uitest::UiTest {};

namespace {
// Adds up the triangles, three vertices each. Half the absolute cross product makes the winding
// irrelevant: (30,20), (30,40), (60,40) gives |0 * 20 - 30 * 20| / 2 = 300. Overlapping triangles
// would be counted twice.
float area(const std::vector<Vertex>& v) {
    float a = 0.f;
    // Written as i + 2 < size so that an empty list does not wrap around, as size() - 2 would.
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        Vec2 p = v[i].pos, q = v[i + 1].pos, r = v[i + 2].pos;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2.f;
    }
    return a;
}
} // namespace

TEST_F(Geometry, RadialDialCoversTheSweptPartOfThePicture) {
    ProgressTimer* dial = ProgressTimer::create(Sprite::create("ui/mark.png")); // 60 x 40
    ASSERT_EQ(dial->getContentSize(), Size(60, 40));
    struct Case {
        float percent;
        bool reverse;
        float area;
        float minX, maxX, minY, maxY; // extent of the covered part
    };
    // The whole picture is 60 * 40 = 2400, and y points up. The sweep starts at the top centre, so
    // 25 % covers the upper right quarter, or the upper left one when reversed. At 75 % the extent
    // is already the full picture, and only the area of 1800 tells it from 100 %.
    const Case cases[] = {
        {0, false, 0, 0, 0, 0, 0},        {25, false, 600, 30, 60, 20, 40}, {50, false, 1200, 30, 60, 0, 40},
        {100, false, 2400, 0, 60, 0, 40}, {25, true, 600, 0, 30, 20, 40},   {50, true, 1200, 0, 30, 0, 40},
        {100, true, 2400, 0, 60, 0, 40},  {75, false, 1800, 0, 60, 0, 40},
    };
    for (const Case& c : cases) {
        dial->setReverseDirection(c.reverse);
        dial->setPercentage(c.percent);
        std::vector<Vertex> tris = dial->buildTriangles();
        EXPECT_EQ(tris.size() % 3, 0u);
        EXPECT_NEAR(area(tris), c.area, 0.5f) << c.percent << (c.reverse ? " reversed" : "");
        // At 0 % there are no vertices, and the extents would keep their starting values of 1e9.
        if (tris.empty()) continue;
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const Vertex& v : tris) {
            x0 = std::min(x0, v.pos.x), x1 = std::max(x1, v.pos.x);
            y0 = std::min(y0, v.pos.y), y1 = std::max(y1, v.pos.y);
            // uv follows the picture: top-left is (0, 0).
            EXPECT_NEAR(v.uv.x, v.pos.x / 60.f, 1e-5f);
            EXPECT_NEAR(v.uv.y, 1.f - v.pos.y / 40.f, 1e-5f);
        }
        EXPECT_NEAR(x0, c.minX, 1e-3f) << c.percent;
        EXPECT_NEAR(x1, c.maxX, 1e-3f) << c.percent;
        EXPECT_NEAR(y0, c.minY, 1e-3f) << c.percent;
        EXPECT_NEAR(y1, c.maxY, 1e-3f) << c.percent;
    }
    dial->setPercentage(-5.f);
    EXPECT_EQ(dial->getPercentage(), 0.f);
    // Comparisons with NaN are false, so a plain range check would let it through.
    dial->setPercentage(NAN);
    EXPECT_EQ(dial->getPercentage(), 0.f);

    dial->setPercentage(30.f);
    scene->addChild(dial);
    frames(1);
    ASSERT_EQ(renderer.triangleBatches.size(), 1u);
    EXPECT_EQ(renderer.triangleBatches[0], "ui/mark.png");
}

TEST_F(Geometry, LoadingBarCropsFromItsDirection) {
    LoadingBar* bar = LoadingBar::create("ui/bar_fill.png", 25.f); // 200 x 20
    EXPECT_EQ(bar->getShownLocalRect(), Rect(0, 0, 50, 20));
    EXPECT_EQ(bar->getShownPictureRect(), Rect(0, 0, 50, 20));
    bar->setDirection(LoadingBar::Direction::RIGHT);
    // 25 % of 200 is 50, so the right-hand crop starts at 200 - 50 = 150. Both rectangles move
    // together: the picture is cut off, not squeezed.
    EXPECT_EQ(bar->getShownLocalRect(), Rect(150, 0, 50, 20));
    EXPECT_EQ(bar->getShownPictureRect(), Rect(150, 0, 50, 20));
    bar->setPercent(140.f);
    EXPECT_EQ(bar->getPercent(), 100.f);
    scene->addChild(bar);
    // An empty bar must submit no image at all, not one of zero width.
    bar->setPercent(0.f);
    frames(1);
    EXPECT_TRUE(renderer.images.empty());
    bar->setPercent(60.f);
    frames(1);
    ASSERT_EQ(renderer.images.size(), 1u);
    // 60 % of 200 is 120.
    EXPECT_EQ(renderer.images[0].size, Size(120, 20));
}

TEST_F(Geometry, RenderTextureDrawsItsChildrenIntoItsTargetThenShowsIt) {
    RenderTexture* rt = RenderTexture::create(256, 128);
    rt->setPosition(100, 100);
    rt->addChild(ImageView::create("ui/dot.png"));
    scene->addChild(rt);
    frames(1);
    ASSERT_EQ(renderer.targets.size(), 1u);
    EXPECT_EQ(renderer.targets[0], rt->getTargetId());
    // Order matters: the child is drawn into the target first, and then the target's picture is
    // drawn into the scene.
    ASSERT_EQ(renderer.images.size(), 2u);
    EXPECT_EQ(renderer.images[0].path, "ui/dot.png");
    // The render texture's own position of 100 must not show up in the child's transform.
    EXPECT_EQ(renderer.images[0].nodeToWorld.tx, -4.f); // in the target's own space
    EXPECT_EQ(renderer.images[1].path, rt->getPicturePath());
    EXPECT_EQ(renderer.images[1].size, Size(256, 128));
    Sprite* copy = rt->getSprite();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->hasTexture());
    EXPECT_EQ(copy->getContentSize(), Size(256, 128));
}

TEST_F(Geometry, ParticlesAreBoundedRepeatableAndRunOut) {
    auto runOnce = [this](uint32_t seed) {
        // Seeded before the system is created, so that random draws from creation onwards repeat.
        Random::seed(seed);
        ParticleSystem* ps = ParticleSystem::create("effect/Coin_test.plist");
        scene->addChild(ps);
        std::vector<float> xs;
        size_t most = 0;
        for (int i = 0; i < 30; ++i) {
            frames(1);
            // Keeps the peak count; the lower bound below guards against a run that hardly emits
            // and would pass the upper one.
            most = std::max(most, ps->getParticleCount());
            for (const auto& p : ps->getParticles())
                xs.push_back(p.position.x);
        }
        EXPECT_LE(most, 20u);
        EXPECT_GT(most, 5u);
        frames(2);
        EXPECT_FALSE(ps->isEmitting()); // emits for 0.5 s only
        // The end of emission is not the end of the effect: particles already in flight need time
        // to expire before the system turns inactive.
        frames(30);
        EXPECT_FALSE(ps->isActive());
        ps->removeFromParent();
        return xs;
    };
    std::vector<float> a = runOnce(7);
    std::vector<float> b = runOnce(7);
    // Exact float equality is meant. The lists hold the x of the live particles after each of 30
    // frames, so a differing count shows up too.
    EXPECT_EQ(a, b);
    // Another seed must change the result, or the equality above would prove little.
    EXPECT_NE(a, runOnce(8));

    // A missing file still yields a node that can join the scene and run frames; it just has no
    // particles.
    ParticleSystem* missing = ParticleSystem::create("effect/NoSuch.plist");
    EXPECT_TRUE(logged("particle file 'effect/NoSuch.plist' is missing"));
    scene->addChild(missing);
    frames(5);
    EXPECT_EQ(missing->getParticleCount(), 0u);
    EXPECT_FALSE(missing->isActive());
    // Input cut off in the middle gives an empty optional.
    EXPECT_FALSE(ParticleSystem::parseConfig("{\"maxParticles\": [", "bad").has_value());
}
