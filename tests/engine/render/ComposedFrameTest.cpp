// A frame composed by the renderer itself (SDL's software renderer) against the same frame drawn
// by SDL call by call (direct drawing): copies opaque, see-through, faded, tinted, stretched,
// mirrored, clipped, across the canvas's edges, into a target, fills, and what SDL draws into the
// composed frame for it (meshes, quarter turns, stretches crossing a clip). Copies and fills blend
// with SDL's own arithmetic, so they must come out exactly; turned parts blend as one copy after
// the tint is folded in, a step or three from SDL's triangles.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <functional>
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

constexpr int kW = 160, kH = 120;

struct Case {
    const char* name;
    std::function<void(SdlRenderer&)> draw;
    int tolerance = 0;  // the largest difference of a channel allowed
    bool bySdl = false; // SDL draws it into the composed frame
};

class ComposedFrame : public ::testing::TestWithParam<Uint32> {
protected:
    void SetUp() override {
        assets = fs::temp_directory_path() / ("panda-composed-" + std::to_string(::getpid()));
        fs::create_directories(assets);
        FileUtils::getInstance()->setAssetsRoot(assets.string());
        TextureCache::getInstance()->removeAll();
        // Every alpha from clear to opaque across it, colours changing both ways.
        writeTestPicture(assets / "soft.png", 23, 17, [](int x, int y) {
            const Uint32 a = x == 0 ? 0u : x >= 20 ? 255u : static_cast<Uint32>(x * 12 + y);
            return a << 24 | static_cast<Uint32>(x * 11) | static_cast<Uint32>(y * 15) << 8 |
                   static_cast<Uint32>((x * 7 + y * 13) & 0xff) << 16;
        });
        writeTestPicture(assets / "solid.png", 19, 13, [](int x, int y) {
            return 0xFF000000u | static_cast<Uint32>(x * 13) | static_cast<Uint32>(y * 19) << 8 |
                   static_cast<Uint32>((x * 5 + y * 3) & 0xff) << 16;
        });
        // Opaque and larger than the frame, as a background.
        writeTestPicture(assets / "backdrop.png", kW + 10, kH + 10, [](int x, int y) {
            return 0xFF000000u | static_cast<Uint32>(x & 0xff) | static_cast<Uint32>((y * 2) & 0xff) << 8 |
                   0x400000u;
        });
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, GetParam());
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
        renderer = std::make_unique<SdlRenderer>(sdl, GetParam());
        renderer->setPresentOnEndFrame(false);
        renderer->setViewport(Rect(0, 0, kW, kH), 1.f, 1.f);
        ASSERT_TRUE(renderer->isComposing()); // the default
    }
    void TearDown() override {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        std::error_code ec;
        fs::remove_all(assets, ec);
    }
    std::vector<Uint32> frame(bool direct, const std::function<void(SdlRenderer&)>& draw) {
        renderer->setDirectDrawing(direct);
        renderer->beginFrame({kW, kH}, Color4B(30, 60, 90, 255));
        draw(*renderer);
        renderer->endFrame();
        EXPECT_EQ(renderer->composesFrame(), !direct);
        const auto* px = static_cast<const Uint32*>(surface->pixels);
        return {px, px + kW * kH};
    }
    // The largest difference of a channel (of the colour only, on a canvas without alpha).
    int worstChannel(const std::vector<Uint32>& a, const std::vector<Uint32>& b) const {
        return ::worstChannel(a, b, SDL_ISPIXELFORMAT_ALPHA(GetParam()) ? 4 : 3);
    }

    fs::path assets;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

AffineTransform at(float x, float y, float sx = 1.f, float sy = 1.f) {
    return AffineTransform::translation(x, y) * AffineTransform::scaling(sx, sy);
}

void image(SdlRenderer& r, const char* pic, const AffineTransform& m, const Color4B& tint = Color4B::WHITE,
           bool flipX = false, bool flipY = false, Size size = Size(23, 17)) {
    r.drawImage(pic, Rect(), size, m, tint, flipX, flipY);
}

const Color4B kTint(200, 120, 255, 255), kFade(255, 255, 255, 100), kBoth(90, 255, 160, 170);

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"opaque",
         [](SdlRenderer& r) {
             image(r, "solid.png", at(20.4f, 30.7f), Color4B::WHITE, false, false, {19, 13});
         }},
        // An unblended copy covering the frame takes the place of its clear colour; one short of
        // an edge, or clipped, does not (drawn after the covering one, what it left would show).
        {"a backdrop covering it",
         [](SdlRenderer& r) {
             image(r, "backdrop.png", at(-4.f, -6.f), Color4B::WHITE, false, false, {kW + 10, kH + 10});
             image(r, "soft.png", at(40.f, 40.f));
         }},
        {"a backdrop short of an edge",
         [](SdlRenderer& r) {
             image(r, "backdrop.png", at(3.f, -6.f), Color4B::WHITE, false, false, {kW + 10, kH + 10});
         }},
        {"a backdrop clipped",
         [](SdlRenderer& r) {
             r.pushClip(Rect(10, 10, 100, 80));
             image(r, "backdrop.png", at(-4.f, -6.f), Color4B::WHITE, false, false, {kW + 10, kH + 10});
             r.popClip();
         }},
        {"opaque tinted",
         [](SdlRenderer& r) {
             image(r, "solid.png", at(20.f, 30.f), kTint, false, false, {19, 13});
         }},
        {"see-through, overlapping",
         [](SdlRenderer& r) {
             image(r, "soft.png", at(40.f, 40.f));
             image(r, "soft.png", at(50.f, 45.f));
         }},
        {"faded", [](SdlRenderer& r) { image(r, "soft.png", at(40.6f, 40.2f), kFade); }},
        {"tinted", [](SdlRenderer& r) { image(r, "soft.png", at(40.f, 40.f), kTint); }},
        {"tinted and faded", [](SdlRenderer& r) { image(r, "soft.png", at(40.f, 40.f), kBoth); }},
        {"mirrored",
         [](SdlRenderer& r) { image(r, "soft.png", at(40.f, 40.f), Color4B::WHITE, true, false); }},
        {"upside down, faded",
         [](SdlRenderer& r) { image(r, "soft.png", at(40.f, 40.f), kFade, false, true); }},
        {"stretched", [](SdlRenderer& r) { image(r, "soft.png", at(30.3f, 20.8f, 3.1f, 2.7f)); }},
        {"shrunk, tinted", [](SdlRenderer& r) { image(r, "soft.png", at(30.f, 20.f, 0.6f, 0.8f), kBoth); }},
        {"stretched, mirrored",
         [](SdlRenderer& r) { image(r, "soft.png", at(30.f, 20.f, 2.3f, 1.9f), kFade, true, false); }},
        {"across the edges",
         [](SdlRenderer& r) {
             image(r, "soft.png", at(-9.7f, -6.2f));
             image(r, "soft.png", at(150.f, 110.f), kTint);
             image(r, "soft.png", at(-20.f, 100.f, 2.5f, 2.5f), kFade); // stretched across two edges
             image(r, "soft.png", at(140.f, -10.f, 2.f, 3.f), Color4B::WHITE, true, false);
         }},
        {"clipped",
         [](SdlRenderer& r) {
             r.pushClip(Rect(45, 35, 30, 20));
             image(r, "soft.png", at(40.f, 30.f));
             image(r, "soft.png", at(60.f, 45.f), kTint, true, true);
             image(r, "soft.png", at(30.f, 20.f, 2.f, 2.f), Color4B::WHITE, true, false); // mirrored: whole
             r.popClip();
         }},
        {"stretched across a clip", // SDL stretches a part of the part: left to it
         [](SdlRenderer& r) {
             r.pushClip(Rect(45, 35, 30, 20));
             image(r, "soft.png", at(30.f, 20.f, 2.f, 2.f), kFade);
             r.popClip();
         },
         0, true},
        {"fills",
         [](SdlRenderer& r) {
             r.drawSolidRect(Rect(10.5f, 10.2f, 50.7f, 30.f), AffineTransform::IDENTITY,
                             Color4B(250, 20, 90, 255));
             r.drawSolidRect(Rect(30, 20, 60, 50), AffineTransform::IDENTITY, Color4B(20, 200, 90, 77));
             r.drawSolidRect(Rect(-10, 100, 300, 40), AffineTransform::IDENTITY, Color4B(0, 0, 0, 128));
         }},
        {"into a target",
         [](SdlRenderer& r) {
             r.beginTarget(3, Size(60, 40));
             r.drawSolidRect(Rect(0, 0, 30, 40), AffineTransform::IDENTITY, Color4B(200, 100, 50, 160));
             image(r, "soft.png", at(20.f, 10.f));
             image(r, "soft.png", at(-5.f, 30.f, 1.5f, 1.5f), kTint);
             r.endTarget();
             r.drawImage(SdlRenderer::targetPicturePath(3), Rect(), Size(60, 40), at(10.f, 10.f),
                         Color4B::WHITE, false, false);
             r.drawImage(SdlRenderer::targetPicturePath(3), Rect(), Size(60, 40), at(80.f, 50.f), kFade, true,
                         false);
         }},
        {"a target stretched", // as SDL stretches a target, to the nearest texel: left to it
         [](SdlRenderer& r) {
             r.beginTarget(3, Size(60, 40));
             image(r, "soft.png", at(20.f, 10.f));
             r.endTarget();
             r.drawImage(SdlRenderer::targetPicturePath(3), Rect(), Size(60, 40), at(80.f, 50.f, 1.2f, 1.4f),
                         kFade, false, false);
         },
         0, true},
        {"an opaque target, copied", // cleared opaque: copied without a blend
         [](SdlRenderer& r) {
             r.beginTarget(4, Size(50, 30), Color4B(10, 20, 30, 255));
             image(r, "soft.png", at(5.f, 5.f));
             r.endTarget();
             r.drawImage(SdlRenderer::targetPicturePath(4), Rect(), Size(50, 30), at(60.f, 60.f),
                         Color4B::WHITE, false, false);
         }},
        {"a mesh",
         [](SdlRenderer& r) {
             const std::vector<Vertex> tri = {{{0, 0}, {0, 0}, Color4B(0, 255, 0, 200)},
                                              {{60, 0}, {1, 0}, Color4B(255, 0, 0, 255)},
                                              {{0, 50}, {0, 1}, Color4B(0, 0, 255, 120)}};
             r.drawTriangles("soft.png", tri, at(40.f, 30.f));
         },
         0, true},
        {"a quarter turn",
         [](SdlRenderer& r) {
             image(r, "soft.png",
                   AffineTransform::translation(70, 50) *
                       AffineTransform::rotation(static_cast<float>(M_PI) / 2));
         },
         0, true},
        {"turned",
         [](SdlRenderer& r) {
             image(r, "soft.png",
                   AffineTransform::translation(70, 50) * AffineTransform::rotation(0.5f) *
                       AffineTransform::scaling(2.f, 1.5f),
                   kBoth);
             image(r, "solid.png", AffineTransform::translation(-3, 100) * AffineTransform::rotation(-0.3f),
                   Color4B::WHITE, false, false, {19, 13});
         },
         3},
    };
    return all;
}

TEST_P(ComposedFrame, LooksAsSdlDrawsItCallByCall) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto sdlOwn = frame(true, c.draw);
        const auto composed = frame(false, c.draw);
        // On the window's format SDL blends copies with the arithmetic composed here; onto RGBA32
        // its generic modulating blitter rounds a step or two its own way.
        const int tolerance = GetParam() == SDL_PIXELFORMAT_XRGB8888 ? c.tolerance : std::max(c.tolerance, 3);
        EXPECT_LE(worstChannel(sdlOwn, composed), tolerance);
        // One upload and one copy, and one more SDL call for what SDL draws into the frame.
        EXPECT_EQ(renderer->stats().sdlComposed > 0, c.bySdl);
        EXPECT_EQ(renderer->stats().drawCalls, 1 + renderer->stats().sdlComposed);
        // The frame after (stretches kept, a target read from its canvas) is the same.
        EXPECT_EQ(worstChannel(composed, frame(false, c.draw)), 0);
    }
}

// What is composed so far is what a screenshot shows, also mid-frame; the frame then goes on from
// it and shows what was drawn before and after the read.
TEST_P(ComposedFrame, ReadsBackTheComposedFrame) {
    renderer->beginFrame({kW, kH}, Color4B(30, 60, 90, 255));
    renderer->drawSolidRect(Rect(0, 0, 10, 10), AffineTransform::IDENTITY, Color4B(255, 0, 0, 255));
    SDL_Surface* shot = renderer->readPixels();
    ASSERT_NE(shot, nullptr);
    const auto* px = static_cast<const Uint8*>(shot->pixels);
    const Uint8* bottomLeft = px + static_cast<ptrdiff_t>(kH - 5) * shot->pitch + 5 * 4;
    EXPECT_EQ(bottomLeft[0], 255);
    EXPECT_EQ(bottomLeft[1], 0);
    const Uint8* middle = px + static_cast<ptrdiff_t>(60) * shot->pitch + 80 * 4;
    EXPECT_EQ(middle[0], 30);
    EXPECT_EQ(middle[2], 90);
    SDL_FreeSurface(shot);
    renderer->drawSolidRect(Rect(150, 110, 10, 10), AffineTransform::IDENTITY, Color4B(0, 255, 0, 255));
    renderer->endFrame();
    auto rgbAt = [this](int x, int y) {
        const Uint32 p = static_cast<const Uint32*>(surface->pixels)[y * kW + x];
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(p, surface->format, &r, &g, &b);
        return std::vector<int>{r, g, b};
    };
    EXPECT_EQ(rgbAt(5, kH - 5), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(rgbAt(kW - 5, 5), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(rgbAt(80, 60), (std::vector<int>{30, 60, 90}));
}

INSTANTIATE_TEST_SUITE_P(Canvas, ComposedFrame,
                         ::testing::Values(SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_XRGB8888),
                         [](const auto& info) {
                             return std::string(info.param == SDL_PIXELFORMAT_RGBA32 ? "Rgba32" : "Xrgb8888");
                         });

} // namespace
