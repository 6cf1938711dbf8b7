// Arbitrary text as an embedded table: parsing reports or skips, never crashes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "game/data/TableLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    auto table = game::data::parseTable(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (table) {
        size_t cells = 0;
        for (const auto& row : *table)
            cells += row.size();
        (void)cells;
    }
    return 0;
}
