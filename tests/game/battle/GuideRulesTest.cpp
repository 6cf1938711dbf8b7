// The pointers' rules: the tutorial stage's three pointers and what each tap unlocks, the stage
// lessons of first entries, and when the first-heal pointers appear.
#include "game/battle/GuideRules.h"

#include <gtest/gtest.h>

// Both the finger's layout and its scale depend on the pointer number, and so does the frame
// picture. The numbers do not map one to one: pointer 6 uses frame 5, so a file name cannot be
// built by appending the pointer number.
TEST(GuideRules, TutorialPointersInOrder) {
    EXPECT_EQ(GuideRules::tutorialPointer(1).picture, 1);
    EXPECT_EQ(GuideRules::tutorialPointer(2).targetX, 676);
    EXPECT_EQ(GuideRules::tutorialPointer(3).targetX, 610);
    EXPECT_EQ(GuideRules::fingerLayout(1), "effect/finger2");
    EXPECT_EQ(GuideRules::fingerLayout(2), "effect/finger");
    EXPECT_EQ(GuideRules::framePicture(1), "newHandGuide_frame.png");
    EXPECT_EQ(GuideRules::framePicture(2), "newHandGuide_frame2.png");
    EXPECT_EQ(GuideRules::framePicture(3), "newHandGuide_frame3.png");
    EXPECT_EQ(GuideRules::framePicture(6), "newHandGuide_frame5.png");
    EXPECT_FLOAT_EQ(GuideRules::fingerScale(4), 0.5f);
    EXPECT_FLOAT_EQ(GuideRules::fingerScale(2), 1.f);

    // The joystick stays dead until the third pointer is tapped; then everything comes to life.
    auto a1 = GuideRules::afterPointer(1);
    EXPECT_TRUE(a1.attack && a1.nextPointer);
    EXPECT_FALSE(a1.joystick || a1.skills[0] || a1.startFight);
    auto a2 = GuideRules::afterPointer(2);
    EXPECT_TRUE(a2.skills[0] && a2.nextPointer);
    EXPECT_FALSE(a2.joystick || a2.attack);
    auto a3 = GuideRules::afterPointer(3);
    EXPECT_TRUE(a3.joystick && a3.attack && a3.skills[0] && a3.skills[1] && a3.skills[2] && a3.startFight);
    EXPECT_FALSE(a3.nextPointer);
    // Steps outside the three tutorial pointers must come back with act false, so tapping any
    // other pointer unlocks nothing.
    for (int s : {0, 4, 6})
        EXPECT_FALSE(GuideRules::afterPointer(s).act) << s;
}

// The first argument is the highest stage won, the second the stage being entered. A plain numeric
// comparison would fail here: 90000 is larger than 10100, yet a slot that has only won the
// tutorial must still get the lesson of 1-1.
TEST(GuideRules, StageLessonsOnlyOnFirstEntry) {
    // A new slot (highest won 90000) entering 1-1: all three skills locked, skill 1 flies in.
    auto l11 = GuideRules::stageLesson(90000, 10100);
    EXPECT_TRUE(l11.locked[0] && l11.locked[1] && l11.locked[2] && l11.guideActive);
    EXPECT_EQ(l11.newSkill, "battle_skill1_1.png");
    EXPECT_EQ(l11.skill, 1);
    // Its second field keeps skills 2 and 3 dim.
    auto l11b = GuideRules::stageLesson(90000, 10101);
    EXPECT_TRUE(!l11b.locked[0] && l11b.locked[1] && l11b.locked[2] && !l11b.guideActive);
    auto l21 = GuideRules::stageLesson(10101, 10200);
    EXPECT_TRUE(l21.sliderPointer && l21.guideActive);
    auto l13 = GuideRules::stageLesson(10201, 10300);
    EXPECT_EQ(l13.skill, 2);
    EXPECT_TRUE(!l13.locked[0] && l13.locked[1] && l13.locked[2]);
    auto l14 = GuideRules::stageLesson(10301, 10400);
    // By 1-4 skill 2 is unlocked and skill 3 is still dim, but no skill flies in, so newSkill
    // stays empty.
    EXPECT_TRUE(!l14.locked[1] && l14.locked[2] && l14.newSkill.empty());
    EXPECT_EQ(GuideRules::stageLesson(10401, 10500).skill, 3);
    // Replaying cleared stages teaches nothing, nor does chapter 2 or the tutorial stage.
    EXPECT_FALSE(GuideRules::stageLesson(10101, 10100).any);
    EXPECT_FALSE(GuideRules::stageLesson(10500, 10300).any);
    EXPECT_FALSE(GuideRules::stageLesson(10601, 20100).any);
    EXPECT_FALSE(GuideRules::stageLesson(90000, 90000).any);
}

TEST(GuideRules, HealPointers) {
    struct Case {
        bool result;
        int stage, hp, max, seen, bottles;
        bool hero;
    };
    // The first row meets every condition; each of the next five changes one of them: full health,
    // pointer already seen, no bottles, result shown, tutorial stage. The last row shows that
    // other chapters qualify too.
    const Case cases[] = {
        {false, 10100, 90, 100, 0, 1, true},  {false, 10100, 100, 100, 0, 1, false},
        {false, 10100, 90, 100, 1, 1, false}, {false, 10100, 90, 100, 0, 0, false},
        {true, 10100, 90, 100, 0, 1, false},  {false, 90000, 90, 100, 0, 1, false},
        {false, 80601, 1, 100, 0, 3, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GuideRules::wantsHeroHealPointer(c.result, c.stage, c.hp, c.max, c.seen, c.bottles), c.hero)
            << c.stage << " " << c.hp;
        // The partner's pointer follows the same conditions as the hero's, so both are checked
        // against the one expected value.
        EXPECT_EQ(GuideRules::wantsPartnerHealPointer(c.result, c.stage, c.hp, c.max, c.seen, c.bottles),
                  c.hero)
            << c.stage << " " << c.hp;
    }
    // The target is the partner's position plus an offset, cut to a whole number: 300.5 - 30 =
    // 270.5 gives 270, and 400 + 40 gives 440. The x offset depends on the first argument: -30 for
    // 1, -20 for 2, -8 for 3 and +8 for 5.
    auto p1 = GuideRules::partnerHealPointer(1, 300.5f, 400.f);
    EXPECT_EQ(p1.targetX, 270);
    EXPECT_EQ(p1.hintX, 240);
    EXPECT_EQ(p1.targetY, 440);
    EXPECT_EQ(GuideRules::partnerHealPointer(2, 300.f, 400.f).targetX, 280);
    EXPECT_EQ(GuideRules::partnerHealPointer(3, 300.f, 400.f).targetX, 292);
    EXPECT_EQ(GuideRules::partnerHealPointer(5, 300.f, 400.f).targetX, 308);
    EXPECT_EQ(GuideRules::heroHealPointer().picture, 6);
}
