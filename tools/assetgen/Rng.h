/*
 * Produces repeatable pseudo-random numbers from one 64-bit state that each draw advances. Results
 * therefore depend on the seed and on the number and order of draws: one extra draw changes all
 * that follow.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace assetgen {

// A small seeded generator (splitmix64): the same seed gives the same drawing on every run.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    explicit Rng(std::string_view name) : state_(hash(name)) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // Both ends are included, and hi must not be below lo: irange(-2, 2) takes a remainder by 5
    // and gives -2 to 2.
    int irange(int lo, int hi) { return lo + int(next() % std::uint64_t(hi - lo + 1)); }
    bool chance(double p) { return unit() < p; }

    // Bytes are read as unsigned so that characters above 127 hash alike on every platform.
    // Changing this changes whatever is seeded by name.
    static std::uint64_t hash(std::string_view s) {
        std::uint64_t h = 1469598103934665603ULL;
        for (unsigned char c : s) {
            h ^= c;
            h *= 1099511628211ULL;
        }
        return h;
    }

private:
    std::uint64_t state_;
};

} // namespace assetgen
