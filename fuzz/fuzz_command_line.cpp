// Arbitrary command lines (arguments split at NUL bytes): HostOptions::parse accepts them with
// values in range, or refuses them with a message; never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/host/HostOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args = {"panda-hero"};
    std::string current;
    for (size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty()) args.push_back(current);
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    auto r = engine::HostOptions::parse(static_cast<int>(argv.size()), argv.data());
    if (!r.ok()) {
        if (r.error.empty()) __builtin_trap();
        return 0;
    }
    const auto& o = r.options;
    if (o.slot != -1 && o.slot != 1 && o.slot != 2) __builtin_trap();
    if (o.frames < -1) __builtin_trap();
    if (o.windowWidth < 64 || o.windowWidth > 16384 || o.windowHeight < 64 || o.windowHeight > 16384)
        __builtin_trap();
    for (const std::string* path : {&o.dataDir, &o.scriptFile, &o.dumpFile, &o.screenshotFile})
        if (!path->empty() && (*path)[0] != '/') __builtin_trap(); // resolved from the working directory
    (void)engine::HostOptions::usage("panda-hero");
    return 0;
}
