/*
 * Pins down the text helpers with inputs and expected results: splitting, joining, maps written as
 * text, number formatting and the current hour.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "game/foundation/Qeb_Utility.h"

using V = std::vector<std::string>;
using VI = std::vector<int>;

TEST(Qeb_Utility, SplitDropsEmptyPieces) {
    struct Case {
        const char* text;
        V pieces;
    } cases[] = {
        {"11101;12101;0;0", {"11101", "12101", "0", "0"}},
        {"a;;b;", {"a", "b"}},
        {";a", {"a"}},
        {";;", {}},
        {";", {}},
        {"", {}},
        {"alone", {"alone"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Qeb_Utility::split(c.text, ";"), c.pieces) << c.text;
    EXPECT_EQ(Qeb_Utility::split_i("11101;12101;0;0", ";"), (VI{11101, 12101, 0, 0}));
    // Unlike an empty piece, one that is not a number is kept: "x" counts as 0, and "7z" is read
    // up to the letter as 7.
    EXPECT_EQ(Qeb_Utility::split_i("x;-3;7z", ";"), (VI{0, -3, 7}));
}

TEST(Qeb_Utility, JoinsAndMapsRoundTrip) {
    EXPECT_EQ(Qeb_Utility::listToString_i({}, ";"), "");
    EXPECT_EQ(Qeb_Utility::listToString_i({5}, ";"), "5");
    EXPECT_EQ(Qeb_Utility::listToString_i({-1, 0, 12}, ";"), "-1;0;12");
    EXPECT_EQ(Qeb_Utility::split_i(Qeb_Utility::listToString_i({-1, 3}, ";"), ";"), (VI{-1, 3}));
    EXPECT_EQ(Qeb_Utility::listToString_s({"1", "10100", "5"}, ";"), "1;10100;5");
    EXPECT_EQ(Qeb_Utility::mapToString_i({{10101, 2}, {10100, 3}}, "|", ";"), "10100|3;10101|2");
    EXPECT_EQ(Qeb_Utility::mapToString_i({}, "|", ";"), "");
    // The separators come in the opposite order to mapToString_i: here the one between entries is
    // first. A repeated key keeps its later value, 5.
    EXPECT_EQ(Qeb_Utility::strToMap_i("90001|2;90001|5", ";", "|"), (std::map<int, int>{{90001, 5}}));
    EXPECT_TRUE(Qeb_Utility::strToMap_i("", ";", "|").empty());
    EXPECT_EQ(Qeb_Utility::strToMap_i("7;1|2", ";", "|"), (std::map<int, int>{{1, 2}}));
}

TEST(Qeb_Utility, NumbersAndHour) {
    EXPECT_EQ(Qeb_Utility::to_string(-42), "-42");
    EXPECT_EQ(Qeb_Utility::to_string(1.5f), "1.5");
    EXPECT_EQ(Qeb_Utility::to_string(0.1f), "0.1");
    EXPECT_EQ(Qeb_Utility::to_string(1234567.0f), "1.23457e+06");
    std::tm tm{};
    // Years count from 1900 and months from 0, so this is December 2026; tm_isdst = -1 lets mktime
    // work out daylight saving.
    tm.tm_year = 126;
    tm.tm_mon = 11;
    tm.tm_mday = 22;
    tm.tm_hour = 13;
    tm.tm_isdst = -1;
    engine::Clock::setNow(std::mktime(&tm));
    EXPECT_EQ(Qeb_Utility::getNowTime_Hour(), 13);
    // The clock is shared, so the fixed time must not outlast this test.
    engine::Clock::useSystemTime();
}
