// The game's own pictures and widgets through the SDL renderer: a battle background, a radial
// cooldown dial at 30 %, Chinese labels, a tinted and flipped portrait, letterboxed into a 16:9
// output. Skipped when the generated assets are not there. With PANDA_SCREENSHOT_DIR set the
// frames are written there (the pictures in docs/screenshots come from here).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/FileUtils.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "engine/render/LibraryCaches.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Text.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

class Showcase : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(fs::path(PANDA_ASSETS_DIR) / "battle_skill1_1.png") ||
            !fs::exists(fs::path(PANDA_ASSETS_DIR) / "battleView/bg_1_1.png"))
            GTEST_SKIP() << "generated assets missing";
        FileUtils::getInstance()->setAssetsRoot(PANDA_ASSETS_DIR);
        TextureCache::getInstance()->removeAll();
        testsupport::warmFonts();
        scene = Scene::create();
        scene->retain();
    }
    void TearDown() override {
        if (scene) scene->release();
        AutoreleasePool::getInstance()->clear();
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
    void draw(int w, int h) {
        if (!surface) {
            surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
            sdl = SDL_CreateSoftwareRenderer(surface);
            renderer = std::make_unique<SdlRenderer>(sdl);
            renderer->setPresentOnEndFrame(false);
        }
        renderer->beginFrame({800, 480}, Color4B::BLACK);
        scene->visit(*renderer, AffineTransform::IDENTITY, false);
        renderer->endFrame();
    }
    SDL_Color at(float designX, float designY) const {
        Vec2 p = renderer->designToPixel({designX, designY});
        Uint32 v = static_cast<const Uint32*>(
            surface->pixels)[static_cast<int>(p.y) * (surface->pitch / 4) + static_cast<int>(p.x)];
        SDL_Color c;
        SDL_GetRGBA(v, surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    void save(const std::string& name) const {
        if (const char* dir = std::getenv("PANDA_SCREENSHOT_DIR"))
            IMG_SavePNG(surface, (fs::path(dir) / name).c_str());
    }
    static int diff(SDL_Color a, SDL_Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    Scene* scene = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

// A skill button: the dim picture under a dial that sweeps the bright one clockwise from 12.
ui::ProgressTimer* addDial(Scene* scene, const Vec2& at, float percent) {
    Sprite* under = Sprite::create("battle_skill1_2.png");
    under->setPosition(at);
    under->setScale(2.f);
    scene->addChild(under);
    auto* dial = ui::ProgressTimer::create(Sprite::create("battle_skill1_1.png"));
    dial->setType(ui::ProgressTimer::Type::RADIAL);
    dial->setPercentage(percent);
    dial->setPosition(at);
    dial->setScale(2.f);
    scene->addChild(dial);
    return dial;
}

TEST_F(Showcase, RadialDialAtThirtyPercentCoversTheFirstThirtyPercentClockwise) {
    Node* bg = Node::create(); // an empty stand-in, so the picture stays small
    scene->addChild(bg);
    addDial(scene, {400, 240}, 30.f);
    draw(800, 480);
    save("radial-dial-30.png");
    // Compare with the picture without the dial: only the swept part changes.
    SDL_Color sweptAt1 = at(400 + 40, 240 + 50); // about 1 o'clock
    SDL_Color restAt7 = at(400 - 40, 240 - 50);  // about 7 o'clock
    SDL_Color restAt11 = at(400 - 40, 240 + 50); // about 11 o'clock
    scene->removeAllChildren();
    scene->addChild(bg);
    addDial(scene, {400, 240}, 0.f);
    draw(800, 480);
    EXPECT_GT(diff(sweptAt1, at(400 + 40, 240 + 50)), 30);
    EXPECT_LT(diff(restAt7, at(400 - 40, 240 - 50)), 4);
    EXPECT_LT(diff(restAt11, at(400 - 40, 240 + 50)), 4);
}

TEST_F(Showcase, ABattleScreenLetterboxedIntoSixteenByNine) {
    Sprite* bg = Sprite::create("battleView/bg_1_1.png");
    bg->setPosition(400, 240);
    scene->addChild(bg);
    Sprite* panda = Sprite::create("Dialog/panda.png");
    panda->setPosition(160, 200);
    panda->setScale(0.8f);
    scene->addChild(panda);
    Sprite* tinted = Sprite::create("Dialog/panda.png");
    tinted->setPosition(420, 200);
    tinted->setScale(0.8f);
    tinted->setFlippedX(true);
    tinted->setColor(Color3B(255, 120, 120));
    scene->addChild(tinted);
    addDial(scene, {640, 90}, 30.f);
    auto* title = ui::Text::create("熊猫人 第一章 森林", "", 36.f);
    title->setTextColor(Color4B(255, 240, 160, 255));
    title->setPosition({400, 430});
    scene->addChild(title);
    auto* tip = ui::Text::create("点击技能按钮释放技能，冷却时间 30%", "", 20.f);
    tip->setPosition({400, 30});
    scene->addChild(tip);

    draw(640, 360); // 16:9, small enough to keep in the docs
    save("letterbox-16x9.png");
    EXPECT_EQ(renderer->getViewport(), Rect(20, 0, 600, 360));
    // The bars are black; the picture fills the viewport.
    const Uint32* px = static_cast<const Uint32*>(surface->pixels);
    EXPECT_EQ(px[180 * (surface->pitch / 4) + 10] & 0x00FFFFFFu, 0u);
    EXPECT_EQ(px[180 * (surface->pitch / 4) + 630] & 0x00FFFFFFu, 0u);
    EXPECT_NE(px[180 * (surface->pitch / 4) + 22] & 0x00FFFFFFu, 0u);
    // The flipped, tinted portrait mirrors the plain one, redder.
    // (Averaged over a patch: a pixel's neighbour across an outline differs a lot.)
    auto patch = [&](float cx, float cy) {
        int r = 0, g = 0, b = 0, n = 0;
        for (float dx = -6; dx <= 6; dx += 1.f)
            for (float dy = -6; dy <= 6; dy += 1.f, ++n) {
                SDL_Color c = at(cx + dx, cy + dy);
                r += c.r;
                g += c.g;
                b += c.b;
            }
        return SDL_Color{static_cast<Uint8>(r / n), static_cast<Uint8>(g / n), static_cast<Uint8>(b / n),
                         255};
    };
    SDL_Color left = patch(160 - 40, 200 + 60), mirrored = patch(420 + 40, 200 + 60);
    EXPECT_NEAR(mirrored.r, left.r, 8);
    EXPECT_NEAR(mirrored.g, left.g * 120 / 255, 8);
    EXPECT_NEAR(mirrored.b, left.b * 120 / 255, 8);
}

TEST_F(Showcase, TheStringTableSAndLayoutsChineseTextRenders) {
    const char* lines[] = {"熊猫人", "开始游戏", "继续游戏",   "英雄之家",     "伙伴之家",      "任务",
                           "成就",   "商店",     "金币不足！", "装备强化成功", "恭喜获得新伙伴"};
    float y = 450.f;
    for (const char* l : lines) {
        auto* t = ui::Text::create(l, "", 28.f);
        t->setPosition({400, y});
        scene->addChild(t);
        y -= 40.f;
    }
    draw(800, 480);
    save("chinese-text.png");
    // Every line left ink on its row.
    y = 450.f;
    for (size_t i = 0; i < std::size(lines); ++i, y -= 40.f) {
        int lit = 0;
        for (float x = 300; x < 500; x += 1.f)
            for (float dy = -12; dy <= 12; dy += 2.f) {
                SDL_Color c = at(x, y + dy);
                lit += c.r + c.g + c.b > 300;
            }
        EXPECT_GT(lit, 40) << lines[i];
    }
    EXPECT_EQ(renderer->stats().textBuilds, static_cast<int>(std::size(lines)));
}

} // namespace
