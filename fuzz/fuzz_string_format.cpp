// Arbitrary string-table texts formatted with arbitrary arguments: conversions other than "%s" come
// out literally, a "%s" with no argument left is empty, nothing reads past the arguments given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/foundation/StringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    if (size < 1) return 0;
    // The first byte says how many arguments follow the text; the pieces are split at NUL bytes.
    const size_t wanted = data[0] % 5;
    std::vector<std::string> pieces(1);
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0 && pieces.size() <= wanted)
            pieces.emplace_back();
        else
            pieces.back() += static_cast<char>(data[i]);
    }
    StringTable::getInstance()->initWithRows({{"1", pieces[0]}});
    const auto a = [&pieces](size_t i) { return i < pieces.size() ? pieces[i].c_str() : nullptr; };
    std::string out;
    switch (pieces.size() - 1) {
    case 0:
        out = StringTable::getString(1);
        break;
    case 1:
        out = StringTable::getString(1, a(1));
        break;
    case 2:
        out = StringTable::getString(1, a(1), a(2));
        break;
    case 3:
        out = StringTable::getString(1, a(1), a(2), a(3));
        break;
    default:
        out = StringTable::getString(1, a(1), a(2), a(3), std::string(a(4)));
        break;
    }
    // The result is the text with its conversions filled: never longer than text and arguments.
    size_t bound = pieces[0].size();
    for (size_t i = 1; i < pieces.size(); ++i)
        bound += pieces[i].size();
    if (out.size() > bound) __builtin_trap();
    (void)StringTable::getString(2, "unknown id");
    return 0;
}
