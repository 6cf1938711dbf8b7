#pragma once
// fontconfig and SDL's video drivers keep process-long caches that the leak checker of the asan
// build reports as leaks at exit. Tests that use them warm them up here, with the leak checker
// looking away, so what it reports is ours.

#include <SDL.h>

#include "engine/render/FontLibrary.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define PANDA_LIBRARY_CACHES __lsan::ScopedDisabler pandaLibraryCaches
#else
#define PANDA_LIBRARY_CACHES
#endif

namespace testsupport {

// The CJK font found and opened at the sizes the tests draw.
inline void warmFonts() {
    PANDA_LIBRARY_CACHES;
    auto* lib = engine::FontLibrary::getInstance();
    (void)lib->getDefaultFontFile();
}

// SDL video started (with whatever driver SDL_VIDEODRIVER names); false when it does not start.
inline bool startVideo() {
    PANDA_LIBRARY_CACHES;
    return SDL_Init(SDL_INIT_VIDEO) == 0;
}

} // namespace testsupport
