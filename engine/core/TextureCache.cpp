/*
 * Answers picture sizes from a map keyed by path, filling it on first request by checking the
 * file, reading it and parsing its PNG header. Failures are stored as empty values beside the
 * successes, so both are looked up only once until the map is cleared.
 */
#include "engine/core/TextureCache.h"

#include <cstring>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

std::optional<Size> TextureCache::readPngSize(std::string_view bytes) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // signature (8) + chunk length (4) + type (4) + width (4) + height (4)
    if (bytes.size() < 24) return std::nullopt;
    if (std::memcmp(bytes.data(), kSignature, 8) != 0) return std::nullopt;
    // PNG stores numbers with the high byte first: bytes 0, 0, 1, 0 give 256. Reading through
    // unsigned char keeps bytes above 127 from turning negative.
    auto be32 = [&](size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
    };
    if (be32(8) != 13 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    uint32_t w = be32(16), h = be32(20);
    // Anything beyond 65535 pixels a side is not a picture this game draws.
    if (w == 0 || h == 0 || w > 65535 || h > 65535) return std::nullopt;
    return Size(static_cast<float>(w), static_cast<float>(h));
}

std::optional<Size> TextureCache::getPictureSize(const std::string& path) {
    if (path.empty()) return std::nullopt;
    auto it = _sizes.find(path);
    // This may return a stored failure, which is why a bad path is not read or logged again.
    if (it != _sizes.end()) return it->second;
    std::optional<Size> size;
    auto* fu = FileUtils::getInstance();
    if (!fu->isFileExist(path)) {
        logWarning("TextureCache: picture '%s' not found (%s)", path.c_str(), fu->fullPathForFilename(path).c_str());
    } else if (auto bytes = fu->readFile(path)) {
        size = readPngSize(*bytes);
        if (!size) log("TextureCache: '%s' is not a readable PNG picture", path.c_str());
    } else {
        log("TextureCache: picture '%s' could not be read", path.c_str());
    }
    // A file that appears after a failed lookup stays unknown until removeAll or addPictureInfo.
    _sizes.emplace(path, size);
    return size;
}

void TextureCache::addPictureInfo(const std::string& path, const Size& size) {
    // Overwrites what is stored, including an earlier failure.
    _sizes[path] = size;
}

void TextureCache::removeAll() {
    _sizes.clear();
}

} // namespace engine
