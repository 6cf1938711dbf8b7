// The settable calendar clock and the local times the program's --clock flag takes.
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <string>

using engine::Clock;

TEST(Clock, SetAdvanceAndBackToTheSystemsTime) {
    Clock::setNow(1000);
    EXPECT_EQ(Clock::now(), 1000);
    Clock::advance(86400);
    EXPECT_EQ(Clock::now(), 87400);
    Clock::useSystemTime();
    Clock::advance(86400 * 365); // no effect on the system's time
    // Had the advance counted, now() would be a year ahead; the 1 allows for the second changing
    // between the two readings.
    EXPECT_LE(Clock::now() - std::time(nullptr), 1);
}

TEST(Clock, LocalTimesAreReadBackToTheSameCalendarMinute) {
    for (const char* text :
         {"2027-01-02 13:00", "2027-01-02T13:00", "2028-02-29 23:59:30", "1970-01-02 00:00"}) {
        auto t = Clock::parseLocal(text);
        ASSERT_TRUE(t) << text;
        std::tm tm{};
        localtime_r(&*t, &tm);
        char back[32];
        std::strftime(back, sizeof back, "%Y-%m-%d %H:%M", &tm);
        // Cuts out the date and the HH:MM part, which skips the separator, a space or a T, and
        // drops the seconds.
        EXPECT_EQ(std::string(back), std::string(text).substr(0, 10) + " " + std::string(text).substr(11, 5))
            << text;
    }
    EXPECT_EQ(Clock::parseLocal("@1798790400"), std::optional<std::time_t>(1798790400));
    // Mostly near misses: 30 February must be refused and not rolled over into March, 24:00 is no
    // hour, and a trailing space or letter spoils an otherwise good text.
    for (const char* bad : {"", "2027-01-02", "2027-02-30 10:00", "2027-13-01 10:00", "2027-01-02 24:00",
                            "2027/01/02 10:00", "2027-01-02 10:00 ", "@", "@-5", "@12x", "tomorrow"})
        EXPECT_FALSE(Clock::parseLocal(bad)) << bad;
}
