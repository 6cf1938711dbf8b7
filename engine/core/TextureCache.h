#pragma once
// What the engine knows of pictures without decoding them: each picture's pixel size, read once
// from its PNG header (IHDR) and kept. A missing, damaged or over-large file is logged once per
// path and answers "no picture".

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Types.h"

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();

    // The picture's size in pixels, or nothing when it cannot be read as a PNG.
    [[nodiscard]] std::optional<Size> getPictureSize(const std::string& path);
    [[nodiscard]] bool hasPicture(const std::string& path) { return getPictureSize(path).has_value(); }
    // Registers a picture that exists only in memory (a render target, a generated picture).
    void addPictureInfo(const std::string& path, const Size& size);
    // Forgets everything it read (and which paths it has warned about).
    void removeAll();
    [[nodiscard]] size_t getCachedCount() const { return _sizes.size(); }

    // The width and height in a PNG file's header; nothing when the bytes are not a PNG with a
    // sane IHDR (signature, chunk length 13, type "IHDR", sizes 1..65535).
    [[nodiscard]] static std::optional<Size> readPngSize(std::string_view bytes);

private:
    std::unordered_map<std::string, std::optional<Size>> _sizes;
};

} // namespace engine
