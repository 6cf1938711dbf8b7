#pragma once
// --record: writes what the player does as a script (HostScript's language) that replays it.
// The host tells it the frame each input arrives in (inputs are read at the start of a frame,
// where a script's commands run) and the game steps a fixed 1/60 s a frame while recording, so
// `--script FILE` on a copy of the starting data directory plays the same frames again.
//   - the mouse (or the first finger) becomes down / move / up at its design point;
//   - a key or pad button becomes `key NAME FRAMES`, written at its press, held as long as it was;
//   - the frames between become `wait N`, and the script ends with the frames after the last input.
// The left stick of a controller has no script command and is not recorded.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

class InputRecorder {
public:
    enum class Touch { Began, Moved, Ended };

    // The frame now starting (0 for the first).
    void beginFrame(long long frame) { _frame = frame; }
    // A finger of that id; only one finger is recorded at a time (the script has one).
    void touch(Touch phase, int id, const Vec2& designPoint);
    void keyDown(const std::string& input);
    void keyUp(const std::string& input);

    // The script of everything recorded, for a run of `frames` frames in all.
    [[nodiscard]] std::string script(long long frames) const;
    // Writes script(frames); false and a log line when the file cannot be written.
    bool write(const std::string& path, long long frames) const;

private:
    struct Entry {
        long long frame = 0;
        std::string text; // the command, or the key's name for a key entry
        bool key = false;
        long long held = -1; // a key's frames held; -1 while still down
    };
    long long _frame = 0;
    int _finger = -1; // the id of the finger being recorded
    std::vector<Entry> _entries;
    std::map<std::string, size_t> _down; // keys held: input -> entry
};

} // namespace engine
