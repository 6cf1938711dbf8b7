// Arbitrary text as a --script file: it parses or is refused with a message naming its line; a
// script that parses runs to its end through hooks that record what they are asked to do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/host/HostScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script =
        engine::HostScript::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz", &error);
    if (!script) {
        if (error.rfind("fuzz:", 0) != 0) __builtin_trap(); // a refusal names the line
        return 0;
    }
    for (const auto& c : script->commands()) {
        if (c.frames < 0 || c.frames > engine::HostScript::kMaxLineFrames) __builtin_trap();
    }
    int held = 0;
    engine::ScriptHooks hooks;
    hooks.touchBegan = hooks.touchMoved = hooks.touchEnded = [](int, const engine::Vec2&) {};
    hooks.tapWidget = [](const std::string& name) { return name.size() % 2 == 0; };
    hooks.keyDown = [&held](const std::string& key) {
        if (key.size() % 3 == 0) return false;
        ++held;
        return true;
    };
    hooks.keyUp = [&held](const std::string&) { --held; };
    hooks.screenshot = hooks.dump = [](const std::string&) {};
    // Waits and held keys are bounded a line, so the run ends; give up after a million frames
    // (long scripts of long waits) rather than spend the fuzzer's time.
    for (long frame = 0; frame < 1'000'000 && script->step(hooks); ++frame) {
    }
    if (held < 0) __builtin_trap();
    return 0;
}
