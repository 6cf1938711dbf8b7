#pragma once
// Pictures the render tests write for themselves: every pixel from colourAt(x, y), an RGBA32
// value (ABGR in memory), saved as a PNG.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

template <class F> void writeTestPicture(const std::filesystem::path& file, int w, int h, F colourAt) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = colourAt(x, y);
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
}

// The largest difference of one channel between two frames of the same size: of the colour's
// three channels, or of all four with channels = 4.
inline int worstChannel(const std::vector<Uint32>& a, const std::vector<Uint32>& b, int channels = 3) {
    int worst = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < channels * 8; shift += 8)
            worst = std::max(worst, std::abs(static_cast<int>((a[i] >> shift) & 0xff) -
                                             static_cast<int>((b[i] >> shift) & 0xff)));
    return worst;
}
