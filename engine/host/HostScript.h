#pragma once
// A script of touches, waits and captures for --script: one command a line, '#' starts a
// comment. Points are in design coordinates (800 x 480, origin bottom-left).
//     wait FRAMES          let that many frames run
//     tap X Y              finger down and up at a point
//     down X Y / move X Y / up X Y
//     tap-widget NAME      tap the centre of the first visible widget of that name
//     key NAME [FRAMES]    press a bound key (or pad:BUTTON) and let go after FRAMES frames (1);
//                          a key that is not bound is a failure, as a missing widget is
//     screenshot FILE      PNG of the frame about to be drawn
//     dump FILE            the running scene's tree as JSON, now
// Commands run in order at the start of a frame, until a wait; the frame then runs.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

struct ScriptCommand {
    enum class Kind { Wait, Tap, Down, Move, Up, TapWidget, Key, Screenshot, Dump };
    Kind kind = Kind::Wait;
    int line = 0;
    int frames = 0;  // Wait; Key (how long it is held)
    Vec2 point;      // Tap, Down, Move, Up
    std::string arg; // TapWidget, Key, Screenshot, Dump
    bool operator==(const ScriptCommand&) const = default;
};

// What the script acts through (the host fills these in; tests record them).
struct ScriptHooks {
    std::function<void(int id, const Vec2&)> touchBegan, touchMoved, touchEnded;
    // True when a widget of that name was found and tapped.
    std::function<bool(const std::string& name)> tapWidget;
    // True when the input is bound; an unbound one is a failure of the script, not held.
    std::function<bool(const std::string& input)> keyDown;
    std::function<void(const std::string& input)> keyUp;
    std::function<void(const std::string&file)> screenshot, dump;
};

class HostScript {
public:
    // Longest script file read.
    static constexpr size_t kMaxBytes = 4u << 20;
    // The most frames one line may wait or hold a key: an hour of game time at 60 frames a second.
    static constexpr int kMaxLineFrames = 216'000;
    static constexpr int kTouchId = 0;

    // The script in text; on failure nothing and `error` says where ("name:4: ...").
    [[nodiscard]] static std::optional<HostScript> parse(const std::string& text, const std::string& name,
                                                         std::string* error);
    [[nodiscard]] static std::optional<HostScript> load(const std::string& path, std::string* error);

    // Runs the commands due at the start of this frame. False once every command has run and
    // every held key was let go.
    bool step(const ScriptHooks& hooks);
    [[nodiscard]] bool finished() const;
    [[nodiscard]] const std::vector<ScriptCommand>& commands() const { return _commands; }
    // Problems met while running (a widget that was not there, a key that is not bound), one
    // line each.
    [[nodiscard]] const std::vector<std::string>& failures() const { return _failures; }

private:
    struct HeldKey {
        std::string input;
        int framesLeft;
    };
    std::string _name;
    std::vector<ScriptCommand> _commands;
    size_t _next = 0;
    int _waitLeft = 0;
    std::vector<HeldKey> _held;
    std::vector<std::string> _failures;
};

} // namespace engine
