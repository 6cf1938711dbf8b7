#pragma once
// The local calendar clock. Tests set a fixed time; otherwise it is the system's time.

#include <ctime>
#include <optional>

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

private:
    static std::optional<std::time_t>& fixed();
};

} // namespace engine
