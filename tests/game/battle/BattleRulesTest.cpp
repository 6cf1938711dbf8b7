// The battle's arithmetic: the knock-back limits, the step chain, the hero's
// walk limits, the gold counter, the cooldown dials, automatic healing and the stage music.
#include "game/battle/BattleRules.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Random.h"

using engine::Vec2;

// Feeds plain values to the static functions of BattleRules and checks the results, with no scene
// or fighters. The rules that run over several frames keep their state with the caller: the gold
// counter takes the shown amount and returns the next one, setting a counting flag, and the
// cooldown dial is changed in place. Those tests therefore loop, feeding each result into the next
// call, with a frame cap so that a rule that never finishes fails instead of hanging.
TEST(BattleRulesKnockBack, FieldLimits) {
    EXPECT_EQ(BattleRules::clampKnockBackX(790), 770);
    EXPECT_EQ(BattleRules::clampKnockBackX(10), 25);
    EXPECT_EQ(BattleRules::clampKnockBackX(25), 25);
    EXPECT_EQ(BattleRules::clampKnockBackX(770), 770);
    EXPECT_EQ(BattleRules::clampKnockBackX(400), 400);
}

TEST(BattleRulesCritical, AboutOneInTen) {
    // The fixed seed makes the count repeatable. Over 20000 rolls at one in ten the share
    // typically strays by about 0.002, so the 0.01 tolerance is wide for the right rate and still
    // rejects a rate such as 0.12.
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
    // "NULL" is an ordinary string standing for no step: it follows itself, belongs to move 0 and
    // is not a last step.
    EXPECT_EQ(BattleRules::nextStep("NULL"), "NULL");
    EXPECT_EQ(BattleRules::moveOf("attack7_3"), 7);
    EXPECT_EQ(BattleRules::moveOf("NULL"), 0);
    for (const char* last : {"attack1_1", "attack2_1", "attack3_2", "attack4_6", "attack5_3", "attack6_3"})
        EXPECT_TRUE(BattleRules::isLastStep(last)) << last;
    for (const char* mid : {"attack3_1", "attack4_5", "attack5_1", "attack7_5", "NULL"})
        EXPECT_FALSE(BattleRules::isLastStep(mid)) << mid;
    // The queued steps form a ring over moves 1 to 3: act01 leads to move 2, act02 to move 3 and
    // act03 back to move 1.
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
    // A straight step is 6 across or 3 up and down; a diagonal one is 4 and 2. The limits test
    // where the hero stands, not where he lands: from y 256 he still reaches 259 and from x 0 he
    // reaches -6, but at 260 or -1 the outward move is refused. Moving back in always works, and a
    // blocked axis leaves the other alone: from 801 a diagonal still climbs 2.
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
    // The two points lie on opposite sides of the position, 3 across and 4 up or down: (10, 10)
    // gives (7, 6) and (13, 14). Mode 1 shifts both axes, mode 2 only y and mode 3 only x.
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
    // The amounts pass 20000, 23000, 23400 and 23450. That leaves 6 to go, which takes five calls,
    // because an amount one short of the goal is not left showing.
    EXPECT_EQ(shown, 23456);
    // 2 x 10000, 3 x 1000, 4 x 100, 5 x 10, then 1s until one short.
    EXPECT_EQ(frames, 2 + 3 + 4 + 5 + 5);
    // A shown amount above the gold, as after spending, falls to it in one call.
    EXPECT_EQ(BattleRules::stepShownGold(500, 100, counting), 100);
    EXPECT_FALSE(counting);
    EXPECT_EQ(BattleRules::stepShownGold(99, 100, counting), 100);

    // Near the top of the int range the counter climbs to the gold and never wraps.
    for (int start : {INT_MAX - 23456, INT_MAX - 9999, INT_MAX - 1, INT_MAX}) {
        shown = start;
        frames = 0;
        do {
            // A sum that wrapped past INT_MAX would come back negative, so comparing with the
            // previous amount catches it. The do-while makes at least one call even when the start
            // already equals the gold.
            const int before = shown;
            shown = BattleRules::stepShownGold(shown, INT_MAX, counting);
            ASSERT_GE(shown, before) << start;
            ASSERT_LT(++frames, 100) << start;
        } while (counting);
        EXPECT_EQ(shown, INT_MAX) << start;
    }
    // The gap between these two does not fit in an int, yet the step must still be the usual 10000
    // upwards.
    EXPECT_EQ(BattleRules::stepShownGold(INT_MIN, INT_MAX, counting), INT_MIN + 10000);
    EXPECT_TRUE(counting);
}

TEST(BattleRulesCoolDown, TenSecondDialFreesTheButtonAfter600Frames) {
    float rate = BattleRules::coolDownRate(10.f);
    // Ten seconds at 60 frames a second is 600 frames, so a full dial of 100 loses about 0.167 a
    // frame.
    EXPECT_NEAR(rate, 100.f / 600.f, 1e-5f);
    float dial = 100.f;
    int frames = 0;
    bool enabled = false;
    while (!enabled && frames < 1000) {
        enabled = BattleRules::stepCoolDown(dial, rate);
        // Only calls that leave the button locked are counted. The 600 of them empty the dial, and
        // the call after them opens it.
        if (!enabled) ++frames;
    }
    EXPECT_EQ(frames, 600);
    float empty = 0.f;
    EXPECT_TRUE(BattleRules::stepCoolDown(empty, rate)); // a dial at 0 frees the button next frame
}

TEST(BattleRulesHeal, AutoHealThreshold) {
    // The arguments are the threshold in percent, the current health, the full health and the
    // bottles left. Here 10 of 100 is below 50 percent and there are two bottles.
    EXPECT_TRUE(BattleRules::wantsAutoHeal(50, 10, 100, 2));
    EXPECT_TRUE(BattleRules::wantsAutoHeal(50, 30, 100, 1));
    EXPECT_FALSE(BattleRules::wantsAutoHeal(50, 50, 100, 1)); // 50 is not below 50
    EXPECT_FALSE(BattleRules::wantsAutoHeal(50, 10, 100, 0));
    EXPECT_FALSE(BattleRules::wantsAutoHeal(50, 0, 100, 3)); // dead heroes do not drink
    // A threshold of 0 turns automatic healing off, since no living hero can be below it.
    EXPECT_FALSE(BattleRules::wantsAutoHeal(0, 1, 100, 3));
    // A full health of 0 gives no usable share, so the answer is no.
    EXPECT_FALSE(BattleRules::wantsAutoHeal(50, 10, 0, 3));
}

TEST(BattleRulesMusic, ByStage) {
    // Pairs of stage and music number. 29999 and 49999 probe the upper ends of number ranges:
    // 29999 still plays 9 like 10300, and 49999 still plays 3 like 30301. 95000 gets -1, although
    // 90000 has music.
    const std::pair<int, int> cases[] = {{90000, 9}, {10300, 9}, {29999, 9}, {30301, 3},  {49999, 3},
                                         {50601, 4}, {60101, 8}, {70601, 9}, {80301, 10}, {95000, -1}};
    for (auto [stage, music] : cases)
        EXPECT_EQ(BattleRules::stageMusic(stage), music) << stage;
    // The picture number cannot be read off the boss id: 6603 uses picture 02 and 8603 uses
    // picture 10.
    EXPECT_EQ(BattleRules::bossPortrait(1303), "partnerIcon/boss01icon.png");
    EXPECT_EQ(BattleRules::bossPortrait(6603), "partnerIcon/boss02icon.png");
    EXPECT_EQ(BattleRules::bossPortrait(8603), "partnerIcon/boss10icon.png");
}
