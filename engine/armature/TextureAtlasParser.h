#pragma once
// Reads our texture-atlas XML (docs/formats.md, "Skeletons and atlases") into TextureAtlasData.
// Any fault rejects the whole file with one message naming what was wrong.

#include <optional>
#include <string>
#include <string_view>

#include "engine/armature/TextureAtlasData.h"

namespace engine {

class TextureAtlasParser {
public:
    static constexpr size_t kMaxFileBytes = 1024u * 1024u;
    static constexpr size_t kMaxSubTextures = 4096;
    static constexpr float kMaxPictureSide = 16384.f;

    // The atlas in `text`; its picture path is taken relative to `baseDir` (the folder of the
    // atlas file, e.g. "armatures/panda"; empty = the assets root). Absolute picture paths and
    // paths with ".." are refused. Nothing, with the reason in *error, when the file is faulty.
    [[nodiscard]] static std::optional<TextureAtlasData>
    parse(std::string_view text, const std::string& baseDir, std::string* error);
};

} // namespace engine
