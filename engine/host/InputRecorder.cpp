#include "engine/host/InputRecorder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/host/HostScript.h"

namespace engine {

namespace {

// A wait longer than one script line may hold, as several lines.
void waitFor(std::ostringstream& o, long long frames) {
    while (frames > 0) {
        const long long n = std::min<long long>(frames, HostScript::kMaxLineFrames);
        o << "wait " << n << '\n';
        frames -= n;
    }
}

std::string point(const Vec2& p) {
    char buf[64];
    // Nine significant digits: the replayed float is exactly the recorded one.
    std::snprintf(buf, sizeof buf, "%.9g %.9g", static_cast<double>(p.x), static_cast<double>(p.y));
    return buf;
}

} // namespace

void InputRecorder::touch(Touch phase, int id, const Vec2& p) {
    if (phase == Touch::Began) {
        if (_finger >= 0) return; // a second finger while one is down
        _finger = id;
        _entries.push_back({_frame, "down " + point(p)});
        return;
    }
    if (id != _finger) return;
    if (phase == Touch::Moved) {
        _entries.push_back({_frame, "move " + point(p)});
    } else {
        _entries.push_back({_frame, "up " + point(p)});
        _finger = -1;
    }
}

void InputRecorder::keyDown(const std::string& input) {
    if (input.empty() || input.find_first_of(" \t\r\n#") != std::string::npos) return; // not writable
    if (_down.count(input)) return; // already held (key repeat)
    _entries.push_back({_frame, input, true});
    _down[input] = _entries.size() - 1;
}

void InputRecorder::keyUp(const std::string& input) {
    auto it = _down.find(input);
    if (it == _down.end()) return;
    Entry& e = _entries[it->second];
    e.held = std::max(1LL, _frame - e.frame);
    _down.erase(it);
}

std::string InputRecorder::script(long long frames) const {
    std::ostringstream o;
    o << "# recorded by panda-hero --record: replay with --seed N --script FILE on a copy of the\n"
         "# starting data directory\n";
    long long at = 0;
    for (const Entry& e : _entries) {
        if (e.frame > at) {
            waitFor(o, e.frame - at);
            at = e.frame;
        }
        if (e.key)
            o << "key " << e.text << ' '
              << std::min<long long>(e.held >= 0 ? e.held : std::max(1LL, frames - e.frame),
                                     HostScript::kMaxLineFrames)
              << '\n';
        else
            o << e.text << '\n';
    }
    // The frames after the last input: the replay ends on the frame the session ended on.
    waitFor(o, frames - at);
    return o.str();
}

bool InputRecorder::write(const std::string& path, long long frames) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << script(frames);
    if (!out) {
        logError("InputRecorder: the recording %s cannot be written", path.c_str());
        return false;
    }
    return true;
}

} // namespace engine
