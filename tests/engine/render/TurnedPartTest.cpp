// Turned and skewed parts on SDL's software renderer: the renderer lays them out itself and
// blends them as one copy, and they land on exactly the pixels, with exactly the texels, SDL's own
// triangles give them (drawn directly, one SDL call per primitive), at any turn, scale, mirror,
// place (also partly off the canvas or across a clip) and on the canvas formats a window has.
// Pictures take the channel layout of the surface drawn onto.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "TestPictures.h"
#include "engine/core/FileUtils.h"
#include "engine/core/TextureCache.h"
#include "engine/render/SdlRenderer.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

struct TurnCase {
    float degrees, sx, sy, x, y;
    bool flipX, flipY;
    float skew; // a parent scaled unevenly around a turned child
};

class TurnedPart : public ::testing::TestWithParam<Uint32> {
protected:
    void SetUp() override {
        assets = fs::temp_directory_path() / ("panda-turned-" + std::to_string(::getpid()));
        fs::create_directories(assets);
        FileUtils::getInstance()->setAssetsRoot(assets.string());
        TextureCache::getInstance()->removeAll();
        // Every texel its own colour; opaque (so blending cannot round) or see-through at the edge.
        writePicture("texels.png", 23, 17, [](int x, int y) {
            return 0xFF000000u | static_cast<Uint32>(x * 11) | static_cast<Uint32>(y * 15) << 8 |
                   static_cast<Uint32>((x * 7 + y * 3) & 0xff) << 16;
        });
        writePicture("soft.png", 23, 17, [](int x, int y) {
            const Uint32 a = (x == 0 || y == 0 || x == 22 || y == 16) ? 0x60u : 0xFFu;
            return a << 24 | static_cast<Uint32>(x * 11) | static_cast<Uint32>(y * 15) << 8;
        });
        surface = SDL_CreateRGBSurfaceWithFormat(0, 160, 120, 32, GetParam());
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
        renderer = std::make_unique<SdlRenderer>(sdl, GetParam());
        renderer->setPresentOnEndFrame(false);
        renderer->setViewport(Rect(0, 0, 160, 120), 1.f, 1.f);
    }
    void TearDown() override {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        std::error_code ec;
        fs::remove_all(assets, ec);
    }
    template <class F> void writePicture(const std::string& name, int w, int h, F colourAt) {
        writeTestPicture(assets / name, w, h, colourAt);
    }
    std::vector<Uint32> draw(bool direct, const std::string& picture, const TurnCase& c, const Color4B& tint,
                             bool clip) {
        renderer->setDirectDrawing(direct);
        renderer->beginFrame({160, 120}, Color4B(30, 60, 90, 255));
        if (clip) renderer->pushClip(Rect(50, 30, 60, 50));
        const float r = c.degrees * static_cast<float>(M_PI) / 180.f;
        AffineTransform m = AffineTransform::translation(c.x, c.y) *
                            AffineTransform::scaling(1.f + c.skew, 1.f) * AffineTransform::rotation(r) *
                            AffineTransform::scaling(c.sx, c.sy) *
                            AffineTransform::translation(-11.5f, -8.5f);
        renderer->drawImage(picture, Rect(), Size(23, 17), m, tint, c.flipX, c.flipY);
        if (clip) renderer->popClip();
        renderer->endFrame();
        const auto* px = static_cast<const Uint32*>(surface->pixels);
        return {px, px + surface->w * surface->h};
    }
    fs::path assets;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

const TurnCase kCases[] = {
    {30.f, 1.f, 1.f, 80.f, 60.f, false, false, 0.f},    {-17.f, 2.3f, 1.7f, 80.3f, 59.6f, false, false, 0.f},
    {45.f, 3.f, 3.f, 79.5f, 60.5f, true, false, 0.f},   {123.f, 1.4f, 2.6f, 81.f, 58.f, false, true, 0.f},
    {200.f, 0.6f, 0.8f, 80.f, 60.f, true, true, 0.f},   {10.f, 4.f, 4.f, 12.f, 8.f, false, false, 0.f},
    {-70.f, 5.f, 3.f, 150.f, 115.f, false, false, 0.f}, {33.f, 2.f, 2.f, 80.f, 60.f, false, false, 0.4f},
    {1.f, 2.f, 2.f, 80.7f, 60.2f, false, false, 0.f},   {89.f, 1.9f, 1.1f, 80.f, 60.f, false, false, 0.f},
};

TEST_P(TurnedPart, LandsOnTheTexelsSdlsTrianglesGiveIt) {
    int laidOut = 0;
    for (const TurnCase& c : kCases)
        for (bool clip : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.degrees << " degrees, scale " << c.sx << " x " << c.sy
                                            << " at " << c.x << ", " << c.y << (clip ? ", clipped" : ""));
            const auto sdlTriangles = draw(true, "texels.png", c, Color4B::WHITE, clip);
            const auto ours = draw(false, "texels.png", c, Color4B::WHITE, clip);
            laidOut += renderer->stats().turnedParts;
            EXPECT_EQ(worstChannel(sdlTriangles, ours), 0);
            // Tinted, faded and see-through texels blend as SDL blends its triangles, give or take
            // its rounding.
            const Color4B tint(200, 255, 120, 160);
            EXPECT_LE(
                worstChannel(draw(true, "soft.png", c, tint, clip), draw(false, "soft.png", c, tint, clip)),
                3);
        }
    EXPECT_GT(laidOut, 0);
    EXPECT_GT(renderer->keptPicturePixelCount(), 0u);
}

// Upright parts faded or tinted, stretched or not, also across the canvas's edges (one blow's
// effect on every monster it hits): the renderer stretches each size once a frame as SDL stretches
// it, folds the tint in and blends one plain copy, and the frame is SDL's own, give or take its
// rounding.
TEST_P(TurnedPart, TintedPartsBlendAsSdlDrawsThem) {
    struct Copy {
        float sx, sy, x, y;
        Color4B tint;
    };
    const Copy copies[] = {
        {3.1f, 2.7f, 10.f, 12.f, Color4B(255, 255, 255, 9)},
        {3.1f, 2.7f, 85.f, 50.f, Color4B(255, 255, 255, 90)},
        {3.1f, 2.7f, 40.3f, 70.6f, Color4B(200, 255, 120, 160)},
        {1.6f, 4.2f, 120.f, 5.f, Color4B(255, 255, 255, 40)},
        {0.7f, 0.9f, 5.f, 90.f, Color4B(255, 255, 255, 200)},
        {1.f, 1.f, 60.f, 60.f, Color4B(255, 255, 255, 120)},
        {3.1f, 2.7f, 140.f, 20.f, Color4B(255, 255, 255, 60)},
        {2.2f, 2.2f, -12.6f, -7.2f, Color4B(90, 255, 255, 70)},
    };
    auto frame = [&](bool direct) {
        renderer->setDirectDrawing(direct);
        renderer->beginFrame({160, 120}, Color4B(30, 60, 90, 255));
        for (const Copy& c : copies)
            renderer->drawImage("soft.png", Rect(), Size(23, 17),
                                AffineTransform::translation(c.x, c.y) * AffineTransform::scaling(c.sx, c.sy),
                                c.tint, false, false);
        renderer->endFrame();
        const auto* px = static_cast<const Uint32*>(surface->pixels);
        return std::vector<Uint32>(px, px + surface->w * surface->h);
    };
    const auto sdlOwn = frame(true);
    EXPECT_LE(worstChannel(sdlOwn, frame(false)), 3);
    EXPECT_EQ(renderer->stats().tintedParts, 8);
    // The frame after (sizes seen twice are kept pre-stretched) draws the same picture.
    EXPECT_LE(worstChannel(sdlOwn, frame(false)), 3);
}

TEST_P(TurnedPart, PicturesTakeTheChannelLayoutOfTheCanvas) {
    const Uint32 canvas = GetParam();
    const Uint32 expected =
        canvas == SDL_PIXELFORMAT_XRGB8888 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_ABGR8888;
    EXPECT_EQ(renderer->pictureFormat(), expected) << SDL_GetPixelFormatName(renderer->pictureFormat());
}

INSTANTIATE_TEST_SUITE_P(Canvas, TurnedPart,
                         ::testing::Values(SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_XRGB8888),
                         [](const auto& info) {
                             return std::string(info.param == SDL_PIXELFORMAT_RGBA32 ? "Rgba32" : "Xrgb8888");
                         });

} // namespace
