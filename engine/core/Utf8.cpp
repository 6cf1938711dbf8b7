/*
 * Decodes and encodes UTF-8, carrying on past damaged input. next() does the decoding; the walkers
 * and sanitize() call it in a loop until pos reaches the end. Those loops finish because next()
 * moves pos by at least one byte whenever pos is inside the text. encode() is the reverse step and
 * needs no position.
 */
#include "engine/core/Utf8.h"

namespace engine {

char32_t Utf8::next(std::string_view s, size_t& pos) {
    // A NUL byte in the text also gives 0, so callers test pos against the size and not the
    // result.
    if (pos >= s.size()) return 0;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = byte(pos);
    if (c < 0x80) {
        ++pos;
        return c;
    }
    int extra = 0;
    char32_t cp = 0;
    // Smallest code point that needs this length; below it the form is overlong. C0 80 gives 0,
    // less than 0x80, and is refused.
    char32_t min = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
        min = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    if (pos + static_cast<size_t>(extra) >= s.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        unsigned char cc = byte(pos + static_cast<size_t>(i));
        if ((cc & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        // Only the lead byte is passed; each byte after it is then read as a stray and gives its
        // own U+FFFD.
        ++pos;
        return kReplacement;
    }
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

void Utf8::forEach(std::string_view s, const std::function<void(char32_t)>& fn) {
    size_t pos = 0;
    while (pos < s.size())
        fn(next(s, pos));
}

size_t Utf8::countCodePoints(std::string_view s) {
    size_t n = 0;
    size_t pos = 0;
    while (pos < s.size()) {
        next(s, pos);
        ++n;
    }
    return n;
}

size_t Utf8::byteOffsetOfCodePoint(std::string_view s, size_t n) {
    size_t pos = 0;
    for (size_t i = 0; i < n && pos < s.size(); ++i)
        next(s, pos);
    return pos;
}

std::string Utf8::encode(char32_t cp) {
    std::string out;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string Utf8::sanitize(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    while (pos < s.size()) {
        size_t start = pos;
        char32_t cp = next(s, pos);
        // next() gives U+FFFD for damage and for a real U+FFFD alike; damage moves pos one byte,
        // the real one three.
        if (cp == kReplacement && !(pos - start == 3 && s.substr(start, 3) == "\xEF\xBF\xBD")) {
            out += encode(kReplacement);
        } else if (cp == 0) {
            out += encode(kReplacement); // an embedded NUL would cut the text short in C APIs
        } else {
            out.append(s.substr(start, pos - start));
        }
    }
    return out;
}

} // namespace engine
