/*
 * Formats printf-style messages and sends them either to an installed sink or to stderr. The
 * public functions differ only in the level they pass to write, which does the formatting and
 * routing. The sink and the threshold are shared by the whole program and are accessed without
 * locking. Also escapes outside text so that it stays on one line.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {
namespace {
// A function-local static is built on first use, so logging works even from the constructors of
// other static objects.
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

LogLevel& threshold() {
    static LogLevel level = LogLevel::Warning;
    return level;
}

void write(LogLevel level, const char* fmt, va_list args) {
    // A line nobody reads is not formatted (the trace is written many times a frame).
    if (!currentSink() && level < threshold()) return;
    va_list copy;
    // Measuring the length uses up an argument list, so it works on a copy and leaves args for the
    // real formatting pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        // One extra byte for the terminating zero, which vsnprintf writes and the line then leaves
        // out.
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    if (auto& sink = currentSink()) {
        // The sink receives the bare text, without a level tag or newline, and replaces stderr for
        // that line.
        sink(line);
        return;
    }
    if (level < threshold()) return;
    const char* tag = level == LogLevel::Warning ? "warning: " : level == LogLevel::Error ? "error: " : "";
    std::fprintf(stderr, "%s%s\n", tag, line.c_str());
}
} // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    write(LogLevel::Trace, fmt, args);
    va_end(args);
}

void logInfo(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    write(LogLevel::Info, fmt, args);
    va_end(args);
}

void logWarning(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    write(LogLevel::Warning, fmt, args);
    va_end(args);
}

void logError(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    write(LogLevel::Error, fmt, args);
    va_end(args);
}

LogLevel setLogLevel(LogLevel level) {
    LogLevel old = threshold();
    threshold() = level;
    return old;
}

LogLevel getLogLevel() {
    return threshold();
}

std::string escapeForLog(const std::string& text) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    auto hex = [&](unsigned char c) {
        out += "\\x";
        // The high four bits come first, so byte 0x1b becomes \x1b.
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
            ++i;
        } else if (c == '\n') {
            out += "\\n";
            ++i;
        } else if (c == '\t') {
            out += "\\t";
            ++i;
        } else if (c == '\r') {
            out += "\\r";
            ++i;
        } else if (c < 0x20 || c == 0x7f) {
            hex(c);
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else {
            // A whole, well-formed UTF-8 sequence (no overlong forms, no surrogates) is kept.
            size_t len = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c <= 0xdf ? 2 : 0;
            // The length choice above gives 3 for lead bytes from 0xf5 up, which UTF-8 does not
            // allow; this turns them into invalid ones.
            if (c >= 0xf5) len = 0;
            // A sequence cut off by the end of the text fails here, before its missing bytes are
            // read.
            bool ok = len > 0 && i + len <= text.size();
            for (size_t k = 1; ok && k < len; ++k)
                ok = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
            if (ok && len == 3) {
                const auto c1 = static_cast<unsigned char>(text[i + 1]);
                // After 0xe0 a second byte below 0xa0 would be an overlong form, and after 0xed
                // one from 0xa0 up would be a surrogate.
                ok = !(c == 0xe0 && c1 < 0xa0) && !(c == 0xed && c1 >= 0xa0);
            }
            if (ok && len == 4) {
                const auto c1 = static_cast<unsigned char>(text[i + 1]);
                // After 0xf0 a second byte below 0x90 would be overlong, and after 0xf4 one from
                // 0x90 up would lie beyond U+10FFFF.
                ok = !(c == 0xf0 && c1 < 0x90) && !(c == 0xf4 && c1 >= 0x90);
            }
            if (ok) {
                out.append(text, i, len);
                i += len;
            } else {
                // Only the lead byte is escaped and scanning resumes at the next one, so the bytes
                // c3 28 become \xc3 followed by an ordinary bracket.
                hex(c);
                ++i;
            }
        }
    }
    return out;
}

LogSink setLogSink(LogSink sink) {
    LogSink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

} // namespace engine
