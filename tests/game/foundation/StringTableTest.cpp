/*
 * Checks the string table singleton, which maps a numeric id to a text and fills each "%s" in turn
 * with the arguments of the lookup. The fixture builds the singleton before a test and destroys it
 * afterwards, so rows swapped in by one test don't reach the next.
 */
#include "game/foundation/StringTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override { StringTable::getInstance()->init(); }
    void TearDown() override { StringTable::destroyInstance(); }
};

TEST_F(StringTableTest, TheEmbeddedTableHoldsEveryText) {
    EXPECT_EQ(StringTable::getInstance()->size(), 45u);
    EXPECT_EQ(StringTable::getString(124), "强力辅助，技能冷却缩短50%，施展技能畅快淋漓！");
    EXPECT_EQ(StringTable::getString(155), "确定删除存档?");
    EXPECT_EQ(StringTable::getString(1014), "金钱不足");
    EXPECT_EQ(StringTable::getString(1029), "该伙伴可在完成关卡5-6时机率获得(低)");
    EXPECT_EQ(StringTable::getString(1042), "火神之角(传)");
}

TEST_F(StringTableTest, FormatsWithTextArguments) {
    EXPECT_EQ(StringTable::getString(1009, "9"), "9%机率，攻击时击退目标");
    EXPECT_EQ(StringTable::getString(1018), "受到祝福，技能冷却-50%");
    EXPECT_EQ(StringTable::getString(1005, "120"), "连续舞棍，以120%的伤害攻击6次");
    EXPECT_EQ(StringTable::getString(1011, "5"), "每4秒恢复 5%生命");
    // An unknown id gives an empty text, with or without arguments.
    EXPECT_EQ(StringTable::getString(9999), "");
    EXPECT_EQ(StringTable::getString(9999, "x"), "");
}

TEST_F(StringTableTest, ALongArgumentIsNotCut) {
    const std::string longArg(5000, '7');
    std::string text = StringTable::getString(1013, longArg.c_str());
    EXPECT_EQ(text, "提升攻击伤害" + longArg + "%");
}

TEST_F(StringTableTest, RowsFromATableLaterIdsWinAndStrayConversionsAreLiteral) {
    auto* table = StringTable::getInstance();
    // Id 1 appears twice and the second row wins. Row 2 has no text column and reads as empty. In
    // row 3 only "%s" would take an argument, so "%d", "%n" and the lone "%" stay as written.
    table->initWithRows({{"1", "a"}, {"1", "b %s"}, {"2"}, {"3", "%d%n%x 100%"}});
    EXPECT_EQ(StringTable::getString(1, "c"), "b c");
    EXPECT_EQ(StringTable::getString(2), "");
    EXPECT_EQ(StringTable::getString(3, "ignored"), "%d%n%x 100%");
}

TEST_F(StringTableTest, ConversionsBeyondTheArgumentsReadAsEmptyNeverPastThem) {
    // A table text with more "%s" than its caller passes (the callers pass a fixed count).
    StringTable::getInstance()->initWithRows({{"7", "[%s|%s|%s]"}});
    EXPECT_EQ(StringTable::getString(7), "[||]");
    EXPECT_EQ(StringTable::getString(7, "a"), "[a||]");
    // Three places take the first three arguments, and "d" is dropped.
    EXPECT_EQ(StringTable::getString(7, "a", std::string("b"), "c", "d"), "[a|b|c]");
    EXPECT_EQ(StringTable::getString(7, static_cast<const char*>(nullptr)), "[||]");
}

} // namespace
