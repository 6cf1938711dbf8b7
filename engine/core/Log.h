#pragma once
// The engine's log: plain lines to stderr, or to a sink a test installs to read them back.

#include <functional>
#include <string>

namespace engine {

// Writes one formatted line (a newline is added).
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;

// Replaces where log lines go; an empty sink restores stderr. Returns the previous sink.
LogSink setLogSink(LogSink sink);

} // namespace engine
