/*
 * Parses JSON text under size and nesting limits and reads typed values out of the result. parse
 * checks the cheap limits first and hands the text to rapidjson only when both hold. The getters
 * share one path: member finds the value, then a converter such as toFloat or toVec2 accepts it or
 * reports nothing. Getters with a default fall back to it, while the others return an empty
 * optional.
 */
#include "engine/core/JsonText.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <rapidjson/error/en.h>

namespace engine {

// Counts brackets in one pass without recursion, so deep input costs no stack. For {"a":[1,"]"]}
// the result is 2, because the bracket inside the string is skipped.
int JsonText::nestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                // The escaped character is skipped too, otherwise \" would look like the end of
                // the string and later brackets would be miscounted.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            // Stray closing brackets must not push the depth below zero, or they would hide the
            // nesting that follows. Whether brackets match is left to the parser.
            if (depth > 0) --depth;
        }
    }
    return deepest;
}

bool JsonText::parse(std::string_view text, rapidjson::Document& doc, std::string* error, int maxDepth,
                     size_t maxBytes) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        // After a failure the document is null, so member finds nothing in it and the getters give
        // their defaults even if the caller goes on.
        doc.SetNull();
        return false;
    };
    if (text.size() > maxBytes) {
        return fail("file of " + std::to_string(text.size()) + " bytes is over the limit of " +
                    std::to_string(maxBytes));
    }
    if (int d = nestingDepth(text); d > maxDepth) {
        return fail("nested " + std::to_string(d) + " levels deep, over the limit of " +
                    std::to_string(maxDepth));
    }
    // Parsing stops after the first complete root value, so text behind it is not parsed, although
    // nestingDepth has already counted its brackets.
    doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        return fail(std::string("not valid JSON at byte ") + std::to_string(doc.GetErrorOffset()) + ": " +
                    rapidjson::GetParseError_En(doc.GetParseError()));
    }
    return true;
}

// The object check comes first because rapidjson's FindMember requires an object. The returned
// pointer refers into the document and lasts only as long as that value does.
const rapidjson::Value* JsonText::member(const rapidjson::Value& obj, const char* name) {
    if (!obj.IsObject()) return nullptr;
    auto it = obj.FindMember(name);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

std::optional<float> JsonText::toFloat(const rapidjson::Value& v) {
    if (!v.IsNumber()) return std::nullopt;
    double d = v.GetDouble();
    if (!std::isfinite(d)) return std::nullopt;
    constexpr double kBig = 1e9;
    // Magnitudes above 1e9 are clamped, so 5e12 reads as 1e9 and the narrowing to float cannot
    // overflow.
    return static_cast<float>(std::clamp(d, -kBig, kBig));
}

float JsonText::getFloat(const rapidjson::Value& obj, const char* name, float def) {
    const rapidjson::Value* v = member(obj, name);
    if (!v) return def;
    return toFloat(*v).value_or(def);
}

int JsonText::getInt(const rapidjson::Value& obj, const char* name, int def) {
    const rapidjson::Value* v = member(obj, name);
    if (!v || !v->IsNumber()) return def;
    double d = v->GetDouble();
    if (!std::isfinite(d)) return def;
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    // The fraction is dropped toward zero, so 2.9 gives 2 and -2.9 gives -2. Clamping must come
    // before the cast, since converting an out-of-range double to int is undefined; 3e9 gives
    // 2147483647.
    return static_cast<int>(std::clamp(std::trunc(d), kMin, kMax));
}

bool JsonText::getBool(const rapidjson::Value& obj, const char* name, bool def) {
    const rapidjson::Value* v = member(obj, name);
    if (!v) return def;
    if (v->IsBool()) return v->GetBool();
    // Numbers count as flags as well: 0 is false and any other number is true.
    if (v->IsNumber()) return v->GetDouble() != 0.0;
    return def;
}

std::string JsonText::getString(const rapidjson::Value& obj, const char* name, const std::string& def) {
    const rapidjson::Value* v = member(obj, name);
    if (!v || !v->IsString()) return def;
    // The explicit length keeps text that contains an embedded zero character whole.
    return std::string(v->GetString(), v->GetStringLength());
}

std::optional<Vec2> JsonText::toVec2(const rapidjson::Value& v) {
    if (auto n = toFloat(v)) return Vec2(*n, *n);
    // Elements after the second are ignored, but one bad coordinate rejects the whole vector.
    if (v.IsArray() && v.Size() >= 2) {
        auto x = toFloat(v[0]);
        auto y = toFloat(v[1]);
        if (x && y) return Vec2(*x, *y);
        return std::nullopt;
    }
    if (v.IsObject()) {
        const rapidjson::Value* x = member(v, "x");
        const rapidjson::Value* y = member(v, "y");
        if (!x || !y) return std::nullopt;
        auto fx = toFloat(*x);
        auto fy = toFloat(*y);
        if (fx && fy) return Vec2(*fx, *fy);
    }
    return std::nullopt;
}

std::optional<Vec2> JsonText::getVec2(const rapidjson::Value& obj, const char* name) {
    const rapidjson::Value* v = member(obj, name);
    if (!v) return std::nullopt;
    return toVec2(*v);
}

std::optional<Size> JsonText::getSize(const rapidjson::Value& obj, const char* name) {
    const rapidjson::Value* v = member(obj, name);
    if (!v) return std::nullopt;
    // An object must use width and height here; one with x and y gives nothing. Arrays and single
    // numbers go through toVec2, so 5 reads as 5 by 5. Negative sides become 0 on both paths.
    if (v->IsObject()) {
        const rapidjson::Value* w = member(*v, "width");
        const rapidjson::Value* h = member(*v, "height");
        if (!w || !h) return std::nullopt;
        auto fw = toFloat(*w);
        auto fh = toFloat(*h);
        if (fw && fh) return Size(std::max(0.f, *fw), std::max(0.f, *fh));
        return std::nullopt;
    }
    auto p = toVec2(*v);
    if (!p) return std::nullopt;
    return Size(std::max(0.f, p->x), std::max(0.f, p->y));
}

std::optional<Color4B> JsonText::toColor(const rapidjson::Value& v) {
    if (!v.IsArray() || v.Size() < 3) return std::nullopt;
    uint8_t c[4] = {255, 255, 255, 255};
    for (rapidjson::SizeType i = 0; i < std::min<rapidjson::SizeType>(v.Size(), 4); ++i) {
        auto f = toFloat(v[i]);
        if (!f) return std::nullopt;
        // Clamping before rounding keeps the value within a byte: [300, -5, 127.5] gives 255, 0,
        // 128 with alpha left at 255. Elements past the fourth are ignored.
        c[i] = static_cast<uint8_t>(std::lround(std::clamp(*f, 0.f, 255.f)));
    }
    return Color4B(c[0], c[1], c[2], c[3]);
}

std::optional<Color4B> JsonText::getColor(const rapidjson::Value& obj, const char* name) {
    const rapidjson::Value* v = member(obj, name);
    if (!v) return std::nullopt;
    return toColor(*v);
}

} // namespace engine
