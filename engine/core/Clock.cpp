/*
 * Gives the current time from one process-wide override when it is set, otherwise from the system,
 * and turns text into a time. The override is read again on each call, so a change to it shows in
 * the very next now or localNow.
 */
#include "engine/core/Clock.h"

#include <charconv>

namespace engine {

std::optional<std::time_t>& Clock::fixed() {
    static std::optional<std::time_t> t;
    return t;
}

std::time_t Clock::now() {
    return fixed() ? *fixed() : std::time(nullptr);
}

std::tm Clock::localNow() {
    std::time_t t = now();
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

void Clock::setNow(std::time_t t) {
    fixed() = t;
}

void Clock::advance(std::time_t seconds) {
    if (fixed()) *fixed() += seconds;
}

void Clock::useSystemTime() {
    fixed().reset();
}

std::optional<std::time_t> Clock::parseLocal(const std::string& text) {
    auto number = [](const std::string& s, size_t at, size_t len, long long* out) {
        if (at + len > s.size()) return false;
        auto [p, ec] = std::from_chars(s.data() + at, s.data() + at + len, *out);
        // from_chars stops at the first character that does not fit, so the end is checked too:
        // "1x" reads 1 but is refused.
        return ec == std::errc() && p == s.data() + at + len;
    };
    if (!text.empty() && text[0] == '@') {
        long long seconds = 0;
        if (text.size() < 2 || !number(text, 1, text.size() - 1, &seconds) || seconds < 0)
            return std::nullopt;
        return static_cast<std::time_t>(seconds);
    }
    // YYYY-MM-DD?HH:MM[:SS]
    if (text.size() != 16 && text.size() != 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') || text[13] != ':')
        return std::nullopt;
    if (text.size() == 19 && text[16] != ':') return std::nullopt;
    long long y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (!number(text, 0, 4, &y) || !number(text, 5, 2, &mo) || !number(text, 8, 2, &d) ||
        !number(text, 11, 2, &h) || !number(text, 14, 2, &mi) ||
        (text.size() == 19 && !number(text, 17, 2, &sec)))
        return std::nullopt;
    // Day 31 passes here for any month; the comparison after mktime catches the short ones.
    if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 59)
        return std::nullopt;
    std::tm tm{};
    // tm counts years from 1900 and months from 0: 2027-02 becomes 127 and 1.
    tm.tm_year = static_cast<int>(y - 1900);
    tm.tm_mon = static_cast<int>(mo - 1);
    tm.tm_mday = static_cast<int>(d);
    tm.tm_hour = static_cast<int>(h);
    tm.tm_min = static_cast<int>(mi);
    tm.tm_sec = static_cast<int>(sec);
    // Negative lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    // mktime rewrites tm in place, so the request is kept for comparison: 2027-02-30 comes back as
    // 2 March.
    const std::tm asked = tm;
    const std::time_t t = std::mktime(&tm);
    // mktime moves 30 February to March: such a date does not exist.
    if (t == static_cast<std::time_t>(-1) || tm.tm_mday != asked.tm_mday || tm.tm_mon != asked.tm_mon)
        return std::nullopt;
    return t;
}

} // namespace engine
