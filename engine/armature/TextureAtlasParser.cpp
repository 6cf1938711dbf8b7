/*
 * Turns atlas XML into a picture path and a list of named rectangles, and looks a rectangle up by
 * name. Loading and the root check are left to XmlValueReader; after that, attribute faults are
 * thrown and caught once at the end of parse, which drops the half-built atlas and hands back the
 * message. The picture's size is read before its rectangles because their bounds check needs it.
 */
#include "engine/armature/TextureAtlasParser.h"

#include <cstring>
#include <unordered_set>

#include <pugixml.hpp>

#include "engine/armature/XmlValueReader.h"

namespace engine {

namespace {

// A picture path we are willing to read: relative, without "..", "." or empty segments.
bool safeRelativePath(const std::string& p) {
    // Backslashes are refused because the loop below splits on '/' alone: "a\..\b" would otherwise
    // pass as one ordinary segment.
    if (p.empty() || p.front() == '/' || p.back() == '/' || p.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // "a/b.png" (size 7) gives "a" from 0 to 1, then "b.png" from 2 to 7; start becomes 8 and the
    // loop ends.
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        std::string seg = p.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        start = end + 1;
    }
    return true;
}

} // namespace

std::optional<TextureAtlasData> TextureAtlasParser::parse(std::string_view text, const std::string& baseDir,
                                                          std::string* error) {
    auto setError = [&](const std::string& e) {
        if (error) *error = e;
    };
    pugi::xml_document doc;
    pugi::xml_node root = XmlValueReader::loadDocument(doc, text, kMaxFileBytes, "atlas", "atlas", error);
    if (!root) return std::nullopt;
    try {
        XmlValueReader r("atlas");
        TextureAtlasData atlas;
        std::string picture = r.text(root, "picture", true);
        if (!safeRelativePath(picture))
            r.fail("picture path '" + picture + "' must be relative and without '..'");
        atlas.picture = baseDir.empty() ? picture : baseDir + "/" + picture;
        // Optional picture size: when given, every rectangle must lie inside it.
        float pw = r.number(root, "width", 0.f, 0.f, kMaxPictureSide);
        float ph = r.number(root, "height", 0.f, 0.f, kMaxPictureSide);
        std::unordered_set<std::string> names;
        for (pugi::xml_node n : root.children()) {
            if (n.type() != pugi::node_element || std::strcmp(n.name(), "sub") != 0) continue;
            if (atlas.subTextures.size() >= kMaxSubTextures) r.fail("too many sub-textures");
            SubTexture sub;
            sub.name = r.text(n, "name", true);
            XmlValueReader sr("atlas sub-texture '" + sub.name + "'");
            // Names must be unique because find returns the first match, so a second entry would
            // be unreachable.
            if (!names.insert(sub.name).second) sr.fail("duplicate name");
            float x = sr.number(n, "x", 0.f, 0.f, kMaxPictureSide);
            float y = sr.number(n, "y", 0.f, 0.f, kMaxPictureSide);
            // number does not range-check its fallback, so -1 can come back only when the
            // attribute is absent.
            float w = sr.number(n, "width", -1.f, 1.f, kMaxPictureSide);
            float h = sr.number(n, "height", -1.f, 1.f, kMaxPictureSide);
            if (w < 0.f || h < 0.f) sr.fail("width and height are required");
            // A picture side of 0 (or absent) turns off the check on that axis. With width 256, x
            // 200 and w 56 fit; w 57 is refused.
            if ((pw > 0.f && x + w > pw) || (ph > 0.f && y + h > ph))
                sr.fail("rectangle outside the picture");
            sub.rect = Rect(x, y, w, h);
            sub.pivot.x = sr.number(n, "pivotX", 0.5f, -100.f, 100.f);
            sub.pivot.y = sr.number(n, "pivotY", 0.5f, -100.f, 100.f);
            atlas.subTextures.push_back(std::move(sub));
        }
        return atlas;
    } catch (const XmlValueReader::Fault& f) {
        setError(f.what());
        return std::nullopt;
    }
}

// The pointer refers into subTextures, so it is valid until that vector changes or the atlas is
// destroyed.
const SubTexture* TextureAtlasData::find(const std::string& subTexture) const {
    for (const SubTexture& s : subTextures) {
        if (s.name == subTexture) return &s;
    }
    return nullptr;
}

} // namespace engine
