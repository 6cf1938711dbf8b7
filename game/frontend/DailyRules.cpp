/*
 * Turns times into local calendar fields and compares those, not elapsed seconds, so a new day
 * starts at local midnight.
 */
#include "game/frontend/DailyRules.h"

namespace {

std::tm local(std::time_t t) {
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

} // namespace

int DailyRules::dateKey(std::time_t t) {
    const std::tm tm = local(t);
    // Month and day together stay below 10000, month 3 day 7 giving 307, so comparing keys as
    // numbers compares dates.
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

bool DailyRules::isNewDay(std::time_t last, std::time_t now) {
    return dateKey(now) > dateKey(last);
}

bool DailyRules::isGiftDayChange(std::time_t stored, std::time_t now) {
    return local(now).tm_mday != local(stored).tm_mday && isNewDay(stored, now);
}

bool DailyRules::isGiftHour(std::time_t now) {
    return local(now).tm_hour >= kGiftHour;
}

int DailyRules::awardPack(int day) {
    return day >= 1 && day <= kAwardDays ? kFirstAwardPack + day - 1 : 0;
}

int DailyRules::giftRow(long draw, int rows) {
    if (rows <= 0) return 0;
    if (draw < 0) draw = -draw;
    // The remainder starts at 0 and rows at 1: draw 45 of 20 rows gives 5, hence row 6.
    return static_cast<int>(draw % rows) + 1;
}
