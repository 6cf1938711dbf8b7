// The autoplayer's fighting: which side it fights, when it strikes, backs off, walks up or turns.
#include <gtest/gtest.h>

#include "game/autoplay/AutoplayPolicy.h"
#include "game/autoplay/BattleTactics.h"

namespace {

BattleTactics::Fight fightAt(float x, bool facingRight, std::vector<engine::Vec2> foes,
                             bool striking = false) {
    BattleTactics::Fight f;
    f.hero = engine::Vec2(x, 150.f);
    f.facingRight = facingRight;
    f.striking = striking;
    for (const auto& at : foes)
        f.foes.push_back({at});
    return f;
}

} // namespace

TEST(BattleTactics, FightsTheCrowdedSideAtTheEdgeOfItsSwing) {
    const AutoplayPolicy p = AutoplayPolicy::standard();
    struct Case {
        const char* what;
        BattleTactics::Fight fight;
        int front;
        float stickX; // the joystick's sideways push: -1, 0, +1
        bool strike;
        bool backingOff;
    };
    const Case cases[] = {
        {"one in reach ahead, facing it: strike", fightAt(400, true, {{570, 150}}), 1, 0, true, false},
        {"one in reach, facing away: turn first", fightAt(400, false, {{570, 150}}), 1, 1, false, false},
        {"far ahead: walk up to it", fightAt(200, true, {{600, 150}}), 1, 1, false, false},
        {"touching: step back out of its touch", fightAt(400, true, {{480, 150}}), 1, -1, false, true},
        {"touching at the left edge: fight there", fightAt(30, true, {{110, 150}}), 1, 0, true, false},
        {"crowd on the left, one on the right: face the crowd",
         fightAt(400, true, {{560, 150}, {220, 150}, {210, 160}}), -1, -1, false, false},
        {"crowd on the left, in reach, facing it: strike",
         fightAt(400, false, {{560, 150}, {220, 150}, {210, 160}}), -1, 0, true, false},
        {"touching from behind too: no way back, strike the front",
         fightAt(400, true, {{480, 150}, {500, 150}, {330, 150}}), 1, 0, true, false},
        {"caught between two near the right edge: turn to dash back through the left one",
         fightAt(650, true, {{730, 150}, {560, 150}}), -1, -1, false, false},
        {"mid-swing with one touching: no new strike", fightAt(400, true, {{480, 150}}, true), 1, 0, false,
         false},
        {"mid-swing, facing away from the crowd: turn", fightAt(400, false, {{560, 150}, {580, 150}}, true),
         1, 1, false, false},
    };
    for (const Case& c : cases) {
        const BattleTactics::Move m = BattleTactics::decide(c.fight, p);
        EXPECT_EQ(m.front, c.front) << c.what;
        EXPECT_EQ(m.stick.x, c.stickX) << c.what;
        EXPECT_EQ(m.strike, c.strike) << c.what;
        EXPECT_EQ(m.backingOff, c.backingOff) << c.what;
    }
}

TEST(BattleTactics, CountsWhatItsSwingReachesAndLinesUpWithItsTarget) {
    const AutoplayPolicy p = AutoplayPolicy::standard();
    // Two in reach ahead, one out of reach, one behind.
    BattleTactics::Move m =
        BattleTactics::decide(fightAt(300, true, {{470, 150}, {490, 190}, {700, 150}, {100, 150}}), p);
    EXPECT_EQ(m.inReach, 2);
    EXPECT_TRUE(m.strike);
    // In reach across but well below: it walks down to line up, not across.
    m = BattleTactics::decide(fightAt(300, true, {{460, 220}}), p);
    EXPECT_FALSE(m.strike);
    EXPECT_EQ(m.stick.x, 0.f);
    EXPECT_GT(m.stick.y, 0.f);
    // Caught between two near the right edge and facing the left one: it dashes through it.
    m = BattleTactics::decide(fightAt(650, false, {{730, 150}, {560, 150}}), p);
    EXPECT_EQ(m.front, -1);
    EXPECT_TRUE(m.cornered);
    // Nobody: nothing to do.
    m = BattleTactics::decide(fightAt(300, true, {}), p);
    EXPECT_EQ(m.front, 0);
    EXPECT_FALSE(m.strike);
}
