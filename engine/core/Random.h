#pragma once
// The shared random engine every game draw comes from, seedable so a test is repeatable,
// and the system's 48-bit generator (srand48 / lrand48) the calendar features use.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static std::mt19937& engine();
    static void seed(uint32_t seed);
    // Uniform integer in [lo, hi], both ends included (lo > hi gives lo).
    static int randomInt(int lo, int hi);
    // Uniform float in [0, 1).
    static float random01();
    // Uniform float in [lo, hi).
    static float randomReal(float lo, float hi);

    // The system's 48-bit linear congruential generator.
    static void srand48(long seed);
    static long lrand48();
};

} // namespace engine
