// Arbitrary text as keys.txt over the default bindings: bad lines are reported and skipped, never
// a crash; what the bindings write out reads back as the same bindings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/host/KeyBindings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    engine::KeyBindings keys = engine::KeyBindings::defaults();
    std::vector<std::string> errors;
    keys.apply(std::string(reinterpret_cast<const char*>(data), size), "keys.txt", &errors);
    for (const auto& [input, binding] : keys.all())
        if (keys.find(input) == nullptr) __builtin_trap();

    const std::string written = keys.toText();
    engine::KeyBindings again = engine::KeyBindings::defaults();
    std::vector<std::string> againErrors;
    if (!again.apply(written, "written", &againErrors)) __builtin_trap();
    if (again.toText() != written) __builtin_trap();
    return 0;
}
