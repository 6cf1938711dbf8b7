// Monster strength by level: the designed rows, the steady rise through the story levels, and
// what an unknown level or a damaged row gives.
#include "game/actors/MonsterInfoMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
// The manager is a single shared instance, so it is destroyed after each test. Otherwise rows
// loaded by one test would still be there when DesignedLevels expects a size of 0 before init.
class MonsterInfoMgrTest : public ::testing::Test {
protected:
    void TearDown() override { MonsterInfoMgr::destroyInstance(); }
    // A missing key and a cell that is not a number both give 0, so a test that must tell them
    // apart has to read the cell itself, as the "mATK" check on the short row does.
    static int value(const MonsterInfoMgr::StrengthRow& row, const char* key) {
        auto it = row.find(key);
        return it == row.end() ? 0 : std::atoi(it->second.c_str());
    }
};
} // namespace

TEST_F(MonsterInfoMgrTest, DesignedLevels) {
    auto* m = MonsterInfoMgr::getInstance();
    EXPECT_EQ(m->size(), 0u);
    m->init();
    EXPECT_EQ(m->size(), 119u);
    // Level 101 starts a second, lower run of rows: its health is 5905 after 157318 at level 100.
    struct Case {
        int level, hp, atk, def;
    } cases[] = {{1, 2176, 452, 11},   {51, 35618, 6814, 44},    {100, 157318, 16352, 60},
                 {101, 5905, 918, 11}, {114, 246807, 25147, 60}, {119, 260195, 25576, 60}};
    for (const auto& c : cases) {
        auto row = m->getMosterStrengthLvDict(c.level);
        EXPECT_EQ(value(row, "mHP"), c.hp) << c.level;
        EXPECT_EQ(value(row, "mATK"), c.atk) << c.level;
        EXPECT_EQ(value(row, "mDEF"), c.def) << c.level;
    }
}

TEST_F(MonsterInfoMgrTest, StoryLevelsRiseSteadily) {
    auto* m = MonsterInfoMgr::getInstance();
    m->init();
    for (int level = 2; level <= 100; ++level) {
        auto prev = m->getMosterStrengthLvDict(level - 1), cur = m->getMosterStrengthLvDict(level);
        EXPECT_GT(value(cur, "mHP"), value(prev, "mHP")) << level;
        EXPECT_GT(value(cur, "mATK"), value(prev, "mATK")) << level;
        // Defence may stay level from one row to the next. It goes from 11 to 60, which is 49
        // points over 99 steps, so it cannot rise at each of them.
        EXPECT_GE(value(cur, "mDEF"), value(prev, "mDEF")) << level;
        EXPECT_LT(value(cur, "mDEF"), 100) << level;
    }
    // The loop starts at 102 because 101 is lower than 100, and comparing those two would fail.
    for (int level = 102; level <= 119; ++level)
        EXPECT_GT(value(m->getMosterStrengthLvDict(level), "mHP"),
                  value(m->getMosterStrengthLvDict(level - 1), "mHP"));
}

TEST_F(MonsterInfoMgrTest, UnknownLevelsAndShortRows) {
    auto* m = MonsterInfoMgr::getInstance();
    // Rows are stored by position; the first cell is not read.
    m->initWithRows({{"7", "100", "20", "5"}, {"x", "300"}});
    EXPECT_EQ(value(m->getMosterStrengthLvDict(1), "mHP"), 100);
    auto second = m->getMosterStrengthLvDict(2);
    EXPECT_EQ(value(second, "mHP"), 300);
    EXPECT_EQ(second.at("mATK"), "");
    // These are the levels on both sides of the two loaded rows: 0 and -1 below, 3 just past the
    // end, 120 far past it. The size check afterwards shows that asking for them adds no rows.
    for (int level : {0, -1, 3, 120}) {
        EXPECT_TRUE(m->getMosterStrengthLvDict(level).empty()) << level;
        EXPECT_EQ(value(m->getMosterStrengthLvDict(level), "mHP"), 0);
    }
    EXPECT_EQ(m->size(), 2u);
}
