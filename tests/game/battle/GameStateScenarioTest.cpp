// Several games in one process: GameState::reset() drops the profile, the partner levels, the
// battle record, the save store, sound and the host channel, keeps the catalogues, and the same
// seeded fight then plays out exactly as it did the first time.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "BattleSceneFixture.h"
#include "game/actors/Monster.h"
#include "game/actors/Player.h"
#include "game/battle/BattleEntry.h"
#include "game/foundation/GameState.h"

using TouchType = BattleScene::TouchType;

namespace {

struct Outcome {
    int frames = 0, kills = 0, enemies = 0, heroHp = 0, combo = 0, gold = 0, exp = 0;
    float heroX = 0.f, heroY = 0.f;
    bool operator==(const Outcome& o) const {
        return std::tie(frames, kills, enemies, heroHp, combo, gold, exp, heroX, heroY) ==
               std::tie(o.frames, o.kills, o.enemies, o.heroHp, o.combo, o.gold, o.exp, o.heroX, o.heroY);
    }
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "frames " << o.frames << " kills " << o.kills << " enemies " << o.enemies << " hp "
               << o.heroHp << " combo " << o.combo << " gold " << o.gold << " exp " << o.exp << " at "
               << o.heroX << "," << o.heroY;
}

} // namespace

class GameStateScenarioTest : public BattleSceneFixture {
protected:
    // Slot 1 enters 1-1 from the command line; the hero walks at the nearest monster and strikes.
    Outcome playOnce() {
        engine::Random::seed(7);
        director->runWithScene(engine::Scene::create());
        EXPECT_TRUE(BattleEntry::enterFromCommandLine(1, 10100));
        for (int frame = 0; frame < 1500; ++frame) {
            frames(1);
            BattleScene* b = battle();
            if (!b || !b->getPlayer()) continue;
            Player* hero = b->getPlayer();
            const auto enemies = b->getEnemys();
            if (enemies.empty()) {
                b->onDirection(D_RIGHT);
                continue;
            }
            const engine::Vec2 at = hero->getPosition(), e = enemies.front()->getPosition();
            if (std::fabs(e.x - at.x) > 120.f) {
                b->onDirection(e.x > at.x ? D_RIGHT : D_LEFT);
            } else {
                b->onDirection(DEFAULT);
                if (frame % 20 == 0) b->attackButtonClick(nullptr, TouchType::BEGAN);
            }
        }
        Outcome out;
        BattleScene* b = battle();
        EXPECT_NE(b, nullptr);
        if (!b) return out;
        out.frames = b->getBattleFrames();
        out.kills = b->getKills();
        out.enemies = static_cast<int>(b->getEnemys().size());
        out.combo = b->getComboCount();
        out.heroHp = b->getPlayer()->getHealth();
        out.heroX = b->getPlayer()->getPosition().x;
        out.heroY = b->getPlayer()->getPosition().y;
        out.gold = PlayerInfoMgr::getInstance()->getMoney();
        out.exp = PlayerInfoMgr::getInstance()->getExp();
        return out;
    }
};

TEST_F(GameStateScenarioTest, ASecondGameAfterTheResetPlaysAsTheFirst) {
    const Outcome first = playOnce();
    EXPECT_GT(first.kills, 0) << first; // a fight that did something
    EXPECT_GT(GameState::liveStateCount(), 0);

    director->runWithScene(engine::Scene::create());
    frames(2);
    GameState::reset();
    EXPECT_EQ(GameState::liveStateCount(), 0);
    store()->removeKeysWithPrefix("");
    // A fresh profile: no slot loaded, no gold; the catalogues are still there.
    EXPECT_FALSE(PlayerInfoMgr::getInstance()->getIsSlotLoaded());
    EXPECT_FALSE(MapInfoMgr::getInstance()->getFBData(10100)["stage1"].empty());
    EXPECT_TRUE(PartnerInfoManager::getInstance()->getPartnerLevels().empty());

    const Outcome second = playOnce();
    EXPECT_EQ(first, second) << first << "\n" << second;
}
