/*
 * Resolves asset names to paths, reads whole files into strings and picks the directory for user
 * data. Existence checks and reads both go through fullPathForFilename, so they agree on where a
 * relative name points, and changing the assets root affects the next lookup at once. File lookups
 * report failure as false or an empty optional.
 */
#include "engine/core/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {

FileUtils* FileUtils::getInstance() {
    static FileUtils utils;
    return &utils;
}

void FileUtils::setAssetsRoot(const std::string& dir) { _assetsRoot = dir; }

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    fs::path p(name);
    if (p.is_absolute()) return name;
    // With the root "assets", the name "UI/a.json" becomes "assets/UI/a.json".
    return (fs::path(_assetsRoot) / p).string();
}

bool FileUtils::isFileExist(const std::string& name) const {
    std::error_code ec;
    return fs::is_regular_file(fullPathForFilename(name), ec);
}

std::optional<std::string> FileUtils::readFile(const std::string& name, size_t maxBytes) const {
    std::string path = fullPathForFilename(name);
    std::error_code ec;
    // The size is asked for before the file is opened, so an oversized file is turned down without
    // being loaded. A missing file sets ec and ends here.
    auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    if (size > maxBytes) {
        log("FileUtils: %s is %zu bytes, over the limit of %zu; not read", path.c_str(), static_cast<size_t>(size),
            maxBytes);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void FileUtils::setDataDirectory(const std::string& dir) { _dataDir = dir; }

std::string FileUtils::getDataDirectory() const {
    fs::path dir;
    if (!_dataDir.empty()) {
        dir = _dataDir;
    } else if (const char* env = std::getenv("PANDA_HERO_DATA_DIR"); env && *env) {
        dir = env;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dir = fs::path(xdg) / "panda-hero";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = fs::path(home) / ".local" / "share" / "panda-hero";
    } else {
        dir = fs::current_path() / "panda-hero-data";
    }
    // This runs on every call. A directory that already exists is not an error, and after a
    // failure the path is still returned, so callers must handle failed writes themselves.
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) logWarning("FileUtils: cannot create the data directory %s: %s", dir.c_str(), ec.message().c_str());
    return dir.string();
}

} // namespace engine
