// A whole stage played headless from the command line: 10300 and its second field 10301, driven
// by scripted stick and attack input, through both levels, the transfer point and the three
// levels of the second field to the lion's death.
#include <gtest/gtest.h>

#include <cmath>

#include "BattleSceneFixture.h"
#include "game/actors/Monster.h"
#include "game/actors/Player.h"
#include "game/battle/BattleEntry.h"
#include "game/battle/LootDraw.h"

using engine::Vec2;
using TouchType = BattleScene::TouchType;

namespace {
// The stick direction from a wanted step (dx, dy).
JoystickEnum stickToward(float dx, float dy) {
    const int sx = dx > 6 ? 1 : dx < -6 ? -1 : 0;
    const int sy = dy > 3 ? 1 : dy < -3 ? -1 : 0;
    static const JoystickEnum table[3][3] = {
        {D_LEFT_DOWN, D_LEFT, D_LEFT_UP}, {D_DOWN, DEFAULT, D_UP}, {D_RIGHT_DOWN, D_RIGHT, D_RIGHT_UP}};
    return table[sx + 1][sy + 1];
}

// The money of every monster of a field.
int fieldGold(int stageId) {
    auto* map = MapInfoMgr::getInstance();
    auto row = map->getFBData(stageId);
    int gold = 0;
    for (int k = 1; k <= 4; ++k)
        for (int wave : Qeb_Utility::split_i(row["stage" + std::to_string(k)], ";"))
            for (int id : Qeb_Utility::split_i(map->getMonsterGroup(wave)["monsterID"], "|"))
                gold += std::atoi(map->getMonsterData(id)["money"].c_str());
    return gold;
}
int fieldMonsters(int stageId) {
    auto* map = MapInfoMgr::getInstance();
    auto row = map->getFBData(stageId);
    int n = 0;
    for (int k = 1; k <= 4; ++k)
        for (int wave : Qeb_Utility::split_i(row["stage" + std::to_string(k)], ";"))
            n += static_cast<int>(Qeb_Utility::split_i(map->getMonsterGroup(wave)["monsterID"], "|").size());
    return n;
}
} // namespace

using BattleSceneScenarioTest = BattleSceneFixture;
constexpr int kStrong = 100000000;

TEST_F(BattleSceneScenarioTest, Stage10300ThroughTheTransferPointToTheLionsDeath) {
    // The closing dialogue and the result are the result layer's story: the run ends where the
    // lion's death hands over to them.
    int results = 0;
    BattleScene::overlays().gameOver = [&results](BattleScene*, bool won) { results += won ? 1 : 100; };
    engine::Random::seed(7); // a run in which three boxes fall
    director->runWithScene(engine::Scene::create());
    const int startGold = profile->getMoney();
    const int startLevel = profile->getPlayerLV(), startExp = profile->getExp();
    const int startItems =
        static_cast<int>(profile->getBackPack().size()) + profile->getItemNum(LootDraw::kBottle);
    // A slot that has won 1-3 before: its first-entry lesson (the hero waits while skill 2 flies
    // in) is not what this fight is about.
    profile->setAllStageInfo(90000, 3);
    profile->setAllStageInfo(10300, 3);
    ASSERT_TRUE(BattleEntry::enterFromCommandLine(1, 10300));
    profile = PlayerInfoMgr::getInstance();
    const int startKills = profile->getEnemyDeadNum();

    BattleScene* current = nullptr;
    int fields = 0, attackCooldown = 0;
    int boxes = 0;
    int carriedFrames = -1, carriedCombo = -1, carriedHp = -1, firstFieldKills = 0;
    bool sawGoArrow = false, sawTransPoint = false;
    for (int frame = 0; frame < 60 * 60 * 10; ++frame) {
        frames(1);
        BattleScene* b = battle();
        if (!b) continue;
        // A new field's scene (its hero not yet strengthened; scenes may reuse an address).
        if (b != current || !b->getPlayer()->getInvincible()) {
            current = b;
            ++fields;
            Player* hero = b->getPlayer();
            ASSERT_NE(hero, nullptr);
            if (fields == 2) {
                // What the first field handed over.
                EXPECT_EQ(b->getStageId(), 10301);
                EXPECT_EQ(MapInfoMgr::getInstance()->getBackgroundFBID(), 10300);
                EXPECT_EQ(b->getIntroStartFrame(), 115);
                EXPECT_EQ(hero->getHealth(), carriedHp);
                EXPECT_EQ(b->getComboCount(), carriedCombo);
                EXPECT_GE(b->getBattleFrames(), carriedFrames);
            }
            // A hero made strong enough for the stage: it cannot be hurt and fells a monster a blow.
            hero->setInvincible(true);
            hero->setAttackDamage(kStrong);
        }
        if (b->getGameOverShown()) {
            boxes += b->getItemDropCount();
            break;
        }
        Player* hero = b->getPlayer();
        hero->setAttackDamage(kStrong); // a level-up reloads the statistics
        const Vec2 at = hero->getPosition();
        if (b->getTransPointShown()) {
            sawTransPoint = true;
            if (carriedFrames < 0) {
                auto* record = BattleInfoMgr::getInstance();
                carriedFrames = record->getCurPassFPSs();
                carriedCombo = record->getComboNum();
                carriedHp = record->getCurHP();
                firstFieldKills = b->getKills();
                boxes += b->getItemDropCount();
            }
            const Vec2 target = b->getTransPoint()->getPosition() + Vec2(0, -70);
            b->onDirection(stickToward(target.x - at.x, target.y - at.y));
            continue;
        }
        if (b->getGoShown()) {
            sawGoArrow = true;
            b->onDirection(D_RIGHT);
            continue;
        }
        auto enemies = b->getEnemys();
        if (enemies.empty()) {
            b->onDirection(DEFAULT);
            continue;
        }
        Monster* nearest = nullptr;
        float best = 1e9f;
        for (auto* m : enemies) {
            if (m->getState() == "dead") continue;
            float d = m->getPosition().distance(at);
            if (d < best) best = d, nearest = m;
        }
        if (!nearest) {
            b->onDirection(DEFAULT);
            continue;
        }
        const Vec2 e = nearest->getPosition();
        const float side = e.x >= at.x ? -1.f : 1.f; // stand on the near side, facing it
        const Vec2 spot(std::clamp(e.x + side * 110.f, 10.f, 790.f), std::clamp(e.y, 62.f, 254.f));
        const JoystickEnum dir = stickToward(spot.x - at.x, spot.y - at.y);
        const bool facingIt = (e.x >= at.x) == hero->getFlipped();
        if (dir == DEFAULT && !facingIt) {
            b->onDirection(e.x >= at.x ? D_RIGHT : D_LEFT);
        } else {
            b->onDirection(dir);
        }
        if (--attackCooldown <= 0 && std::fabs(e.x - at.x) < 200.f && std::fabs(e.y - at.y) < 60.f &&
            facingIt) {
            b->onDirection(DEFAULT);
            b->attackButtonClick(nullptr, TouchType::BEGAN);
            attackCooldown = 20;
        }
    }
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(fields, 2);
    EXPECT_TRUE(sawGoArrow);
    EXPECT_TRUE(sawTransPoint);
    ASSERT_TRUE(current->getGameOverShown()) << "the lion still stands after ten minutes";
    EXPECT_TRUE(current->getEnemys().empty());
    EXPECT_EQ(results, 1);
    EXPECT_EQ(MapInfoMgr::getInstance()->getCurStage(), 0);

    // Every monster of both fields was counted, the lion among them.
    const int monsters = fieldMonsters(10300) + fieldMonsters(10301);
    EXPECT_EQ(firstFieldKills, fieldMonsters(10300));
    EXPECT_EQ(profile->getEnemyDeadNum() - startKills, monsters);
    EXPECT_EQ(profile->getBossDeadTimes(1303), 1);
    EXPECT_EQ(store()->getIntegerForKey("Save1_enemyDeadNum", -1), profile->getEnemyDeadNum());
    // Every coin was picked up or collected.
    EXPECT_EQ(profile->getMoney() - startGold, fieldGold(10300) + fieldGold(10301));
    // Experience was paid for the kills.
    EXPECT_TRUE(profile->getPlayerLV() > startLevel || profile->getExp() > startExp);
    // Every box that fell ended in the backpack or the bottle count.
    const int items =
        static_cast<int>(profile->getBackPack().size()) + profile->getItemNum(LootDraw::kBottle);
    EXPECT_GE(boxes, 1);
    EXPECT_EQ(items - startItems, boxes);
    std::printf("scenario: %d boxes, %d battle frames, combo %d\n", boxes, current->getBattleFrames(),
                current->getComboCount());
    EXPECT_GE(current->getComboCount(), monsters / 2);
}
