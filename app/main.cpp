// panda-hero: the desktop host. Parses the flags, sets up the backends and runs the game.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/foundation/AppDelegate.h"

namespace {
int usage(const char* msg) {
    std::fprintf(stderr, "panda-hero: %s\nusage: panda-hero [--headless] [--frames N] [--seed N] [--data-dir DIR]\n",
                 msg);
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    long frames = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)flag;
            return argv[++i];
        };
        if (a == "--headless") {
            // The only mode until the window lands.
        } else if (a == "--frames") {
            const char* v = value("--frames");
            if (!v) return usage("--frames needs a number");
            char* end = nullptr;
            frames = std::strtol(v, &end, 10);
            if (*end != '\0' || frames < 0) return usage("--frames needs a number");
        } else if (a == "--seed") {
            const char* v = value("--seed");
            if (!v) return usage("--seed needs a number");
            engine::Random::seed(static_cast<uint32_t>(std::strtoul(v, nullptr, 10)));
        } else if (a == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return usage("--data-dir needs a directory");
            engine::FileUtils::getInstance()->setDataDirectory(v);
        } else {
            return usage(("unknown flag " + a).c_str());
        }
    }
    AppDelegate app;
    if (!app.applicationDidFinishLaunching()) return 1;
    auto* director = engine::Director::getInstance();
    const float dt = director->getAnimationInterval();
    for (long f = 0; (frames < 0 || f < frames) && !director->isEnding(); ++f) director->mainLoop(dt);
    return 0;
}
