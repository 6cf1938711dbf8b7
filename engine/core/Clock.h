#pragma once
// The local calendar clock. Tests set a fixed time; otherwise it is the system's time.

#include <ctime>
#include <optional>
#include <string>

namespace engine {

class Clock {
public:
    // Seconds since the epoch: the set time when one is set, else the system's.
    static std::time_t now();
    // Local broken-down time of now().
    static std::tm localNow();
    static void setNow(std::time_t t);
    // Advances a set time (no effect while the system's time is used).
    static void advance(std::time_t seconds);
    static void useSystemTime();

    // A local time written "YYYY-MM-DD HH:MM" (or with ":SS", or a "T" between date and time),
    // or seconds since the epoch ("@1798790400"). Nothing for any other text or a date that does
    // not exist (2027-02-30).
    [[nodiscard]] static std::optional<std::time_t> parseLocal(const std::string& text);

private:
    static std::optional<std::time_t>& fixed();
};

} // namespace engine
