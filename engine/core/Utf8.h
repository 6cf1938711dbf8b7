#pragma once
// UTF-8 walking for the text code: decoding one code point at a time, with any malformed byte
// read as U+FFFD, so damaged text from a file still lays out and draws.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // The code point starting at byte pos; pos moves past it (by one byte for a malformed one).
    static char32_t next(std::string_view s, size_t& pos);
    static void forEach(std::string_view s, const std::function<void(char32_t)>& fn);
    [[nodiscard]] static size_t countCodePoints(std::string_view s);
    // Byte offset of code point number n (the length when there are fewer).
    [[nodiscard]] static size_t byteOffsetOfCodePoint(std::string_view s, size_t n);
    [[nodiscard]] static std::string encode(char32_t cp);
    // The text with every malformed sequence replaced by U+FFFD.
    [[nodiscard]] static std::string sanitize(std::string_view s);
};

} // namespace engine
