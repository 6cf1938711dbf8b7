// The SDL renderer drawing into a software renderer on a plain surface: no window, no display.
// Pixels are read back to check the letterbox, the node transforms, clipping, text and targets.
// With PANDA_SCREENSHOT_DIR set, the pictures looked at for the docs are written there.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "TestPictures.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/DisplayView.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "engine/render/LibraryCaches.h"
#include "engine/render/SdlRenderer.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Channels are decoded out of the surface's own format, 0 to 255, and held as plain ints so that
// sums and differences of them need no casts.
struct Rgba {
    int r, g, b, a;
};

// Pictures made for the tests, in a private assets folder.
class RenderFixture : public ::testing::Test {
protected:
    // The assets root is a process-wide setting, so it is set anew for each test before a picture
    // is looked up. The texture cache is shared as well: tests write the same names again, and a
    // picture cached from an earlier folder would otherwise answer for the new file.
    void SetUp() override {
        // Process id and test name keep tests running side by side out of each other's folder. A
        // parameterised test's name holds a slash, as in "Name/0", so the path can be several
        // levels deep; create_directories makes them all.
        assets =
            fs::temp_directory_path() / ("panda-render-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(assets);
        FileUtils::getInstance()->setAssetsRoot(assets.string());
        TextureCache::getInstance()->removeAll();
        testsupport::warmFonts();
        // 4 x 2: left half red, right half blue.
        writePicture("halves.png", 4, 2, [](int x, int) { return x < 2 ? 0xFF0000FFu : 0xFFFF0000u; });
        // White times a tint is the tint itself, so tests that colour this picture can expect
        // exactly the colour they set.
        writePicture("white.png", 8, 8, [](int, int) { return 0xFFFFFFFFu; });
        // 2 x 2: top row green, bottom row yellow.
        writePicture("rows.png", 2, 2, [](int, int y) { return y == 0 ? 0xFF00FF00u : 0xFF00FFFFu; });
    }
    // The order matters. Autoreleased nodes go first, while the renderer still exists, then the
    // renderer, which holds a pointer to the SDL renderer, then that one, which draws into the
    // surface, and the surface last. The null checks cover a test that ended before open() had
    // made them.
    void TearDown() override {
        AutoreleasePool::getInstance()->clear();
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        std::error_code ec;
        // With an error code given, a folder that cannot be removed does not throw out of the
        // teardown.
        fs::remove_all(assets, ec);
    }

    template <class F> void writePicture(const std::string& name, int w, int h, F colourAt) {
        writeTestPicture(assets / name, w, h, colourAt);
    }

    // Called by each test first, since the canvas size differs from test to test. The software
    // renderer draws straight into the surface's memory, so after endFrame() the result can be
    // read there by at() without presenting anything.
    void open(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
        renderer = std::make_unique<SdlRenderer>(sdl);
        renderer->setPresentOnEndFrame(false);
    }

    // Canvas pixels, row 0 at the top; x and y must lie inside the surface. The pitch is in bytes
    // and may be larger than the width needs, so the row step is pitch / 4 pixels and not w.
    Rgba at(int x, int y) const {
        Uint32 p = static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
        Uint8 r, g, b, a;
        SDL_GetRGBA(p, surface->format, &r, &g, &b, &a);
        return {r, g, b, a};
    }
    // Design space has y going up, pixels have it going down: on an 800 x 480 canvas (100, 400)
    // reads pixel (100, 80). Fractions are cut off. A design y of 0 maps to row 480, one past the
    // last, so points have to lie above the bottom edge.
    Rgba atDesign(float x, float y) const {
        Vec2 p = renderer->designToPixel({x, y});
        return at(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // Pixels that are not the clear colour (black), in a pixel rectangle.
    int litPixels(int x0, int y0, int x1, int y1) const {
        // The right and bottom edges are exclusive. A pixel counts when its channels add up to
        // more than 60 of 765, which leaves out the faintest edges of smoothed glyphs; alpha plays
        // no part.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgba c = at(x, y);
                n += (c.r + c.g + c.b) > 60;
            }
        return n;
    }
    // Does nothing unless the variable is set, and a failed write is ignored, so the pictures
    // never decide whether a test passes.
    void save(const std::string& name) const {
        if (const char* dir = std::getenv("PANDA_SCREENSHOT_DIR"))
            IMG_SavePNG(surface, (fs::path(dir) / name).c_str());
    }

    fs::path assets;
    // Null until open() has run; owned by the fixture and freed in TearDown().
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

// Alpha is not compared. The default tolerance takes up rounding in blending and scaling; pass 0
// where a pixel must be untouched.
void expectColour(const Rgba& c, int r, int g, int b, int tol = 12) {
    EXPECT_NEAR(c.r, r, tol);
    EXPECT_NEAR(c.g, g, tol);
    EXPECT_NEAR(c.b, b, tol);
}

using Render = RenderFixture;

// ---- letterbox ----

struct LetterboxCase {
    int w, h;
    // In canvas pixels, so its edges can be handed to at() as they are.
    Rect viewport; // expected
};

class Letterbox : public RenderFixture, public ::testing::WithParamInterface<LetterboxCase> {};

TEST_P(Letterbox, DesignAreaFillsTheViewportAndTheBarsStayBlack) {
    const LetterboxCase& c = GetParam();
    open(c.w, c.h);
    // The clear colour is a dark blue and not black, so bars that were filled with it would fail
    // the exact black checks below.
    renderer->beginFrame({800, 480}, Color4B(0, 0, 80, 255));
    // Something that reaches past the design area on every side must not paint the bars.
    renderer->drawSolidRect(Rect(-100, -100, 1000, 680), AffineTransform::IDENTITY, Color4B::RED);
    renderer->endFrame();
    EXPECT_EQ(renderer->getViewport(), c.viewport);
    const Rect& v = c.viewport;
    // Two opposite corner pixels are enough to pin the painted area. The maximum edges are
    // exclusive, hence the - 1.
    expectColour(at(static_cast<int>(v.getMinX()), static_cast<int>(v.getMinY())), 255, 0, 0);
    expectColour(at(static_cast<int>(v.getMaxX()) - 1, static_cast<int>(v.getMaxY()) - 1), 255, 0, 0);
    // Each bar is checked on the pixel touching the viewport, with no tolerance, and only where
    // there is a bar. At 1280 x 720 these are columns 39 and 1240 of row 360; the top and bottom
    // checks are skipped.
    if (v.getMinX() > 0) expectColour(at(static_cast<int>(v.getMinX()) - 1, c.h / 2), 0, 0, 0, 0);
    if (v.getMaxX() < c.w) expectColour(at(static_cast<int>(v.getMaxX()), c.h / 2), 0, 0, 0, 0);
    if (v.getMinY() > 0) expectColour(at(c.w / 2, static_cast<int>(v.getMinY()) - 1), 0, 0, 0, 0);
    if (v.getMaxY() < c.h) expectColour(at(c.w / 2, static_cast<int>(v.getMaxY())), 0, 0, 0, 0);
    if (c.w == 1280) save("test-letterbox-plain.png");
}

// The scale is the smaller of w / 800 and h / 480, and what is left over is split evenly. 1280 x
// 720 gives min(1.6, 1.5) = 1.5, a width of 1200 and bars of 40; 800 x 800 gives min(1, 1.67) = 1,
// a height of 480 and bars of 160.
INSTANTIATE_TEST_SUITE_P(Windows, Letterbox,
                         ::testing::Values(LetterboxCase{800, 480, Rect(0, 0, 800, 480)},
                                           LetterboxCase{1280, 720, Rect(40, 0, 1200, 720)}, // 16:9
                                           LetterboxCase{800, 800, Rect(0, 160, 800, 480)},  // tall
                                           LetterboxCase{400, 240, Rect(0, 0, 400, 240)}));  // smaller

TEST_F(Render, ViewportFromTheDisplayViewPutsDesignPointsWhereTheViewMapsThem) {
    open(1280, 720);
    DisplayView* view = DisplayView::create("My Game", Rect(0, 0, 1280, 720));
    view->retain();
    view->setDesignResolutionSize(800, 480, ResolutionPolicy::SHOW_ALL);
    // The view's rectangle and scales are only meaningful once its design size and policy are set,
    // so they are handed over after that. Both sides then work from the same numbers.
    renderer->setViewport(view->getViewportRect(), view->getScaleX(), view->getScaleY());
    renderer->beginFrame(view->getDesignResolutionSize(), Color4B::BLACK);
    renderer->drawSolidRect(Rect(100, 100, 10, 10), AffineTransform::IDENTITY, Color4B::GREEN);
    renderer->endFrame();
    // Two opposite corners would show a wrong offset or scale, the inner points a wrong direction
    // of y.
    for (Vec2 p : {Vec2(0, 0), Vec2(800, 480), Vec2(105, 105), Vec2(400, 240)}) {
        Vec2 a = view->convertDesignToWindow(p), b = renderer->designToPixel(p);
        EXPECT_NEAR(a.x, b.x, 0.01f);
        EXPECT_NEAR(a.y, b.y, 0.01f);
    }
    // The centre of the square: with scale 1.5 and a bar of 40, x is 40 + 105 * 1.5 = 197.5 and y
    // is (480 - 105) * 1.5 = 562.5. The square covers 15 pixels each way, so cutting off the
    // halves stays well inside.
    Vec2 centre = view->convertDesignToWindow({105, 105});
    expectColour(at(static_cast<int>(centre.x), static_cast<int>(centre.y)), 0, 255, 0);
    // And back: the window pixel of the square lands inside it in design space.
    Vec2 d = view->convertWindowToDesign(centre);
    EXPECT_TRUE(Rect(100, 100, 10, 10).containsPoint(d));
    view->release();
}

// ---- node transforms through the scene graph ----

TEST_F(Render, SpriteFlipsTintsFadesAndRotatesAsItsNodeSays) {
    open(800, 480);
    Scene* scene = Scene::create();
    scene->retain();
    auto add = [&](const Vec2& pos, float scale) {
        Sprite* s = Sprite::create("halves.png");
        s->setPosition(pos);
        s->setScale(scale);
        scene->addChild(s);
        return s;
    };
    // A sprite's position is its centre: 80 wide at x = 100 it spans 60 to 140, and the samples at
    // 80 and 120 fall in the middle of each half, away from the seam.
    Sprite* plain = add({100, 400}, 20.f);   // 80 x 40: red | blue
    Sprite* flipped = add({300, 400}, 20.f); // blue | red
    flipped->setFlippedX(true);
    Sprite* mirrored = add({500, 400}, 20.f); // a negative scale flips too
    // Only x is replaced; y keeps the 20 set by add().
    mirrored->setScaleX(-20.f);
    Sprite* white = Sprite::create("white.png");
    white->setPosition(100, 200);
    white->setScale(8.f);
    white->setColor(Color3B(0, 255, 0)); // tint
    scene->addChild(white);
    Sprite* faded = Sprite::create("white.png");
    faded->setPosition(300, 200);
    faded->setScale(8.f);
    // Over black, white at 128 of 255 comes out as grey 128.
    faded->setOpacity(128);
    scene->addChild(faded);
    Sprite* turned = Sprite::create("rows.png"); // green over yellow
    turned->setPosition(500, 200);
    turned->setScale(30.f);
    turned->setRotation(90.f); // clockwise: the green top goes to the right
    scene->addChild(turned);
    Sprite* upside = Sprite::create("rows.png");
    upside->setPosition(700, 200);
    upside->setScale(30.f);
    upside->setFlippedY(true); // yellow over green
    scene->addChild(upside);

    // A rotated child of an unevenly scaled parent is skewed: drawn as triangles.
    Node* wide = Node::create();
    wide->setPosition(650, 60);
    wide->setScale(3.f, 1.f);
    scene->addChild(wide);
    Sprite* skewed = Sprite::create("white.png");
    // 8 pixels times 4 is a square of side 32, which turned by 45 degrees reaches 22.6 from its
    // centre. The parent stretches that to 67.9 sideways and leaves 22.6 upwards, so the sample 40
    // to the right is inside only if the parent's scale is applied after the turn, and the one 30
    // above is outside.
    skewed->setScale(4.f);
    skewed->setRotation(45.f);
    skewed->setColor(Color3B(255, 0, 255));
    wide->addChild(skewed);

    renderer->beginFrame({800, 480}, Color4B::BLACK);
    scene->visit(*renderer, AffineTransform::IDENTITY, false);
    renderer->endFrame();
    save("tint-flip-rotate.png");

    expectColour(atDesign(80, 400), 255, 0, 0);
    expectColour(atDesign(120, 400), 0, 0, 255);
    expectColour(atDesign(280, 400), 0, 0, 255);
    expectColour(atDesign(320, 400), 255, 0, 0);
    expectColour(atDesign(480, 400), 0, 0, 255);
    expectColour(atDesign(520, 400), 255, 0, 0);
    expectColour(atDesign(100, 200), 0, 255, 0);
    expectColour(atDesign(300, 200), 128, 128, 128, 16);
    expectColour(atDesign(515, 200), 0, 255, 0, 30);   // right of centre: the top row
    expectColour(atDesign(485, 200), 255, 255, 0, 30); // left: the bottom row
    expectColour(atDesign(700, 215), 255, 255, 0, 30);
    expectColour(atDesign(700, 185), 0, 255, 0, 30);
    expectColour(atDesign(650, 60), 255, 0, 255, 30);
    expectColour(atDesign(650 + 40, 60), 255, 0, 255, 30); // three times wider than tall
    expectColour(atDesign(650, 60 + 30), 0, 0, 0, 0);
    // A quarter turn, a flip and a negative scale all keep a rectangle's sides upright, so none of
    // those sprites adds to this count.
    EXPECT_EQ(renderer->stats().geometryCalls, 1); // only the skewed one went through triangles
    // Eight sprites share them: halves.png and white.png are used three times each, rows.png
    // twice.
    EXPECT_EQ(renderer->stats().pictureLoads, 3);  // one texture per picture, however often drawn
    (void)plain;
    scene->release();
}

TEST_F(Render, MissingOrBrokenPictureDrawsNothingAndIsReportedOnce) {
    open(100, 60);
    // This one is found but cannot be decoded, while nowhere.png is not found at all, so both ways
    // of failing are covered. The temporary stream closes at the end of the statement, so the text
    // is on disk before the first draw.
    std::ofstream(assets / "broken.png") << "not a picture";
    std::vector<std::string> lines;
    // The sink holds a reference to lines, so the old one has to be put back before lines goes out
    // of scope.
    auto old = setLogSink([&](const std::string& l) { lines.push_back(l); });
    for (int i = 0; i < 3; ++i) {
        renderer->beginFrame({100, 60}, Color4B::BLACK);
        renderer->drawImage("nowhere.png", Rect::ZERO, {50, 50}, AffineTransform::IDENTITY, Color4B::WHITE,
                            false, false);
        renderer->drawImage("broken.png", Rect::ZERO, {50, 50}, AffineTransform::IDENTITY, Color4B::WHITE,
                            false, false);
        renderer->endFrame();
    }
    setLogSink(old);
    EXPECT_EQ(litPixels(0, 0, 100, 60), 0);
    // Six failed draws over three frames, but one line for each of the two pictures.
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(renderer->stats().missingPictures, 2);
}

// ---- clipping ----

TEST_F(Render, ClipsNestAsIntersectionsAndPopBack) {
    open(800, 480);
    renderer->beginFrame({800, 480}, Color4B::BLACK);
    // Covers 100..300 both ways; the second clip covers 200..600 x 0..400, and the nested clip is
    // what the two have in common.
    renderer->pushClip(Rect(100, 100, 200, 200));
    renderer->pushClip(Rect(200, 0, 400, 400)); // leaves 200..300 x 100..300
    renderer->drawSolidRect(Rect(0, 0, 800, 480), AffineTransform::IDENTITY, Color4B::RED);
    renderer->popClip();
    renderer->drawSolidRect(Rect(0, 0, 150, 480), AffineTransform::IDENTITY, Color4B::BLUE); // 100..150
    // With the last clip gone the green square, which lies outside both rectangles, must show
    // again.
    renderer->popClip();
    renderer->drawSolidRect(Rect(700, 0, 100, 100), AffineTransform::IDENTITY, Color4B::GREEN);
    renderer->endFrame();
    expectColour(atDesign(250, 200), 255, 0, 0);
    expectColour(atDesign(150 + 20, 200), 0, 0, 0, 0); // inside the outer clip, outside the inner
    expectColour(atDesign(350, 200), 0, 0, 0, 0);
    expectColour(atDesign(120, 200), 0, 0, 255);
    // The blue rectangle covers this point, but it lies below the outer clip's lower edge at y =
    // 100, so the clip must still be in force after the first pop.
    expectColour(atDesign(120, 50), 0, 0, 0, 0);
    expectColour(atDesign(750, 50), 0, 255, 0);
}

// ---- text ----

TEST_F(Render, ChineseTextIsDrawnAndItsTextureIsKeptUntilTheTextChanges) {
    open(800, 480);
    TextRun run;
    run.text = "熊猫人 开始游戏";
    run.fontSize = 40.f;
    run.color = Color4B(255, 220, 0, 255);
    auto frame = [&](const TextRun& r) {
        renderer->beginFrame({800, 480}, Color4B::BLACK);
        renderer->drawText(r, AffineTransform::translation(100, 300));
        renderer->endFrame();
    };
    frame(run);
    save("test-text-plain.png");
    // Glyphs in the strip above (100, 300), nothing far from it.
    int lit = litPixels(100, 480 - 300 - 60, 500, 480 - 300);
    EXPECT_GT(lit, 500);
    EXPECT_EQ(litPixels(0, 400, 800, 480), 0);
    EXPECT_EQ(renderer->stats().textBuilds, 1);

    frame(run);
    run.color = Color4B(255, 0, 0, 128); // colour and opacity come from drawing, not the texture
    frame(run);
    EXPECT_EQ(renderer->stats().textBuilds, 1);
    // The second and third frames, the third in another colour.
    EXPECT_EQ(renderer->stats().textHits, 2);

    // A shared first word saves nothing: the whole text is looked up, so this one needs a build of
    // its own.
    run.text = "熊猫人 继续";
    frame(run);
    EXPECT_EQ(renderer->stats().textBuilds, 2);
}

TEST_F(Render, TextAlignsInsideItsBox) {
    open(800, 480);
    TextRun run;
    run.text = "右";
    run.fontSize = 30.f;
    // In pixels the box is columns 100 to 499 and rows 280 to 379. The lit corner checked below is
    // its last 40 columns and rows, room enough for one glyph of size 30, and its left 300 columns
    // must be empty.
    run.box = Size(400, 100);
    run.hAlign = 2; // right
    run.vAlign = 2; // bottom
    renderer->beginFrame({800, 480}, Color4B::BLACK);
    renderer->drawText(run, AffineTransform::translation(100, 100)); // box 100..500 x 100..200
    renderer->endFrame();
    // The glyph sits in the bottom-right corner of the box.
    EXPECT_GT(litPixels(460, 480 - 140, 500, 480 - 100), 20);
    EXPECT_EQ(litPixels(100, 480 - 200, 400, 480 - 100), 0);
}

TEST_F(Render, TextsNotDrawnForAWhileAreDropped) {
    open(200, 120);
    TextRun run;
    run.fontSize = 12.f;
    // Runs 40 frames past the keeping time, so the earliest texts have gone undrawn for longer
    // than that.
    for (unsigned f = 0; f < SdlRenderer::kTextKeepFrames + 40; ++f) {
        run.text = std::to_string(f); // a counter: a new text every frame
        renderer->beginFrame({200, 120}, Color4B::BLACK);
        renderer->drawText(run, AffineTransform::IDENTITY);
        renderer->endFrame();
    }
    // As many texts as frames were drawn, kTextKeepFrames + 40 of them, so at least nine must have
    // been dropped. The margin means that dropping need not happen on the very frame a text gets
    // too old.
    EXPECT_LE(renderer->cachedTextCount(), SdlRenderer::kTextKeepFrames + 31);
    // The text of the latest frame must not be dropped with the old ones.
    EXPECT_GE(renderer->cachedTextCount(), 1u);
}

// ---- render targets and triangles ----

TEST_F(Render, TargetContentIsDrawnThroughItsPicturePath) {
    open(800, 480);
    renderer->beginFrame({800, 480}, Color4B::BLACK);
    // Until endTarget() drawing goes into the target, in the target's own coordinates. The number
    // ties it to the picture path used below, and the content has to be complete before that path
    // is drawn.
    renderer->beginTarget(7, {50, 50});
    renderer->drawSolidRect(Rect(0, 0, 25, 50), AffineTransform::IDENTITY, Color4B::RED); // left half
    renderer->endTarget();
    renderer->drawImage(SdlRenderer::targetPicturePath(7), Rect::ZERO, {100, 100},
                        AffineTransform::translation(300, 200), Color4B::WHITE, false, false);
    renderer->endFrame();
    // The 50 x 50 target is drawn at 100 x 100 from (300, 200), so its 25 red columns become x =
    // 300..350 and the rest, up to 400, stays see-through.
    expectColour(atDesign(320, 250), 255, 0, 0);
    expectColour(atDesign(380, 250), 0, 0, 0, 0); // transparent half of the target
    expectColour(atDesign(100, 100), 0, 0, 0, 0); // the target's drawing did not reach the screen
}

TEST_F(Render, TrianglesAreDrawnWithTheirColoursAndTransform) {
    open(800, 480);
    std::vector<Vertex> tri = {{{0, 0}, {0, 0}, Color4B::GREEN},
                               {{100, 0}, {0, 0}, Color4B::GREEN},
                               {{0, 100}, {0, 0}, Color4B::GREEN}};
    renderer->beginFrame({800, 480}, Color4B::BLACK);
    // The corners land on (400, 100), (500, 100) and (400, 200). A point is inside while its
    // offsets from the first corner add up to less than 100: 20 + 20 is, 90 + 90 is not.
    renderer->drawTriangles("", tri, AffineTransform::translation(400, 100));
    renderer->endFrame();
    expectColour(atDesign(420, 120), 0, 255, 0);
    expectColour(atDesign(490, 190), 0, 0, 0, 0); // beyond the hypotenuse
}

TEST_F(Render, AnArmatureDrawsItsSlotsFromItsAtlas) {
    open(200, 120);
    // The skeleton and atlas come from the fixtures folder, so the root set in SetUp() is
    // replaced. The assets field still names the private folder, which is what TearDown() removes.
    FileUtils::getInstance()->setAssetsRoot(PANDA_TEST_FIXTURES);
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/skeleton.xml",
                                                                        "armature/texture.xml", "dummy"));
    Armature* a = Armature::create("dummy");
    ASSERT_NE(a, nullptr);
    a->retain();
    // An animation is started before the visit, so the slots are drawn in a pose of "stand".
    a->getAnimation()->play("stand");
    a->setPosition(100, 20);
    // At scale 1 a design unit is one pixel, so the pixel rectangle below can be read against the
    // position: rows 0 to 109 are design heights 10 to 120, around the armature standing at (100,
    // 20).
    renderer->setViewport(Rect(0, 0, 200, 120), 1.f, 1.f);
    renderer->beginFrame({200, 120}, Color4B::BLACK);
    a->visit(*renderer, AffineTransform::IDENTITY, false);
    renderer->endFrame();
    save("armature.png");
    EXPECT_GE(renderer->stats().primitives, 3); // shadow, body, arm
    EXPECT_GT(litPixels(60, 0, 140, 110), 100);
    a->release();
}

} // namespace
