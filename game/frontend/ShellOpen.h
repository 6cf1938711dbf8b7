#pragma once
// `panda-hero --open SCREEN --slot N`: opens any screen of the hub straight from the shell. The
// slot is loaded as the start screen loads it (profile, partner levels, start time); a scene
// screen then replaces the running scene, a layer screen opens over a fresh main menu. "start"
// needs no slot.

#include <string>

class ShellOpen {
public:
    // False, with a log line and nothing changed, for an unknown name, a slot other than 1 or 2
    // or a save the store reports damaged.
    static bool openFromCommandLine(const std::string& screen, int slot);
    // "start, menu, stages, ..." for the shell's message.
    [[nodiscard]] static std::string knownNames();
};
