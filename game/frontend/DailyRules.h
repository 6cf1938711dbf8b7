#pragma once
// The calendar rules of the daily award and the login gift, on times of the engine's settable
// clock (seconds since the epoch, read in local time).
//
// A clock set backwards must not pay a day twice: a day counts as new only when its local date
// is later than the date last seen, and the time last seen is never moved back (a clock set back
// and forth again finds its day already paid).

#include <ctime>

class DailyRules {
public:
    // Five daily awards, item packs 90093 to 90097; packs are opened with source 4.
    static constexpr int kAwardDays = 5;
    static constexpr int kFirstAwardPack = 90093;
    static constexpr int kAwardSource = 4;
    // The login gift opens from this local hour on; its packs are opened with source 8.
    static constexpr int kGiftHour = 12;
    static constexpr int kGiftSource = 8;

    // The local calendar date of t as year * 10000 + month * 100 + day.
    [[nodiscard]] static int dateKey(std::time_t t);
    // The first menu of a new calendar day: now's date is later than last's.
    [[nodiscard]] static bool isNewDay(std::time_t last, std::time_t now);
    // The time to keep as "last seen": now, unless the clock went back (then last stays).
    [[nodiscard]] static std::time_t laterOf(std::time_t last, std::time_t now) {
        return now > last ? now : last;
    }
    // The login gift's day change: only the day of the month is compared (a visit on the same day
    // of a later month is the same day), and a clock set back is never a change.
    [[nodiscard]] static bool isGiftDayChange(std::time_t stored, std::time_t now);
    // From 12:00 local time on.
    [[nodiscard]] static bool isGiftHour(std::time_t now);
    // The item pack of award day 1 to 5; 0 for another day.
    [[nodiscard]] static int awardPack(int day);
    // The free-reward row (1 to rows) a draw of the 48-bit generator picks.
    [[nodiscard]] static int giftRow(long draw, int rows);
};
