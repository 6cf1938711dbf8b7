/*
 * Draws come from one function-local Mersenne Twister, seeded from the system's random device on
 * first use, so seed() restarts the sequence for all later draws from it; srand48 and lrand48 use
 * the C library's separate state.
 */
#include "engine/core/Random.h"

#include <cstdlib>

namespace engine {

std::mt19937& Random::engine() {
    static std::mt19937 gen(std::random_device{}());
    return gen;
}

void Random::seed(uint32_t seed) { engine().seed(seed); }

int Random::randomInt(int lo, int hi) {
    if (lo >= hi) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(engine());
}

float Random::random01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine()); }

float Random::randomReal(float lo, float hi) {
    if (lo >= hi) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(engine());
}

void Random::srand48(long seed) { ::srand48(seed); }

long Random::lrand48() { return ::lrand48(); }

} // namespace engine
