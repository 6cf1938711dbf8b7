/*
 * Loads an XML document and converts its attributes strictly, in two styles of error reporting.
 * loadDocument runs before a reader is needed and reports through its return value and *error. The
 * value readers throw a Fault through fail, prefixed with the reader's place in the file, so a
 * caller can read many attributes in a row and handle failure in one catch.
 */
#include "engine/armature/XmlValueReader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

void XmlValueReader::fail(const std::string& what) const {
    throw Fault(_where.empty() ? what : _where + ": " + what);
}

pugi::xml_node XmlValueReader::loadDocument(pugi::xml_document& doc, std::string_view text, size_t maxBytes,
                                            const char* what, const char* rootName, std::string* error) {
    auto setError = [&](const std::string& e) {
        if (error) *error = e;
    };
    if (text.size() > maxBytes) {
        setError(std::string(what) + " larger than " + std::to_string(maxBytes) + " bytes");
        return {};
    }
    // load_buffer copies the text, so the caller's buffer may go afterwards. The returned node is
    // a handle into doc, which must outlive it.
    pugi::xml_parse_result res =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!res) {
        setError(std::string("XML error at byte ") + std::to_string(res.offset) + ": " + res.description());
        return {};
    }
    pugi::xml_node root = doc.document_element();
    if (root.type() != pugi::node_element || std::strcmp(root.name(), rootName) != 0) {
        setError(std::string("the root element is not <") + rootName + ">");
        return {};
    }
    return root;
}

std::string XmlValueReader::text(const pugi::xml_node& node, const char* attr, bool required) const {
    pugi::xml_attribute a = node.attribute(attr);
    // Absent and empty attributes both become "", so an optional one cannot tell them apart.
    std::string value = a ? a.value() : "";
    if (required && value.empty())
        fail(std::string("missing attribute '") + attr + "' on <" + node.name() + ">");
    return value;
}

float XmlValueReader::number(const pugi::xml_node& node, const char* attr, float fallback, float min,
                             float max) const {
    pugi::xml_attribute a = node.attribute(attr);
    // The fallback is returned without a range check, which lets callers pass an out-of-range
    // value to detect absence.
    if (!a) return fallback;
    const char* s = a.value();
    char* end = nullptr;
    // strtod sets errno on overflow but never clears it, so a stale ERANGE would reject a good
    // value.
    errno = 0;
    double v = std::strtod(s, &end);
    // The end checks refuse "" and "12px"; isfinite is needed because strtod accepts "inf" and
    // "nan".
    if (end == s || *end != '\0' || errno == ERANGE || !std::isfinite(v))
        fail(std::string("attribute '") + attr + "' is not a number: '" + s + "'");
    if (v < min || v > max) fail(std::string("attribute '") + attr + "' out of range: " + s);
    return static_cast<float>(v);
}

int XmlValueReader::integer(const pugi::xml_node& node, const char* attr, int fallback, int min, int max,
                            bool required) const {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) {
        if (required) fail(std::string("missing attribute '") + attr + "' on <" + node.name() + ">");
        return fallback;
    }
    const char* s = a.value();
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, 10);
    if (end == s || *end != '\0' || errno == ERANGE)
        fail(std::string("attribute '") + attr + "' is not a whole number: '" + s + "'");
    // The range is compared as long, before narrowing, so a value too big for int is refused, not
    // cut down.
    if (v < min || v > max) fail(std::string("attribute '") + attr + "' out of range: " + s);
    return static_cast<int>(v);
}

bool XmlValueReader::boolean(const pugi::xml_node& node, const char* attr, bool fallback) const {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) return fallback;
    std::string v = a.value();
    if (v == "1" || v == "true") return true;
    if (v == "0" || v == "false") return false;
    // fail never returns, so no value is needed after it.
    fail(std::string("attribute '") + attr + "' is not 0/1/true/false: '" + v + "'");
}

void XmlValueReader::color(const pugi::xml_node& node, const char* attr, uint8_t& r, uint8_t& g,
                           uint8_t& b) const {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) return;
    std::string v = a.value();
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // The length test comes first and stops the loop from indexing past a short string.
    bool ok = v.size() == 7 && v[0] == '#';
    int digits[6] = {};
    for (size_t i = 0; ok && i < 6; ++i) {
        digits[i] = hex(v[i + 1]);
        ok = digits[i] >= 0;
    }
    if (!ok) fail(std::string("attribute '") + attr + "' is not a colour #rrggbb: '" + v + "'");
    // The outputs are written once all six digits are valid, so a fault leaves them unchanged.
    // "#ff8000" gives 15*16+15 = 255, 8*16+0 = 128 and 0.
    r = static_cast<uint8_t>(digits[0] * 16 + digits[1]);
    g = static_cast<uint8_t>(digits[2] * 16 + digits[3]);
    b = static_cast<uint8_t>(digits[4] * 16 + digits[5]);
}

} // namespace engine
