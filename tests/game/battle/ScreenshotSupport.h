#pragma once
// The battle test bed drawing for real: the generated assets and an 800 x 480 software canvas, and
// shoot(), which draws the running scene, writes it to PANDA_SCREENSHOT_DIR when that is set and
// sums the colours of `patch` (the whole screen unless a test narrows it).

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BattleSceneFixture.h"
#include "engine/core/FileUtils.h"
#include "engine/core/TextureCache.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/LayoutReader.h"

class ScreenshotFixture : public BattleSceneFixture {
protected:
    // Call from SetUp once the generated assets are known to be there; another size is a window
    // the design area is scaled into.
    void openCanvas(int width = 800, int height = 480) {
        engine::FileUtils::getInstance()->setAssetsRoot(PANDA_ASSETS_DIR);
        engine::ui::LayoutReader::clearCache();
        engine::TextureCache::getInstance()->removeAll();
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<engine::SdlRenderer>(sdl);
        renderer->setPresentOnEndFrame(false);
    }
    void closeCanvas() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        sdl = nullptr;
        surface = nullptr;
    }
    void TearDown() override {
        closeCanvas();
        BattleSceneFixture::TearDown();
    }
    // Draws the running scene; returns the sum of the colour of every pixel in `patch`.
    long long shoot(const std::string& name) {
        renderer->beginFrame({800, 480}, engine::Color4B::BLACK);
        director->getRunningScene()->visit(*renderer, engine::AffineTransform::IDENTITY, false);
        renderer->endFrame();
        if (const char* dir = std::getenv("PANDA_SCREENSHOT_DIR"))
            IMG_SavePNG(surface, (std::filesystem::path(dir) / name).c_str());
        long long sum = 0;
        const auto* px = static_cast<const Uint32*>(surface->pixels);
        for (int y = patch.y; y < patch.y + patch.h; ++y)
            for (int x = patch.x; x < patch.x + patch.w; ++x) {
                SDL_Color c;
                SDL_GetRGBA(px[y * (surface->pitch / 4) + x], surface->format, &c.r, &c.g, &c.b, &c.a);
                sum += c.r + c.g + c.b;
            }
        return sum;
    }

    SDL_Rect patch{0, 0, 800, 480};
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer;
};
