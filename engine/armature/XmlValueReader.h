#pragma once
// Strict reading of attribute values for the skeleton and atlas parsers: a value that is present
// must be a whole number or a finite decimal inside its range, or the file is rejected. Faults are
// thrown as XmlValueReader::Fault and caught by the parser that called (never leave the parser).

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace engine {

class XmlValueReader {
public:
    struct Fault : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // `where` prefixes every message ("armature 'panda' bone 'arm'").
    explicit XmlValueReader(std::string where) : _where(std::move(where)) {}

    [[noreturn]] void fail(const std::string& what) const;

    // Loads `text` into `doc` and returns its root element when that is <rootName>. A text over
    // maxBytes ("<what> larger than N bytes"), an XML error or another root gives an empty node and
    // the message in *error (when error is not null). Throws nothing.
    static pugi::xml_node loadDocument(pugi::xml_document& doc, std::string_view text, size_t maxBytes,
                                       const char* what, const char* rootName, std::string* error);

    // Text attribute; required ones must be present and non-empty.
    [[nodiscard]] std::string text(const pugi::xml_node& node, const char* attr, bool required) const;
    [[nodiscard]] float number(const pugi::xml_node& node, const char* attr, float fallback, float min,
                               float max) const;
    [[nodiscard]] int integer(const pugi::xml_node& node, const char* attr, int fallback, int min, int max,
                              bool required = false) const;
    // "1"/"true" or "0"/"false".
    [[nodiscard]] bool boolean(const pugi::xml_node& node, const char* attr, bool fallback) const;
    // "#rrggbb" into r, g, b (unchanged when absent).
    void color(const pugi::xml_node& node, const char* attr, uint8_t& r, uint8_t& g, uint8_t& b) const;

private:
    std::string _where;
};

} // namespace engine
