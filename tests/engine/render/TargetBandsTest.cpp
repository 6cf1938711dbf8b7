// A render target drawn as it was composed on an earlier frame (the battle's background): its
// rows that are opaque where they show are copied without blending, the rest blended, and the
// frame is the same, pixel for pixel, as one blended copy of it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/render/SdlRenderer.h"

using namespace engine;

namespace {

class TargetBands : public ::testing::TestWithParam<Uint32> {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 80, 32, GetParam());
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
        renderer = std::make_unique<SdlRenderer>(sdl, GetParam());
        renderer->setPresentOnEndFrame(false);
        renderer->setComposing(false); // the frame drawn by SDL copy by copy: what these bands are for
        renderer->setViewport(Rect(0, 0, 100, 80), 1.f, 1.f);
    }
    void TearDown() override {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
    // A frame showing target 1 shifted 10 pixels left (as the background with its margin), with
    // a clip; composed first when `compose`.
    std::vector<Uint32> frame(bool compose, SdlRenderer::CallLog* log = nullptr) {
        renderer->setCallLog(log);
        renderer->beginFrame({100, 80}, Color4B(20, 40, 60, 255));
        if (compose) {
            renderer->beginTarget(1, Size(120, 80));
            // Opaque below (but for its first 10 columns, which never show), see-through and half
            // covered above.
            renderer->drawSolidRect(Rect(10, 0, 110, 50), AffineTransform::IDENTITY,
                                    Color4B(200, 120, 40, 255));
            renderer->drawSolidRect(Rect(0, 0, 10, 50), AffineTransform::IDENTITY, Color4B(200, 120, 40, 90));
            renderer->drawSolidRect(Rect(0, 50, 70, 30), AffineTransform::IDENTITY,
                                    Color4B(90, 200, 30, 140));
            renderer->drawSolidRect(Rect(40, 20, 5, 6), AffineTransform::IDENTITY, Color4B(10, 10, 250, 100));
            renderer->endTarget();
        }
        renderer->pushClip(Rect(0, 0, 100, 75));
        renderer->drawImage(SdlRenderer::targetPicturePath(1), Rect(), Size(120, 80),
                            AffineTransform::translation(-10.f, 0.f), Color4B::WHITE, false, false);
        renderer->popClip();
        renderer->endFrame();
        renderer->setCallLog(nullptr);
        // The colours (an XRGB8888 canvas's spare byte is no colour).
        const auto* px = static_cast<const Uint32*>(surface->pixels);
        std::vector<Uint32> rgb;
        for (int i = 0; i < surface->w * surface->h; ++i) {
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(px[i], surface->format, &r, &g, &b);
            rgb.push_back(static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 | b);
        }
        return rgb;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_P(TargetBands, OpaqueRowsAreCopiedAndTheFrameStaysTheSame) {
    SdlRenderer::CallLog composed, kept;
    const auto blended = frame(true, &composed); // composed this frame: one blended copy
    const auto banded = frame(false, &kept);
    EXPECT_EQ(blended, banded);
    int plain = 0, blends = 0;
    for (const auto& call : kept)
        if (call.kind == SdlRenderer::SdlCall::Kind::COPY)
            ++(call.blend == SDL_BLENDMODE_NONE ? plain : blends);
    EXPECT_GE(plain, 1);
    EXPECT_GE(blends, 1);
    // Drawn into again, it is blended whole until it has stayed the same for a frame.
    SdlRenderer::CallLog again;
    EXPECT_EQ(frame(true, &again), blended);
    for (const auto& call : again)
        if (call.kind == SdlRenderer::SdlCall::Kind::COPY) {
            EXPECT_EQ(call.blend, SDL_BLENDMODE_BLEND);
        }
}

// Drawn first on the cleared frame, the layers composed into a target that starts as the clear
// colour give the very pixels the layers drawn onto the frame give, see-through parts included,
// and the whole target is copied without a blend. Once something lies beneath, it is not asked.
TEST_P(TargetBands, ATargetComposedOverTheClearColourIsCopiedWhole) {
    const Color4B clear(20, 40, 60, 255);
    auto layers = [&](const AffineTransform& m) {
        renderer->drawSolidRect(Rect(10, 0, 110, 50), m, Color4B(200, 120, 40, 255));
        renderer->drawSolidRect(Rect(0, 50, 70, 30), m, Color4B(90, 200, 30, 140));
        renderer->drawSolidRect(Rect(40, 20, 5, 6), m, Color4B(10, 10, 250, 100));
        renderer->drawSolidRect(Rect(30, 45, 50, 20), m, Color4B(250, 250, 250, 30));
    };
    auto rgb = [&] {
        const auto* px = static_cast<const Uint32*>(surface->pixels);
        std::vector<Uint32> out;
        for (int i = 0; i < surface->w * surface->h; ++i) {
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(px[i], surface->format, &r, &g, &b);
            out.push_back(static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 | b);
        }
        return out;
    };
    renderer->beginFrame({100, 80}, clear);
    layers(AffineTransform::translation(-10.f, 0.f));
    renderer->endFrame();
    const auto straight = rgb();
    for (int f = 0; f < 2; ++f) { // composed, then kept
        SdlRenderer::CallLog log;
        renderer->setCallLog(&log);
        renderer->beginFrame({100, 80}, clear);
        Color4B ground(0, 0, 0, 0);
        ASSERT_TRUE(renderer->frameStillClear(&ground));
        EXPECT_EQ(ground, clear);
        if (f == 0) {
            renderer->beginTarget(1, Size(120, 80), ground);
            layers(AffineTransform::IDENTITY);
            renderer->endTarget();
        }
        renderer->drawImage(SdlRenderer::targetPicturePath(1), Rect(), Size(120, 80),
                            AffineTransform::translation(-10.f, 0.f), Color4B::WHITE, false, false);
        EXPECT_FALSE(renderer->frameStillClear(&ground));
        renderer->endFrame();
        renderer->setCallLog(nullptr);
        EXPECT_EQ(rgb(), straight) << "frame " << f;
        int copies = 0;
        for (const auto& call : log)
            if (call.kind == SdlRenderer::SdlCall::Kind::COPY) {
                ++copies;
                EXPECT_EQ(call.blend, SDL_BLENDMODE_NONE);
            }
        EXPECT_EQ(copies, 1);
    }
    // Composed see-through again, it is blended as before.
    SdlRenderer::CallLog log;
    renderer->setCallLog(&log);
    renderer->beginFrame({100, 80}, clear);
    renderer->beginTarget(1, Size(120, 80));
    layers(AffineTransform::IDENTITY);
    renderer->endTarget();
    renderer->drawImage(SdlRenderer::targetPicturePath(1), Rect(), Size(120, 80),
                        AffineTransform::translation(-10.f, 0.f), Color4B::WHITE, false, false);
    renderer->endFrame();
    renderer->setCallLog(nullptr);
    for (const auto& call : log)
        if (call.kind == SdlRenderer::SdlCall::Kind::COPY) {
            EXPECT_EQ(call.blend, SDL_BLENDMODE_BLEND);
        }
}

INSTANTIATE_TEST_SUITE_P(Canvas, TargetBands,
                         ::testing::Values(SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_XRGB8888),
                         [](const auto& info) {
                             return std::string(info.param == SDL_PIXELFORMAT_RGBA32 ? "Rgba32" : "Xrgb8888");
                         });

} // namespace
