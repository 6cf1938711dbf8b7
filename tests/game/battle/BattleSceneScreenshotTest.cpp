// The battle drawn with the game's pictures and layouts at the moments worth looking at: a wave
// fight, a skill's fire, the go arrow, the transfer point and the boss panel. Each must change
// the screen; with PANDA_SCREENSHOT_DIR set the pictures are written there.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "BattleSceneFixture.h"
#include "engine/core/FileUtils.h"
#include "engine/core/TextureCache.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UIHelper.h"
#include "game/actors/Monster.h"
#include "game/actors/Player.h"

namespace fs = std::filesystem;
using engine::Vec2;
using TouchType = BattleScene::TouchType;

class BattleSceneScreenshotTest : public BattleSceneFixture {
protected:
    void SetUp() override {
        BattleSceneFixture::SetUp();
        if (!fs::exists(fs::path(PANDA_ASSETS_DIR) / "SceneUI/BattleScene.json"))
            GTEST_SKIP() << "generated assets missing";
        engine::FileUtils::getInstance()->setAssetsRoot(PANDA_ASSETS_DIR);
        engine::ui::LayoutReader::clearCache();
        engine::TextureCache::getInstance()->removeAll();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<engine::SdlRenderer>(sdl);
        renderer->setPresentOnEndFrame(false);
        // A slot past these stages: no lessons, no dialogues, a plain fight.
        for (int stage : {90000, 10100, 10200, 10300, 10400})
            profile->setAllStageInfo(stage, 3);
    }
    void TearDown() override {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        BattleSceneFixture::TearDown();
    }
    // Draws the running scene; returns the sum of every pixel's colour.
    long long shoot(const std::string& name) {
        renderer->beginFrame({800, 480}, engine::Color4B::BLACK);
        director->getRunningScene()->visit(*renderer, engine::AffineTransform::IDENTITY, false);
        renderer->endFrame();
        if (const char* dir = std::getenv("PANDA_SCREENSHOT_DIR"))
            IMG_SavePNG(surface, (fs::path(dir) / name).c_str());
        long long sum = 0;
        const auto* px = static_cast<const Uint32*>(surface->pixels);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 800; ++x) {
                SDL_Color c;
                SDL_GetRGBA(px[y * (surface->pitch / 4) + x], surface->format, &c.r, &c.g, &c.b, &c.a);
                sum += c.r + c.g + c.b;
            }
        return sum;
    }
    void killWave(BattleScene* b) {
        for (auto* m : b->getEnemys())
            m->beHit(100000000);
        frames(65);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer;
};

TEST_F(BattleSceneScreenshotTest, WaveFireGoArrowTransferPointAndBossPanel) {
    BattleScene* b = startField(10300);
    ASSERT_NE(b, nullptr);
    frames(200); // the intro
    ASSERT_TRUE(b->getBattleRunning());
    Player* hero = b->getPlayer();
    hero->setInvincible(true);
    hero->setPosition(Vec2(450, 160));
    for (int i = 0; i < 4; ++i) {
        b->attackButtonClick(nullptr, TouchType::BEGAN);
        frames(12);
    }
    const long long fight = shoot("battle-wave-fight.png");

    b->onClickSkill1(nullptr, TouchType::BEGAN);
    frames(6);
    EXPECT_TRUE(b->getFireOverlay()->isVisible());
    EXPECT_NE(shoot("battle-skill-fire.png"), fight);
    frames(120);

    killWave(b);
    killWave(b);
    ASSERT_TRUE(b->getGoShown());
    frames(150); // the loot collected, the arrow blinking
    auto* go = engine::ui::UIHelper::seekNodeByNameOrNull(b->getUIRoot(), "goItem");
    ASSERT_NE(go, nullptr);
    for (int i = 0; i < 60 && !go->isVisible(); ++i)
        frames(1);
    EXPECT_NE(shoot("battle-go-arrow.png"), fight);

    b->backgroundMoveEnd(nullptr);
    killWave(b);
    ASSERT_TRUE(b->getTransPointShown());
    frames(20);
    EXPECT_NE(shoot("battle-transfer-point.png"), fight);

    // The second field's last level brings the lion and its panel.
    MapInfoMgr::getInstance()->enterTransFB();
    director->replaceScene(BattleScene::createScene());
    frames(1);
    b = battle();
    ASSERT_NE(b, nullptr);
    frames(60);
    for (int level = 0; level < 2; ++level) {
        while (!b->getGoShown())
            killWave(b);
        b->backgroundMoveEnd(nullptr);
    }
    while (b->getEnemys().size() != 2)
        killWave(b); // wave 109: the lion and a rabbit
    frames(60);      // the panel slides in
    auto* boss = engine::ui::UIHelper::seekNodeByNameOrNull(b->getUIRoot(), "Boss");
    ASSERT_NE(boss, nullptr);
    EXPECT_FLOAT_EQ(boss->getPositionX(), 530.f);
    EXPECT_NE(shoot("battle-boss-panel.png"), fight);
}
