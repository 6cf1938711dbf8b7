#pragma once
// The engine's log: plain lines to stderr, or to a sink a test installs to read them back.
//
// Every line has a level. log() writes trace lines (what the engine and the game are doing, for
// whoever debugs them); logInfo() a line of the program's own progress; logWarning() something a
// player or a maintainer should know about (a bad file or key, a missing asset), with the file or
// key involved; logError() what stops a part of the game. stderr shows the levels at or above
// the threshold (warnings by default); a sink receives every line.

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Trace = 0, Info = 1, Warning = 2, Error = 3 };

// Writes one formatted line (a newline is added).
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The lowest level stderr shows; returns the previous one.
LogLevel setLogLevel(LogLevel level);
[[nodiscard]] LogLevel getLogLevel();

// Text from outside (a file's line, a key name) made safe for one log line: control characters,
// bytes that are not UTF-8 and backslashes are written as escapes (\n, \x1b, \\).
[[nodiscard]] std::string escapeForLog(const std::string& text);

using LogSink = std::function<void(const std::string& line)>;

// Replaces where log lines go; an empty sink restores stderr. Returns the previous sink.
LogSink setLogSink(LogSink sink);

} // namespace engine
