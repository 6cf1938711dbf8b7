#pragma once
// Where files live: the assets the game reads by name, and the user's data directory that holds
// saves and settings.
//
// Data directory: --data-dir (setDataDirectory) over $PANDA_HERO_DATA_DIR over
// $XDG_DATA_HOME/panda-hero over ~/.local/share/panda-hero.

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

class FileUtils {
public:
    // Largest file the game reads whole (layouts, skeletons, pictures); bigger files are refused.
    static constexpr size_t kMaxFileBytes = 64u * 1024u * 1024u;

    static FileUtils* getInstance();

    void setAssetsRoot(const std::string& dir);
    [[nodiscard]] const std::string& getAssetsRoot() const { return _assetsRoot; }
    // The full path of an asset named as the game names it ("UI/house/HouseScene.json").
    // Absolute paths are taken as they are.
    [[nodiscard]] std::string fullPathForFilename(const std::string& name) const;
    [[nodiscard]] bool isFileExist(const std::string& name) const;
    // The whole file, or nothing when it is missing, unreadable or larger than maxBytes.
    [[nodiscard]] std::optional<std::string> readFile(const std::string& name,
                                                      size_t maxBytes = kMaxFileBytes) const;

    // Created on first use. An empty text means "use the environment".
    void setDataDirectory(const std::string& dir);
    [[nodiscard]] std::string getDataDirectory() const;

private:
    std::string _assetsRoot = "assets";
    std::string _dataDir;
};

} // namespace engine
