// The busiest fight drawn the fast way (batched quads, culled quads, bitmap labels as one texture;
// without batching, as on the software renderer, scaled parts from their pre-stretched copies)
// looks as it does drawn one primitive at a time: the hero, five partners and the ten-monster
// wave with the game's pictures and armatures, damage numbers flying, compared pixel by pixel at
// several moments. Only where a label sits between pixels may its edge differ, on a handful of
// pixels, and the composed background may round its blending a step or three (of 255) otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "ScreenshotSupport.h"
#include "engine/core/NotificationCenter.h"
#include "game/actors/Monster.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"
#include "game/battle/BattleEntry.h"

namespace fs = std::filesystem;

class BusyFightPictureTest : public ScreenshotFixture {
protected:
    void SetUp() override {
        BattleSceneFixture::SetUp();
        if (!fs::exists(fs::path(PANDA_ASSETS_DIR) / "armatures/panda/skeleton.xml"))
            GTEST_SKIP() << "generated assets missing";
        openCanvas();
        engine::ArmatureDataManager::getInstance()->clear();
        BattleEntry::preloadArmatures();
        for (int stage : {90000, 10100, 10200})
            profile->setAllStageInfo(stage, 3);
        profile->setMaxPartnerFormation(9);
        const int partners[5] = {11, 12, 21, 22, 31};
        for (int i = 0; i < 5; ++i) {
            PartnerInfoManager::getInstance()->partnerLvUp(partners[i]);
            profile->setPartnerFormation(i, partners[i]);
            PartnerInfoManager::getInstance()->setPartnerHp(
                partners[i], PartnerInfoManager::getInstance()->getBlood(partners[i], 0));
        }
    }

    std::vector<Uint32> draw(bool direct, bool batching = true) {
        renderer->setDirectDrawing(direct);
        renderer->setBatching(batching); // on: as on an accelerated renderer
        shoot(std::string(direct     ? "busy-fight-direct"
                          : batching ? "busy-fight-fast"
                                     : "busy-fight-copies") +
              std::to_string(shots++) + ".png");
        const auto* px = static_cast<const Uint32*>(surface->pixels);
        return std::vector<Uint32>(px, px + surface->w * surface->h);
    }

    int shots = 0;
    struct Difference {
        int worst = 0;     // the largest difference of one channel
        int different = 0; // pixels differing by more than 4 in a channel
    };
    Difference compare(const std::vector<Uint32>& a, const std::vector<Uint32>& b) const {
        Difference d;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i] == b[i]) continue;
            int worst = 0;
            for (int shift : {0, 8, 16, 24})
                worst = std::max(worst, std::abs(static_cast<int>((a[i] >> shift) & 0xff) -
                                                 static_cast<int>((b[i] >> shift) & 0xff)));
            d.worst = std::max(d.worst, worst);
            if (worst > 4) ++d.different;
        }
        return d;
    }
};

TEST_F(BusyFightPictureTest, TheFastWayDrawsTheSamePicture) {
    BattleScene* b = startField(10201);
    ASSERT_NE(b, nullptr);
    while (b->getCurLevelIndex() == 0 && !b->getEnemys().empty())
        for (auto* m : b->getEnemys()) {
            m->removeFromParent();
            engine::NotificationCenter::getInstance()->postNotification("enemyDead", m);
        }
    b->backgroundMoveEnd(nullptr);
    for (auto* m : b->getEnemys()) {
        m->setMaxHealth(1 << 30);
        m->setHealth(1 << 30);
    }
    b->getPlayer()->setInvincible(true);
    frames(200);
    ASSERT_GE(b->getEnemys().size(), 10u);
    ASSERT_EQ(b->getpartners().size(), 5u);
    draw(false); // pictures and labels loaded
    int fastCalls = 0, directCalls = 0;
    for (int moment = 0; moment < 4; ++moment) {
        for (int i = 0; i < 4; ++i) {
            b->attackButtonClick(nullptr, BattleScene::TouchType::BEGAN);
            frames(10);
        }
        const auto direct = draw(true);
        directCalls = std::max(directCalls, renderer->stats().drawCalls);
        const auto fast = draw(false);
        fastCalls = std::max(fastCalls, renderer->stats().drawCalls);
        const Difference d = compare(direct, fast);
        // At most a thousandth of the screen, at the edges of labels placed between pixels.
        EXPECT_LE(d.different, 384) << "moment " << moment << ": worst channel difference " << d.worst;
        std::printf("moment %d: %d pixels differ by more than 4 (worst %d)\n", moment, d.different, d.worst);
        // Copies as on the software renderer: the second frame draws scaled parts pre-stretched.
        renderer->clearCaches();
        const auto stretchedEachTime = draw(false, false);
        const auto copies = draw(false, false);
        EXPECT_GT(renderer->cachedScaledPartCount(), 0u);
        // A pre-stretched part is what SDL stretches it to on each copy; only the blend's rounding
        // differs a step or three, as this canvas is not in the pictures' format.
        const Difference p = compare(stretchedEachTime, copies);
        EXPECT_EQ(p.different, 0) << "moment " << moment << ": worst channel difference " << p.worst;
        EXPECT_LE(p.worst, 4) << "moment " << moment;
        const Difference c = compare(direct, copies);
        EXPECT_LE(c.different, 384) << "moment " << moment << " (copies): worst channel difference "
                                    << c.worst;
        std::printf("moment %d, copies: %d pixels differ by more than 4 (worst %d)\n", moment, c.different,
                    c.worst);
    }
    std::printf("draw calls: direct %d, fast %d\n", directCalls, fastCalls);
    EXPECT_LT(fastCalls * 3, directCalls);
}

// In a window the design area is scaled into (640 x 600: 0.8, letterboxed above and below), the
// composed background's edge columns are the layers' own, as drawn one by one: its margin never
// reaches past the layers' ends, which would blend the clear colour into the screen's edge. (The
// edges of the layers' shapes differ a few steps anywhere: composed and then scaled once, against
// each layer scaled by itself; a row here and there, never a whole column.)
TEST_F(BusyFightPictureTest, AScaledWindowKeepsTheFieldsEdgeColumns) {
    closeCanvas();
    openCanvas(640, 600);
    patch = SDL_Rect{0, 0, 640, 600};
    BattleScene* b = startField(10201);
    ASSERT_NE(b, nullptr);
    frames(30);
    const auto direct = draw(true);
    const auto composed = draw(false, false);
    for (int x : {0, 1, 638, 639}) {
        int rows = 0; // of the design area's 384, those differing by more than 4 in a channel
        for (int y = 108; y < 492; ++y) {
            const Uint32 a = direct[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)];
            const Uint32 c = composed[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)];
            int worst = 0;
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xff) -
                                                 static_cast<int>((c >> shift) & 0xff)));
            if (worst > 4) ++rows;
        }
        std::printf("column %d: %d rows differ\n", x, rows);
        EXPECT_LE(rows, 40) << "column " << x;
    }
}
