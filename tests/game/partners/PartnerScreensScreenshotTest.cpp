// The two partner screens drawn for real on an 800 x 480 software canvas: the shown partner stands
// on its stage (not an empty patch of background), and the portraits fill the list and the places.
// With PANDA_SCREENSHOT_DIR set the pictures are written there.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "PartnerScreensFixture.h"
#include "engine/core/TextureCache.h"
#include "engine/render/SdlRenderer.h"
#include "game/partners/Formation.h"
#include "game/partners/OldHouse_Partner.h"

namespace {

class PartnerScreensScreenshotTest : public PartnerScreensFixture {
protected:
    void SetUp() override {
        PartnerScreensFixture::SetUp();
        engine::TextureCache::getInstance()->removeAll();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(surface);
        canvas = std::make_unique<engine::SdlRenderer>(sdl);
        canvas->setPresentOnEndFrame(false);
    }
    void TearDown() override {
        canvas.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        PartnerScreensFixture::TearDown();
    }
    void shoot(const std::string& name) {
        canvas->beginFrame({800, 480}, engine::Color4B::BLACK);
        director->getRunningScene()->visit(*canvas, engine::AffineTransform::IDENTITY, false);
        canvas->endFrame();
        if (const char* dir = std::getenv("PANDA_SCREENSHOT_DIR"))
            IMG_SavePNG(surface, (std::filesystem::path(dir) / name).c_str());
    }
    // Distinct colours in a rectangle given in design units (origin bottom-left).
    size_t colours(int x, int y, int w, int h) const {
        std::set<Uint32> seen;
        const auto* px = static_cast<const Uint32*>(surface->pixels);
        for (int row = 480 - y - h; row < 480 - y; ++row)
            for (int col = x; col < x + w; ++col)
                seen.insert(px[row * (surface->pitch / 4) + col]);
        return seen.size();
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<engine::SdlRenderer> canvas;
};

TEST_F(PartnerScreensScreenshotTest, TheHouseShowsItsPartnerAlive) {
    PartnerInfoManager::getInstance()->partnerLvUp(11);
    profile->setPlayerLV(5);
    profile->gainMoney(12345, 0);
    hub->addChild(OldHouse_Partner::create(), OldHouse_Partner::kZOrder);
    frames(30);
    shoot("partner-house.png");
    EXPECT_GT(colours(230, 150, 140, 140), 40u); // the lion on its stage
}

TEST_F(PartnerScreensScreenshotTest, TheFormationShowsItsPartnerAndThePlaces) {
    for (int id : {11, 12, 21})
        PartnerInfoManager::getInstance()->partnerLvUp(id);
    profile->setPartnerFormation(0, 11);
    profile->setPartnerFormation(4, 21);
    auto* f = Formation::create();
    hub->addChild(f, Formation::kZOrder);
    frames(30);
    shoot("formation.png");
    EXPECT_GT(colours(275, 260, 120, 110), 40u); // the shown partner
    EXPECT_GT(colours(500, 340, 58, 58), 20u);   // the portrait on place 1
}

} // namespace
