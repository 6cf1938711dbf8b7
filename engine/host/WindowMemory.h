#pragma once
// The desktop window's size and fullscreen state, remembered between runs in
// <data dir>/window.txt ("width 1024", "height 614", "fullscreen 1", one a line). A missing file
// gives the defaults; a damaged one is a log line and the defaults (never an error at start).

#include <string>

namespace engine {

struct WindowMemory {
    static constexpr const char* kFileName = "window.txt";
    static constexpr int kMinSide = 64;
    static constexpr int kMaxSide = 16384;

    int width = 800;
    int height = 480;
    bool fullscreen = false;

    // The remembered state, or the defaults.
    [[nodiscard]] static WindowMemory load(const std::string& dataDir);
    // Writes the state; false (with a log line) when the file cannot be written.
    bool save(const std::string& dataDir) const;
    [[nodiscard]] std::string toText() const;
    // Parses a file's text over the defaults; false when any line was bad (those are skipped).
    static bool parse(const std::string& text, WindowMemory* out);
};

} // namespace engine
