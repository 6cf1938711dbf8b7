#pragma once
// Reading our JSON asset files (layouts, timelines, particles, bitmap fonts) safely: a size limit,
// a nesting limit checked before parsing, and rapidjson's iterative parser, so no input can
// exhaust the stack. Also the small typed getters the readers share: a value of the wrong type
// reads as the default.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

#include "engine/core/Types.h"

namespace engine {

class JsonText {
public:
    static constexpr size_t kMaxBytes = 8u * 1024u * 1024u;
    static constexpr int kMaxDepth = 128;

    // Parses text into doc. False (with the reason in *error) when it is too large, nested
    // deeper than maxDepth, or not valid JSON.
    [[nodiscard]] static bool parse(std::string_view text, rapidjson::Document& doc, std::string* error,
                                    int maxDepth = kMaxDepth, size_t maxBytes = kMaxBytes);
    // The deepest nesting of arrays and objects in text (strings are skipped).
    [[nodiscard]] static int nestingDepth(std::string_view text);

    // Typed member getters; the default when the member is missing or of another type.
    [[nodiscard]] static const rapidjson::Value* member(const rapidjson::Value& obj, const char* name);
    [[nodiscard]] static float getFloat(const rapidjson::Value& obj, const char* name, float def);
    [[nodiscard]] static int getInt(const rapidjson::Value& obj, const char* name, int def);
    [[nodiscard]] static bool getBool(const rapidjson::Value& obj, const char* name, bool def);
    [[nodiscard]] static std::string getString(const rapidjson::Value& obj, const char* name,
                                               const std::string& def = {});
    // [x, y] or {"x":, "y":}; a single number n reads as (n, n).
    [[nodiscard]] static std::optional<Vec2> getVec2(const rapidjson::Value& obj, const char* name);
    // [w, h] or {"width":, "height":}.
    [[nodiscard]] static std::optional<Size> getSize(const rapidjson::Value& obj, const char* name);
    // [r, g, b] or [r, g, b, a], each 0..255 (clamped); alpha defaults to 255.
    [[nodiscard]] static std::optional<Color4B> getColor(const rapidjson::Value& obj, const char* name);

    // The same readings of a value itself.
    [[nodiscard]] static std::optional<Vec2> toVec2(const rapidjson::Value& v);
    [[nodiscard]] static std::optional<Color4B> toColor(const rapidjson::Value& v);
    // A finite number clamped into [lo, hi]; nothing for anything else.
    [[nodiscard]] static std::optional<float> toFloat(const rapidjson::Value& v);
};

} // namespace engine
