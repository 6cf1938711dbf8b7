#pragma once
// The desktop program's command line. parse() never exits: it reports a bad flag as an error
// text, and the program prints it with the usage and exits with status 2.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct HostOptions {
    bool headless = false;
    long long frames = -1; // -1: no limit given
    std::optional<uint32_t> seed;
    std::string dataDir;
    std::string assetsDir;
    bool noAudio = false;
    bool verbose = false; // the trace lines too
    std::string scriptFile;
    std::string dumpFile;
    std::string screenshotFile;
    std::string viewLayout;
    int windowWidth = 800;
    int windowHeight = 480;
    bool fullscreen = false;
    // True when --window or --fullscreen was given (the remembered window is not used then).
    bool windowGiven = false;
    bool help = false;
    // Handed on to the game's own start options.
    int slot = -1;
    int enterStage = -1;
    std::string openScreen; // --open NAME: a hub screen, on --slot N
    bool checkAssets = false;
    std::string listWidgets; // a layout name
    // The game's calendar clock stands at this local time for the whole run (tests of the daily
    // rewards); else $PANDA_HERO_CLOCK; else the system's time.
    std::optional<long long> clock;
    // The program plays on its own (through the player's inputs); its report of every stage
    // attempt, CSV or JSON by the file's extension; the stage key after whose win it stops.
    bool autoplay = false;
    std::string autoplayReport;
    int autoplayUntil = -1;
    // What the player does in the window, written as a script (the game steps at 1/60 s).
    std::string recordFile;

    struct Result;
    // argv[0] is the program name. Flags and their values may also be written --flag=value.
    [[nodiscard]] static Result parse(int argc, const char* const* argv);
    [[nodiscard]] static std::string usage(const std::string& program);
};

struct HostOptions::Result {
    HostOptions options;
    std::string error; // empty when the command line parsed
    [[nodiscard]] bool ok() const { return error.empty(); }
};

} // namespace engine
