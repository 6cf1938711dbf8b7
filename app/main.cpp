// panda-hero: the desktop host. Parses the flags, sets up the backends and runs the game.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data-dir" && i + 1 < argc) engine::FileUtils::getInstance()->setDataDirectory(argv[++i]);
    }
    engine::log("panda-hero: data directory %s", engine::FileUtils::getInstance()->getDataDirectory().c_str());
    return 0;
}
