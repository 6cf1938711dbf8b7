// The battle's arithmetic: reach edges, knock-back and its limits, the step chain, the hero's
// walk limits, the gold counter, the cooldown dials, automatic healing and the stage music.
#include "game/battle/BattleRules.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"

using engine::Vec2;

TEST(BattleRulesReach, EdgesAreStrict) {
    struct Case {
        Vec2 enemy;
        int facing;
        const char* step;
        bool hit;
    };
    const Vec2 hero(300, 150);
    const Case cases[] = {
        {{519, 150}, 1, "attack1_1", true},  // 219 in front
        {{520, 150}, 1, "attack1_1", false}, // 220 in front
        {{261, 150}, 1, "attack1_1", true},  // 39 behind
        {{250, 150}, 1, "attack1_1", false}, // 50 behind
        {{260, 150}, 1, "attack1_1", false}, // 40 behind
        {{81, 150}, -1, "attack2_1", true},  // 219 in front, facing left
        {{80, 150}, -1, "attack2_1", false},
        {{339, 150}, -1, "attack2_1", true},  // 39 behind, facing left
        {{350, 150}, -1, "attack2_1", false}, // 50 behind, facing left
        {{400, 229}, 1, "attack1_1", true},   // 79 above
        {{400, 230}, 1, "attack1_1", false},  // 80 above
        {{400, 71}, 1, "attack1_1", true},    // 79 below
        {{400, 70}, 1, "attack1_1", false},
        {{699, 249}, 1, "attack6_2", true}, // skill 3: 400 forward, 100 up
        {{700, 150}, 1, "attack6_1", false},
        {{400, 250}, 1, "attack6_3", false},
        {{400, 71}, 1, "attack6_3", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BattleRules::inRange(hero, c.enemy, c.facing, c.step, false), c.hit)
            << c.step << " at " << c.enemy.x << "," << c.enemy.y;
    EXPECT_TRUE(BattleRules::inRange(hero, Vec2(790, 470), 1, "attack7_2", true));
    EXPECT_FALSE(BattleRules::inRange(hero, Vec2(400, 150), 0, "attack1_1", false));
}

TEST(BattleRulesKnockBack, RepelZeroNudgesRepelHundredThrows) {
    engine::Random::seed(7);
    for (int i = 0; i < 200; ++i) {
        auto k = BattleRules::knockBack("attack1_1", Vec2(300, 150), Vec2(400, 150), 1, 0);
        EXPECT_EQ(k.targetX, 405);
        EXPECT_EQ(k.duration, 0.f);
        auto t = BattleRules::knockBack("attack2_1", Vec2(300, 150), Vec2(400, 150), 1, 100);
        EXPECT_EQ(t.targetX, 520); // 220 in front of the hero
        auto l = BattleRules::knockBack("attack2_1", Vec2(300, 150), Vec2(200, 150), -1, 100);
        EXPECT_EQ(l.targetX, 80);
    }
    // Far enough already: stays.
    EXPECT_EQ(BattleRules::knockBack("attack1_1", Vec2(100, 150), Vec2(330, 150), 1, 100).targetX, 330);
}

TEST(BattleRulesKnockBack, SpecialSteps) {
    auto third = BattleRules::knockBack("attack3_2", Vec2(300, 150), Vec2(400.7f, 150), 1, 100);
    EXPECT_EQ(third.targetX, 400);
    auto push = BattleRules::knockBack("attack4_6", Vec2(300, 150), Vec2(400, 150), -1, 0);
    EXPECT_EQ(push.targetX, 380);
    EXPECT_FLOAT_EQ(push.duration, 0.2f);
    EXPECT_EQ(BattleRules::knockBack("attack5_1", Vec2(300, 150), Vec2(400, 150), 1, 0).targetX, 420);
}

TEST(BattleRulesKnockBack, FieldLimits) {
    EXPECT_EQ(BattleRules::clampKnockBackX(790), 770);
    EXPECT_EQ(BattleRules::clampKnockBackX(10), 25);
    EXPECT_EQ(BattleRules::clampKnockBackX(25), 25);
    EXPECT_EQ(BattleRules::clampKnockBackX(770), 770);
    EXPECT_EQ(BattleRules::clampKnockBackX(400), 400);
}

TEST(BattleRulesCritical, AboutOneInTen) {
    engine::Random::seed(42);
    int crit = 0;
    for (int i = 0; i < 20000; ++i)
        crit += BattleRules::rollCritical() ? 1 : 0;
    EXPECT_NEAR(crit / 20000.0, 0.10, 0.01);
    EXPECT_TRUE(BattleRules::stepDazes("attack6_3"));
    EXPECT_TRUE(BattleRules::stepDazes("attack7_5"));
    EXPECT_FALSE(BattleRules::stepDazes("attack6_2"));
}

TEST(BattleRulesSteps, ChainAndLastSteps) {
    EXPECT_EQ(BattleRules::nextStep("attack4_1"), "attack4_2");
    EXPECT_EQ(BattleRules::nextStep("attack3_1"), "attack3_2");
    EXPECT_EQ(BattleRules::nextStep("attack7_4"), "attack7_5");
    EXPECT_EQ(BattleRules::nextStep("NULL"), "NULL");
    EXPECT_EQ(BattleRules::moveOf("attack7_3"), 7);
    EXPECT_EQ(BattleRules::moveOf("NULL"), 0);
    for (const char* last : {"attack1_1", "attack2_1", "attack3_2", "attack4_6", "attack5_3", "attack6_3"})
        EXPECT_TRUE(BattleRules::isLastStep(last)) << last;
    for (const char* mid : {"attack3_1", "attack4_5", "attack5_1", "attack7_5", "NULL"})
        EXPECT_FALSE(BattleRules::isLastStep(mid)) << mid;
    EXPECT_EQ(BattleRules::queuedStepForAnimation("act01"), "attack2_1");
    EXPECT_EQ(BattleRules::queuedStepForAnimation("act02"), "attack3_1");
    EXPECT_EQ(BattleRules::queuedStepForAnimation("act03"), "attack1_1");
}

TEST(BattleRulesWalk, SpeedsAndOutwardLimits) {
    struct Case {
        Vec2 from;
        int sx, sy;
        Vec2 to;
    };
    const Case cases[] = {
        {{100, 100}, 1, 0, {106, 100}}, {{100, 100}, 0, 1, {100, 103}}, {{100, 100}, 1, 1, {104, 102}},
        {{100, 100}, -1, -1, {96, 98}}, {{100, 260}, 0, 1, {100, 260}}, {{100, 260}, 0, -1, {100, 257}},
        {{100, 256}, 0, 1, {100, 259}}, {{100, 59}, 0, -1, {100, 59}},  {{100, 59}, 0, 1, {100, 62}},
        {{-1, 100}, -1, 0, {-1, 100}},  {{0, 100}, -1, 0, {-6, 100}},   {{-1, 100}, 1, 0, {5, 100}},
        {{801, 100}, 1, 0, {801, 100}}, {{801, 100}, 1, 1, {801, 102}}, {{800, 100}, 1, 0, {806, 100}},
    };
    for (const auto& c : cases) {
        Vec2 to = BattleRules::heroStep(c.from, c.sx, c.sy);
        EXPECT_FLOAT_EQ(to.x, c.to.x) << c.from.x << "," << c.from.y << " " << c.sx << c.sy;
        EXPECT_FLOAT_EQ(to.y, c.to.y) << c.from.x << "," << c.from.y << " " << c.sx << c.sy;
    }
}

TEST(BattleRulesShake, ModesShiftTheAxes) {
    auto both = BattleRules::shakePoints(Vec2(10, 10), 1);
    EXPECT_EQ(both.first, Vec2(7, 6));
    EXPECT_EQ(both.second, Vec2(13, 14));
    EXPECT_EQ(BattleRules::shakePoints(Vec2(0, 0), 2).first, Vec2(0, -4));
    EXPECT_EQ(BattleRules::shakePoints(Vec2(0, 0), 3).second, Vec2(3, 0));
}

TEST(BattleRulesGold, CountsUpInDecimalStepsAndDropsAtOnce) {
    bool counting = false;
    int shown = 0, frames = 0;
    while (true) {
        shown = BattleRules::stepShownGold(shown, 23456, counting);
        ++frames;
        if (!counting) break;
        ASSERT_LT(frames, 100);
    }
    EXPECT_EQ(shown, 23456);
    // 2 x 10000, 3 x 1000, 4 x 100, 5 x 10, then 1s until one short.
    EXPECT_EQ(frames, 2 + 3 + 4 + 5 + 5);
    EXPECT_EQ(BattleRules::stepShownGold(500, 100, counting), 100);
    EXPECT_FALSE(counting);
    EXPECT_EQ(BattleRules::stepShownGold(99, 100, counting), 100);
}

TEST(BattleRulesCoolDown, TenSecondDialFreesTheButtonAfter600Frames) {
    float rate = BattleRules::coolDownRate(10.f);
    EXPECT_NEAR(rate, 100.f / 600.f, 1e-5f);
    float dial = 100.f;
    int frames = 0;
    bool enabled = false;
    while (!enabled && frames < 1000) {
        enabled = BattleRules::stepCoolDown(dial, rate);
        if (!enabled) ++frames;
    }
    EXPECT_EQ(frames, 600);
    float empty = 0.f;
    EXPECT_TRUE(BattleRules::stepCoolDown(empty, rate)); // a dial at 0 frees the button next frame
}

TEST(BattleRulesHeal, AutoHealThreshold) {
    EXPECT_TRUE(BattleRules::wantsAutoHeal(50, 10, 100, 2));
    EXPECT_TRUE(BattleRules::wantsAutoHeal(50, 30, 100, 1));
    EXPECT_FALSE(BattleRules::wantsAutoHeal(50, 50, 100, 1)); // 50 is not below 50
    EXPECT_FALSE(BattleRules::wantsAutoHeal(50, 10, 100, 0));
    EXPECT_FALSE(BattleRules::wantsAutoHeal(50, 0, 100, 3)); // dead heroes do not drink
    EXPECT_FALSE(BattleRules::wantsAutoHeal(0, 1, 100, 3));
    EXPECT_FALSE(BattleRules::wantsAutoHeal(50, 10, 0, 3));
}

TEST(BattleRulesMusic, ByStage) {
    const std::pair<int, int> cases[] = {{90000, 9}, {10300, 9}, {29999, 9}, {30301, 3},  {49999, 3},
                                         {50601, 4}, {60101, 8}, {70601, 9}, {80301, 10}, {95000, -1}};
    for (auto [stage, music] : cases)
        EXPECT_EQ(BattleRules::stageMusic(stage), music) << stage;
    EXPECT_EQ(BattleRules::bossPortrait(1303), "partnerIcon/boss01icon.png");
    EXPECT_EQ(BattleRules::bossPortrait(6603), "partnerIcon/boss02icon.png");
    EXPECT_EQ(BattleRules::bossPortrait(8603), "partnerIcon/boss10icon.png");
}
