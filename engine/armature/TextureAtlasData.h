#pragma once
// What a texture-atlas file holds once read: one picture and the named rectangles cut from it.
// The file format is described in docs/formats.md ("Skeletons and atlases").

#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

struct SubTexture {
    std::string name;
    Rect rect;              // in picture pixels, origin at the picture's top-left, y down
    Vec2 pivot{0.5f, 0.5f}; // the point placed on the bone: fractions of the size, from bottom-left
};

struct TextureAtlasData {
    std::string picture; // asset path of the picture ("armatures/panda/texture1.png")
    std::vector<SubTexture> subTextures;

    // Null when absent.
    [[nodiscard]] const SubTexture* find(const std::string& subTexture) const;
};

} // namespace engine
