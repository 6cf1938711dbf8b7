#pragma once

#include <algorithm>
#include <cstdint>

namespace assetgen {

// A colour with components in 0..1, as cairo takes them.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    static constexpr Color rgb(int r8, int g8, int b8, double alpha = 1.0) {
        return Color{r8 / 255.0, g8 / 255.0, b8 / 255.0, alpha};
    }
    static constexpr Color hex(std::uint32_t v, double alpha = 1.0) {
        return rgb(int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff), alpha);
    }
    // Blend towards another colour: t = 0 keeps this one, t = 1 gives the other.
    constexpr Color mix(const Color& o, double t) const {
        return Color{r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    constexpr Color lighter(double t) const { return mix(Color{1, 1, 1, a}, t); }
    constexpr Color darker(double t) const { return mix(Color{0, 0, 0, a}, t); }
    constexpr Color alpha(double na) const { return Color{r, g, b, na}; }
};

} // namespace assetgen
