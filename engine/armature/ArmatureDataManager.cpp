/*
 * Keeps the registry of parsed skeletons and texture atlases from which armatures look up their
 * data and pictures. File input is read under a size limit and handed to the text variants, which
 * parse it and store an entry only on success, so a refused file leaves the earlier registration
 * in place. An entry with a known name replaces the old one in its position; otherwise it is
 * appended, and that order decides which duplicate a lookup finds. Armature data is handed out
 * with shared ownership, whereas atlases and sub-textures are handed out as plain pointers that
 * the registry owns.
 */
#include "engine/armature/ArmatureDataManager.h"

#include <algorithm>

#include "engine/armature/SkeletonParser.h"
#include "engine/armature/TextureAtlasParser.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/TextureCache.h"

namespace engine {

namespace {

// "ui/hero/atlas.xml" gives "ui/hero"; a path without a slash gives an empty folder.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Drops what the engine keeps of a picture no atlas uses any more. The texture cache can only
// forget everything at once today, which would cost every other screen its pictures, so this
// forgets nothing yet; the picture is simply no longer referenced by the registry.
void freePicture(const std::string& picture) {
    (void)picture;
}

} // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    // Built on the first call and kept until the program exits; callers must not delete it.
    static ArmatureDataManager instance;
    return &instance;
}

bool ArmatureDataManager::addSkeletonFile(const std::string& skeletonPath, const std::string& name) {
    std::optional<std::string> text =
        FileUtils::getInstance()->readFile(skeletonPath, SkeletonParser::kMaxFileBytes);
    if (!text) {
        logWarning("ArmatureDataManager: skeleton '%s' is missing, unreadable or larger than %zu bytes; not "
            "registered",
            skeletonPath.c_str(), SkeletonParser::kMaxFileBytes);
        return false;
    }
    // The path goes along as the source, which is stored in the entry and makes removal by path
    // possible.
    return addSkeletonText(*text, name, skeletonPath);
}

bool ArmatureDataManager::addSkeletonText(const std::string& text, const std::string& name,
                                          const std::string& sourceForLog) {
    std::string error;
    std::optional<SkeletonData> skel = SkeletonParser::parse(text, &error);
    const char* source = sourceForLog.empty() ? "(text)" : sourceForLog.c_str();
    if (!skel) {
        logWarning("ArmatureDataManager: skeleton %s refused: %s", source, error.c_str());
        return false;
    }
    SkeletonEntry entry;
    // The caller's name wins, then the one in the skeleton itself, then the source.
    entry.name = !name.empty() ? name : (!skel->name.empty() ? skel->name : sourceForLog);
    entry.path = sourceForLog;
    // Giving armatures separate shared ownership lets a holder of one keep using it after its
    // skeleton is replaced or removed.
    for (ArmatureData& arm : skel->armatures)
        entry.armatures.push_back(std::make_shared<const ArmatureData>(std::move(arm)));
    // A replacement keeps the old position, so registering a skeleton again does not move it ahead
    // of later ones in getArmatureData().
    auto it = std::find_if(_skeletons.begin(), _skeletons.end(),
                           [&](const SkeletonEntry& e) { return e.name == entry.name; });
    if (it != _skeletons.end())
        *it = std::move(entry);
    else
        _skeletons.push_back(std::move(entry));
    return true;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& skeletonPath, const std::string& atlasPath,
                                              const std::string& name) {
    // The skeleton goes first and is not rolled back: when the atlas then fails, the result is
    // false but the skeleton remains registered.
    if (!addSkeletonFile(skeletonPath, name)) return false;
    std::string registered = name;
    // Without a given name, addSkeletonText() chose one, so it is looked up by path to register
    // the atlas under the same name.
    if (registered.empty()) {
        for (const SkeletonEntry& e : _skeletons) {
            if (e.path == skeletonPath) registered = e.name;
        }
    }
    return addTextureAtlas(atlasPath, registered);
}

bool ArmatureDataManager::removeArmatureFileInfo(const std::string& nameOrPath) {
    // Names are tried before paths, so a skeleton named like another's path is the one removed.
    // Only one entry goes, and atlases are left alone.
    auto it = std::find_if(_skeletons.begin(), _skeletons.end(),
                           [&](const SkeletonEntry& e) { return e.name == nameOrPath; });
    if (it == _skeletons.end())
        it = std::find_if(_skeletons.begin(), _skeletons.end(),
                          [&](const SkeletonEntry& e) { return e.path == nameOrPath; });
    if (it == _skeletons.end()) return false;
    _skeletons.erase(it);
    return true;
}

bool ArmatureDataManager::hasSkeleton(const std::string& name) const {
    return std::any_of(_skeletons.begin(), _skeletons.end(),
                       [&](const SkeletonEntry& e) { return e.name == name; });
}

bool ArmatureDataManager::addTextureAtlas(const std::string& atlasPath, const std::string& name) {
    std::optional<std::string> text =
        FileUtils::getInstance()->readFile(atlasPath, TextureAtlasParser::kMaxFileBytes);
    if (!text) {
        logWarning("ArmatureDataManager: atlas '%s' is missing, unreadable or larger than %zu bytes; not registered",
            atlasPath.c_str(), TextureAtlasParser::kMaxFileBytes);
        return false;
    }
    // The atlas's own folder becomes the base directory passed to the parser along with the text.
    return addTextureAtlasText(*text, folderOf(atlasPath), name, atlasPath);
}

bool ArmatureDataManager::addTextureAtlasText(const std::string& text, const std::string& baseDir,
                                              const std::string& name, const std::string& sourceForLog) {
    const char* source = sourceForLog.empty() ? "(text)" : sourceForLog.c_str();
    // Unlike a skeleton, an atlas has no fallback name, so an empty one is refused before any
    // parsing.
    if (name.empty()) {
        log("ArmatureDataManager: atlas %s needs a name to be registered under; not registered", source);
        return false;
    }
    std::string error;
    std::optional<TextureAtlasData> atlas = TextureAtlasParser::parse(text, baseDir, &error);
    if (!atlas) {
        logWarning("ArmatureDataManager: atlas %s refused: %s", source, error.c_str());
        return false;
    }
    // An unreadable picture is only a warning; the atlas is registered all the same.
    if (!TextureCache::getInstance()->hasPicture(atlas->picture))
        logWarning("ArmatureDataManager: atlas %s: picture '%s' cannot be read; its sub-textures will draw nothing",
            source, atlas->picture.c_str());
    // The atlas lives in its own heap object, so pointers to it stay valid when the list grows or
    // other entries are erased.
    AtlasEntry entry{name, sourceForLog, std::make_unique<const TextureAtlasData>(std::move(*atlas))};
    auto it =
        std::find_if(_atlases.begin(), _atlases.end(), [&](const AtlasEntry& e) { return e.name == name; });
    if (it != _atlases.end())
        *it = std::move(entry);
    else
        _atlases.push_back(std::move(entry));
    return true;
}

bool ArmatureDataManager::removeTextureAtlas(const std::string& name) {
    auto it =
        std::find_if(_atlases.begin(), _atlases.end(), [&](const AtlasEntry& e) { return e.name == name; });
    if (it == _atlases.end()) return false;
    // Copied first, because erasing the entry destroys the atlas that holds the string.
    std::string picture = it->atlas->picture;
    _atlases.erase(it);
    // Free the picture unless another registered atlas still draws from it.
    bool shared = std::any_of(_atlases.begin(), _atlases.end(),
                              [&](const AtlasEntry& e) { return e.atlas->picture == picture; });
    if (!shared) freePicture(picture);
    return true;
}

bool ArmatureDataManager::hasTextureAtlas(const std::string& name) const {
    return getTextureAtlas(name) != nullptr;
}

// The pointer stays good until the atlas of that name is replaced or removed, or clear() is
// called; callers must not keep it beyond that.
const TextureAtlasData* ArmatureDataManager::getTextureAtlas(const std::string& name) const {
    for (const AtlasEntry& e : _atlases) {
        if (e.name == name) return e.atlas.get();
    }
    return nullptr;
}

std::shared_ptr<const ArmatureData>
ArmatureDataManager::getArmatureData(const std::string& armatureName) const {
    // Searched from the back, so with two skeletons that both contain "hero" the one later in the
    // list wins. Inside one skeleton the first match counts.
    for (auto s = _skeletons.rbegin(); s != _skeletons.rend(); ++s) {
        for (const auto& a : s->armatures) {
            if (a->name == armatureName) return a;
        }
    }
    return nullptr;
}

std::string ArmatureDataManager::getSkeletonNameOf(const std::string& armatureName) const {
    // Must search in the same order as getArmatureData(), or the name could belong to a different
    // skeleton than the data.
    for (auto s = _skeletons.rbegin(); s != _skeletons.rend(); ++s) {
        for (const auto& a : s->armatures) {
            if (a->name == armatureName) return s->name;
        }
    }
    return {};
}

const SubTexture* ArmatureDataManager::findSubTexture(const std::string& atlasName,
                                                      const std::string& subTexture,
                                                      const TextureAtlasData** atlasOut) const {
    // The armature's own atlas takes precedence: if it and another both hold "arm", its own is
    // returned. An unregistered atlas name simply falls through to the others.
    if (const TextureAtlasData* own = getTextureAtlas(atlasName)) {
        if (const SubTexture* s = own->find(subTexture)) {
            if (atlasOut) *atlasOut = own;
            return s;
        }
    }
    for (const AtlasEntry& e : _atlases) {
        // Already searched above. The remaining atlases are tried in list order, and atlasOut is
        // written only on a hit, so a miss leaves the caller's value unchanged.
        if (e.name == atlasName) continue;
        if (const SubTexture* s = e.atlas->find(subTexture)) {
            if (atlasOut) *atlasOut = e.atlas.get();
            return s;
        }
    }
    return nullptr;
}

std::vector<std::string> ArmatureDataManager::getArmatureNames() const {
    std::vector<std::string> names;
    for (const SkeletonEntry& s : _skeletons) {
        // Names come in list order, and one used by two skeletons appears twice.
        for (const auto& a : s.armatures)
            names.push_back(a->name);
    }
    return names;
}

void ArmatureDataManager::clear() {
    // Armature data still shared by others survives this, but atlas and sub-texture pointers
    // handed out earlier become invalid.
    _skeletons.clear();
    _atlases.clear();
}

} // namespace engine
