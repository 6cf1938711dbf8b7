/*
 * Checks the skill catalogue's answers against known numbers and texts: damage rows, upgrade
 * prices, tooltips and picture names. The fixture initialises the string table and then the skill
 * data before a test body runs, so the tests just query the singleton. Two numberings meet here:
 * damage rows and tooltips are looked up from 0, while prices and pictures start at 1.
 */
#include "game/profile/SkillData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/foundation/StringTable.h"

namespace {

class SkillDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        StringTable::getInstance()->init();
        SkillData::getInstance()->init();
    }
    void TearDown() override { StringTable::destroyInstance(); }
};

TEST_F(SkillDataTest, DamagePercentagesByLevel) {
    auto* skills = SkillData::getInstance();
    ASSERT_EQ(skills->getSkillDataLength(), 4);
    // First value and step per level for the four rows; the step is a tenth of the first value.
    // Row 2 at level 10 gives 390 + 39 * 10 = 780.
    const std::vector<std::pair<int, int>> firstAndStep = {{150, 15}, {300, 30}, {390, 39}, {300, 30}};
    for (int index = 0; index < 4; ++index) {
        auto row = skills->getSkillInfo(index);
        // Levels 0 to 10 need 11 entries; ASSERT leaves the test here on a short row, before
        // row[level] could read past its end.
        ASSERT_EQ(row.size(), 11u);
        for (int level = 0; level <= 10; ++level) {
            EXPECT_EQ(row[level], firstAndStep[index].first + firstAndStep[index].second * level);
        }
    }
    EXPECT_EQ(skills->getSkillInfo(0)[10], 300);
    EXPECT_EQ(skills->getSkillInfo(2)[10], 780);
    EXPECT_TRUE(skills->getSkillInfo(4).empty());
    EXPECT_TRUE(skills->getSkillInfo(-1).empty());
}

TEST_F(SkillDataTest, StrengtheningPricesInSinglePrecision) {
    auto* skills = SkillData::getInstance();
    const int unit[4] = {500, 650, 800, 1000};
    for (int skill = 1; skill <= 4; ++skill) {
        for (int level = 0; level <= 9; ++level) {
            int expected = unit[skill - 1] * (level + 1);
            // 0.65 as a float is a little below 0.65: these two products fall just under the integer.
            if (skill == 2 && (level == 2 || level == 5)) expected -= 1;
            EXPECT_EQ(skills->getStrongMoney(skill, level), expected) << skill << " " << level;
        }
    }
    EXPECT_EQ(skills->getStrongMoney(2, 2), 1949);
    EXPECT_EQ(skills->getStrongMoney(2, 3), 2600);
    EXPECT_EQ(skills->getStrongMoney(1, 0), 500);
    EXPECT_EQ(skills->getStrongMoney(5, 0), 0);
    EXPECT_EQ(skills->getStrongMoney(0, 3), 0);
}

TEST_F(SkillDataTest, TooltipsAndPictures) {
    auto* skills = SkillData::getInstance();
    struct Case {
        int index, level;
        std::vector<std::string> expected;
    };
    // The percentages follow the damage rows tested above: index 1 at level 4 is 300 + 30 * 4 =
    // 420, and index 2 at level 1 is 390 + 39 = 429. The titles expected for indices 4 and 5 carry
    // no level.
    const std::vector<Case> cases = {
        {0, 0, {"翻花棍 LV0", "连续舞棍，以150%的伤害攻击6次", "翻花棍"}},
        {1, 4, {"冲棍 LV4", "冲刺击退，造成420%的伤害3次并击退", "冲棍"}},
        {2, 1, {"大地怒击 LV1", "怒击大地，造成429%的伤害3次并击晕", "大地怒击"}},
        {3, 10, {"熊猫的进击 LV10", "熊猫们的冲锋，造成600%的伤害5次", "熊猫的进击"}},
        {4, 0, {"疾风席卷", "受到祝福，技能冷却-50%", "疾风席卷"}},
        {5, 3, {"大地恩泽", "受到祝福，每4秒恢复5%生命", "大地恩泽"}},
        {6, 0, {"", "", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(skills->getSkillToolTip(c.index, c.level), c.expected) << c.index;
    // A level outside the table still answers, without a percentage.
    EXPECT_EQ(skills->getSkillToolTip(0, 11)[0], "翻花棍 LV11");

    // The fourth name breaks the numbered pattern, so it can't be built from the skill number.
    const std::vector<std::string> pictures = {"",
                                               "battle_skill1_1",
                                               "battle_skill2_1",
                                               "battle_skill3_1",
                                               "battle_dazhao_1",
                                               "battle_skill5_1",
                                               "battle_skill6_1",
                                               ""};
    for (int skill = 0; skill <= 7; ++skill)
        EXPECT_EQ(skills->getSkillImgStr(skill), pictures[skill]);
}

} // namespace
