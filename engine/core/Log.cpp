#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {
namespace {
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}
} // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    if (auto& sink = currentSink()) {
        sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

LogSink setLogSink(LogSink sink) {
    LogSink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

} // namespace engine
