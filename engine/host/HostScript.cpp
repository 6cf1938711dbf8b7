/*
 * Turns a text of commands into a list and replays it frame by frame through hooks the caller
 * supplies. load() reads the file and passes it to parse(), which stops at the first bad line, so
 * a script is accepted whole or not at all. step() is meant to run once at the start of a frame:
 * it counts down held keys, then a pending wait, and otherwise runs commands from _next until a
 * wait of one frame or more. Problems met while running are collected in _failures and do not stop
 * the script.
 */
#include "engine/host/HostScript.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "engine/core/FileUtils.h"

namespace engine {

namespace {

constexpr float kMaxCoordinate = 100'000.f;

// The whole word must be a number: from_chars stops at the x of "12x", so p is short of the end
// and the word is refused. On failure *out keeps its old value.
bool toInt(const std::string& s, int* out) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return false;
    *out = v;
    return true;
}

bool toFloat(const std::string& s, float* out) {
    float v = 0.f;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also accepts "inf" and "nan", hence the finite check. The limit itself, 100000 or
    // -100000, still passes.
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v) || std::fabs(v) > kMaxCoordinate)
        return false;
    *out = v;
    return true;
}

} // namespace

std::optional<HostScript> HostScript::parse(const std::string& text, const std::string& name,
                                            std::string* error) {
    HostScript script;
    script._name = name;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    // Captures number by reference, so the message carries the line being read when it is called.
    auto fail = [&](const std::string& why) {
        if (error) *error = name + ":" + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // The cut applies anywhere in the line, even inside a word, so no widget, key or file name
        // can contain '#'.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string t; words >> t;)
            w.push_back(t);
        // Blank and comment-only lines yield no command but were counted, so reported line numbers
        // match the file.
        if (w.empty()) continue;
        ScriptCommand c;
        c.line = number;
        const std::string& verb = w[0];
        auto args = w.size() - 1;
        if (verb == "wait") {
            // The word count is tested first because w[1] exists only when there is an argument.
            if (args != 1 || !toInt(w[1], &c.frames) || c.frames < 0 || c.frames > kMaxLineFrames)
                return fail("'wait' takes a frame count (0 to " + std::to_string(kMaxLineFrames) + "): '" +
                            raw + "'");
            c.kind = ScriptCommand::Kind::Wait;
        } else if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
            if (args != 2 || !toFloat(w[1], &c.point.x) || !toFloat(w[2], &c.point.y))
                return fail("'" + verb + "' takes two numbers X Y: '" + raw + "'");
            c.kind = verb == "tap"    ? ScriptCommand::Kind::Tap
                     : verb == "down" ? ScriptCommand::Kind::Down
                     : verb == "move" ? ScriptCommand::Kind::Move
                                      : ScriptCommand::Kind::Up;
        } else if (verb == "tap-widget") {
            if (args != 1) return fail("'tap-widget' takes one widget name: '" + raw + "'");
            c.kind = ScriptCommand::Kind::TapWidget;
            c.arg = w[1];
        } else if (verb == "key") {
            // One frame unless a third word overwrites it; unlike a wait, a key may not be given 0
            // frames.
            c.frames = 1;
            if (args < 1 || args > 2 ||
                (args == 2 && (!toInt(w[2], &c.frames) || c.frames < 1 || c.frames > kMaxLineFrames)))
                return fail("'key' takes a key name and an optional frame count (1 to " +
                            std::to_string(kMaxLineFrames) + "): '" + raw + "'");
            c.kind = ScriptCommand::Kind::Key;
            c.arg = w[1];
        } else if (verb == "screenshot" || verb == "dump") {
            // Words are split at whitespace, so a file name with a space counts as two arguments
            // and is refused.
            if (args != 1) return fail("'" + verb + "' takes one file name: '" + raw + "'");
            c.kind = verb == "dump" ? ScriptCommand::Kind::Dump : ScriptCommand::Kind::Screenshot;
            c.arg = w[1];
        } else {
            return fail("unknown command '" + verb +
                        "' (wait, tap, down, move, up, tap-widget, key, screenshot, dump)");
        }
        script._commands.push_back(std::move(c));
    }
    return script;
}

std::optional<HostScript> HostScript::load(const std::string& path, std::string* error) {
    // A script is the user's file: named from the working directory, never from the assets.
    std::error_code ec;
    const std::string full = std::filesystem::absolute(path, ec).string();
    // When absolute() fails its result is not usable, so the path is tried as it was given.
    auto text = FileUtils::getInstance()->readFile(ec ? path : full, kMaxBytes);
    if (!text) {
        if (error) *error = path + ": cannot read the script (missing, unreadable or over 4 MiB)";
        return std::nullopt;
    }
    return parse(*text, path, error);
}

// A key still held keeps the script unfinished after its last command, so that its keyUp is sent.
bool HostScript::finished() const {
    return _next >= _commands.size() && _waitLeft == 0 && _held.empty();
}

bool HostScript::step(const ScriptHooks& hooks) {
    // Keys held from earlier frames.
    for (size_t i = 0; i < _held.size();) {
        // Counting down before any command runs gives a key its full time: "key J 1" pressed in
        // frame 10 is let go at the start of frame 11.
        if (--_held[i].framesLeft <= 0) {
            if (hooks.keyUp) hooks.keyUp(_held[i].input);
            // The next entry moves into slot i, so i stays put.
            _held.erase(_held.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    if (_waitLeft > 0) {
        --_waitLeft;
        return !finished() || _waitLeft > 0;
    }
    while (_next < _commands.size()) {
        const ScriptCommand& c = _commands[_next++];
        switch (c.kind) {
        case ScriptCommand::Kind::Wait:
            // "wait 3" met in frame 10 sets _waitLeft to 2; frames 11 and 12 use that up and the
            // next command runs in frame 13. "wait 0" falls through to the next command in the
            // same frame.
            if (c.frames > 0) {
                _waitLeft = c.frames - 1; // this frame is the first one waited
                return true;
            }
            break;
        case ScriptCommand::Kind::Tap:
            if (hooks.touchBegan) hooks.touchBegan(kTouchId, c.point);
            if (hooks.touchEnded) hooks.touchEnded(kTouchId, c.point);
            break;
        case ScriptCommand::Kind::Down:
            if (hooks.touchBegan) hooks.touchBegan(kTouchId, c.point);
            break;
        case ScriptCommand::Kind::Move:
            if (hooks.touchMoved) hooks.touchMoved(kTouchId, c.point);
            break;
        case ScriptCommand::Kind::Up:
            if (hooks.touchEnded) hooks.touchEnded(kTouchId, c.point);
            break;
        case ScriptCommand::Kind::TapWidget:
            // A missing hook counts as a failure too.
            if (!hooks.tapWidget || !hooks.tapWidget(c.arg))
                _failures.push_back(_name + ":" + std::to_string(c.line) + ": no visible widget '" + c.arg +
                                    "'");
            break;
        case ScriptCommand::Kind::Key:
            // An unbound key never enters _held, so it gets no keyUp either.
            if (hooks.keyDown && !hooks.keyDown(c.arg)) {
                _failures.push_back(_name + ":" + std::to_string(c.line) + ": key '" + c.arg +
                                    "' is not bound");
                break;
            }
            // Pressing a key does not pause the script: the following command runs in this same
            // frame unless a wait comes between.
            _held.push_back({c.arg, c.frames});
            break;
        case ScriptCommand::Kind::Screenshot:
            if (hooks.screenshot) hooks.screenshot(c.arg);
            break;
        case ScriptCommand::Kind::Dump:
            if (hooks.dump) hooks.dump(c.arg);
            break;
        }
    }
    return !finished();
}

} // namespace engine
