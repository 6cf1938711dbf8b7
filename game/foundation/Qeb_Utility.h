#pragma once
// The game's text codecs: numbers to text and back, and the ";"-joined lists and "|"-paired maps
// that the saved profile and the balance tables are made of. Stateless; screens, fighters and
// managers derive from it to call these as their own.

#include <map>
#include <string>
#include <vector>

class Qeb_Utility {
public:
    virtual ~Qeb_Utility() = default;

    static std::string to_string(int value);
    // Default stream formatting: six significant digits, fixed or exponent form, e.g. "1.5".
    static std::string to_string(float value);
    // Texts are UTF-8 already; kept for the call sites that convert display texts.
    static std::string G2U(const std::string& text);

    static std::string listToString_s(const std::vector<std::string>& list, const std::string& sep);
    static std::string listToString_i(const std::vector<int>& list, const std::string& sep);
    // Key-value separator first, then the pair separator ("|" then ";").
    static std::string mapToString_i(const std::map<int, int>& map, const std::string& kvSep,
                                     const std::string& pairSep);

    // The non-empty pieces between single-character separators.
    static std::vector<std::string> split(const std::string& text, const std::string& sep);
    static std::vector<int> split_i(const std::string& text, const std::string& sep);
    // Every piece between single-character separators, empty ones kept: for fields known by
    // their position ("3;90001;1;;0" has an empty fourth field).
    static std::vector<std::string> splitKeepingEmpty(const std::string& text, char sep);
    // Pair separator first, then the key-value separator (";" then "|"). A later key wins;
    // a piece without both a key and a value is skipped.
    static std::map<int, int> strToMap_i(const std::string& text, const std::string& pairSep,
                                         const std::string& kvSep);

    // The hour of the local time, 0 to 23.
    static int getNowTime_Hour();
};
