#include "engine/core/Clock.h"

namespace engine {

std::optional<std::time_t>& Clock::fixed() {
    static std::optional<std::time_t> t;
    return t;
}

std::time_t Clock::now() { return fixed() ? *fixed() : std::time(nullptr); }

std::tm Clock::localNow() {
    std::time_t t = now();
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

void Clock::setNow(std::time_t t) { fixed() = t; }

void Clock::advance(std::time_t seconds) {
    if (fixed()) *fixed() += seconds;
}

void Clock::useSystemTime() { fixed().reset(); }

} // namespace engine
