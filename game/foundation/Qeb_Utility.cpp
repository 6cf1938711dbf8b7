/*
 * Turns numbers, lists and maps into separated text and parses them back, with split() as the base
 * of the integer list and map readers. Nothing is escaped, so an item containing a separator reads
 * back as several.
 */
#include "game/foundation/Qeb_Utility.h"

#include <cstdlib>
#include <sstream>

#include "engine/core/Clock.h"

std::string Qeb_Utility::to_string(int value) {
    return std::to_string(value);
}

// Large values lose digits: 1234567.0f gives "1.23457e+06", which split_i() would read back as 1.
std::string Qeb_Utility::to_string(float value) {
    std::ostringstream ss;
    ss << value;
    return ss.str();
}

std::string Qeb_Utility::G2U(const std::string& text) {
    return text;
}

std::string Qeb_Utility::listToString_s(const std::vector<std::string>& list, const std::string& sep) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += sep;
        out += list[i];
    }
    return out;
}

std::string Qeb_Utility::listToString_i(const std::vector<int>& list, const std::string& sep) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += sep;
        out += std::to_string(list[i]);
    }
    return out;
}

// {1: 5, 2: 7} with "|" and ";" gives "1|5;2|7"; strToMap_i() takes the same separators in the
// opposite order.
std::string Qeb_Utility::mapToString_i(const std::map<int, int>& map, const std::string& kvSep,
                                       const std::string& pairSep) {
    std::vector<std::string> pieces;
    pieces.reserve(map.size());
    for (const auto& [k, v] : map)
        pieces.push_back(std::to_string(k) + kvSep + std::to_string(v));
    return listToString_s(pieces, pairSep);
}

std::vector<std::string> Qeb_Utility::split(const std::string& text, const std::string& sep) {
    std::vector<std::string> out;
    // find() of an empty separator matches at 0 even in an empty text, so the loop below would not
    // end.
    if (sep.empty()) {
        if (!text.empty()) out.push_back(text);
        return out;
    }
    std::string rest = text;
    for (size_t p = rest.find(sep); p != std::string::npos; p = rest.find(sep)) {
        if (p > 0) out.push_back(rest.substr(0, p));
        // Separators are single characters: exactly one is dropped.
        rest.erase(0, p + 1);
    }
    if (!rest.empty()) out.push_back(rest);
    return out;
}

// Gives one piece more than there are separators: "a;" gives "a" and "", and an empty text gives
// one empty piece.
std::vector<std::string> Qeb_Utility::splitKeepingEmpty(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(sep, start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// Empty pieces vanish, so positions shift: "1;;3" gives {1, 3}. A piece that does not start with a
// number becomes 0.
std::vector<int> Qeb_Utility::split_i(const std::string& text, const std::string& sep) {
    std::vector<int> out;
    for (const auto& piece : split(text, sep))
        out.push_back(std::atoi(piece.c_str()));
    return out;
}

// "1|5;2;1|7" gives {1: 7}.
std::map<int, int> Qeb_Utility::strToMap_i(const std::string& text, const std::string& pairSep,
                                           const std::string& kvSep) {
    std::map<int, int> out;
    for (const auto& piece : split(text, pairSep)) {
        auto kv = split_i(piece, kvSep);
        if (kv.size() < 2) continue;
        out[kv[0]] = kv[1];
    }
    return out;
}

int Qeb_Utility::getNowTime_Hour() {
    return engine::Clock::localNow().tm_hour;
}
