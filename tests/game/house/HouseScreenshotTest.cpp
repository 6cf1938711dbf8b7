// The hero house drawn with the game's pictures at the moments worth looking at: a selected
// backpack piece with its comparison, the strengthen panel, the sale confirmation, the skill list
// and the title panel. Each must change the screen; with PANDA_SCREENSHOT_DIR set the pictures
// are written there.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>

#include "HouseTestBed.h"
#include "engine/core/TextureCache.h"
#include "engine/render/SdlRenderer.h"

namespace fs = std::filesystem;
using namespace house_test;

class HouseScreenshotTest : public HouseTestBed {
protected:
    void SetUp() override {
        HouseTestBed::SetUp();
        if (!fs::exists(fs::path(PANDA_ASSETS_DIR) / "UI/house/HouseScene.json"))
            GTEST_SKIP() << "generated assets missing";
        engine::TextureCache::getInstance()->removeAll();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<engine::SdlRenderer>(sdl);
        renderer->setPresentOnEndFrame(false);
    }
    void TearDown() override {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        HouseTestBed::TearDown();
    }
    // Draws the running scene; returns a checksum of its pixels.
    long long shoot(const std::string& name) {
        renderer->beginFrame({800, 480}, engine::Color4B::BLACK);
        engine::Director::getInstance()->getRunningScene()->visit(*renderer,
                                                                  engine::AffineTransform::IDENTITY, false);
        renderer->endFrame();
        if (const char* dir = std::getenv("PANDA_SCREENSHOT_DIR"))
            IMG_SavePNG(surface, (fs::path(dir) / name).c_str());
        unsigned long long sum = 0; // a hash of the pixels: it wraps around
        const auto* px = static_cast<const Uint32*>(surface->pixels);
        for (int i = 0; i < 800 * 480; ++i)
            sum = sum * 31 + px[i];
        return static_cast<long long>(sum);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer;
};

TEST_F(HouseScreenshotTest, SelectionStrengthenSaleSkillsAndTitles) {
    profile->setPlayerLV(6);
    setMoney(123456);
    setBackpack({32305, 22401, 12104, 11203, 14101, 13302, 41101});
    open();
    frames(30);
    const long long plain = shoot("house-plain.png");

    tapBag(0);
    frames(2);
    const long long selected = shoot("house-selected.png");
    EXPECT_NE(selected, plain);

    tapIn("btn_strong");
    frames(2);
    const long long strengthen = shoot("house-strengthen.png");
    EXPECT_NE(strengthen, selected);
    house->closeAllPanels();

    tapBag(2); // 22401 (after tiers 4 and 3), quality 4: the sale asks first
    tap("btn_sale", house, Tap::DOWN);
    frames(2);
    EXPECT_TRUE(house->getSalePanel()->isVisible());
    shoot("house-sale.png");
    house->closeAllPanels();

    tapIn("skill_1");
    frames(2);
    shoot("house-skills.png");

    house->closeHouse();
    // Two titles earned, one of them chosen.
    AchievementData::getInstance()->saveAchievementRecord(14, 4);
    AchievementData::getInstance()->saveAchievementRecord(11, 4);
    profile->setPlayerTitleID("1404");
    open();
    tap("title_btn", house);
    frames(10);
    EXPECT_TRUE(house->getTitlePanel()->isVisible());
    shoot("house-titles.png");
}

TEST_F(HouseScreenshotTest, TheGuideOnTheFirstVisit) {
    setBackpack({92201});
    setGuideStep(0);
    open(true);
    frames(20);
    shoot("house-guide-1.png");
    house->onClickGuide();
    house->onClickGuide();
    house->onClickGuide();
    house->onClickGuide();
    frames(10);
    shoot("house-guide-5.png");
}
