#pragma once
// The registry of skeletons and texture atlases that armatures are built from.
//
// A skeleton file is registered under a name (by default the file's own name attribute); every
// armature in it can then be built by its armature name with Armature::create. An atlas file is
// registered under a name too. An armature draws its sub-textures from the atlas registered under
// its skeleton's name (or the atlas its <armature> names), falling back to the other atlases in
// the order they were registered.
//
// Registering under a name that is taken replaces what was there: armatures built afterwards use
// the new data, armatures already built keep what they were built with. This is how a fighter
// changes clothes: register "armatures/panda/texture3.xml" as "panda" and build the armature again.
//
// Missing, oversized or malformed files are refused with one log line naming the file and the
// fault; nothing is registered and nothing changes. Lookups of unknown names answer null.

#include <memory>
#include <string>
#include <vector>

#include "engine/armature/SkeletonData.h"
#include "engine/armature/TextureAtlasData.h"

namespace engine {

class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();

    // ---- skeletons ----
    // Registers the skeleton file under `name` (empty = the file's own name attribute).
    bool addSkeletonFile(const std::string& skeletonPath, const std::string& name = "");
    // The same from text already in memory.
    bool addSkeletonText(const std::string& text, const std::string& name,
                         const std::string& sourceForLog = "");
    // Registers the skeleton under the file's own name.
    bool addArmatureFileInfo(const std::string& skeletonPath) { return addSkeletonFile(skeletonPath); }
    // Registers the skeleton and the atlas, both under `name` (empty = the skeleton's own name).
    // True only when both were registered.
    bool addArmatureFileInfo(const std::string& skeletonPath, const std::string& atlasPath,
                             const std::string& name = "");
    // Unregisters a skeleton by its registered name or by the path it was read from; the atlas
    // registered under the same name stays. False when there was none.
    bool removeArmatureFileInfo(const std::string& nameOrPath);
    [[nodiscard]] bool hasSkeleton(const std::string& name) const;

    // ---- atlases ----
    bool addTextureAtlas(const std::string& atlasPath, const std::string& name);
    bool addTextureAtlasText(const std::string& text, const std::string& baseDir, const std::string& name,
                             const std::string& sourceForLog = "");
    // Unregisters the atlas and frees its picture from the texture cache. False when there was none.
    bool removeTextureAtlas(const std::string& name);
    [[nodiscard]] bool hasTextureAtlas(const std::string& name) const;
    // Null when no atlas has that name. The pointer stays valid until that name is replaced or removed.
    [[nodiscard]] const TextureAtlasData* getTextureAtlas(const std::string& name) const;

    // ---- lookups ----
    // The armature with that name in any registered skeleton (the latest registered wins), or null.
    [[nodiscard]] std::shared_ptr<const ArmatureData> getArmatureData(const std::string& armatureName) const;
    // The name the armature's skeleton was registered under ("" when unknown).
    [[nodiscard]] std::string getSkeletonNameOf(const std::string& armatureName) const;
    // A sub-texture for an armature: from atlas `atlasName` first, then from the others in
    // registration order. Null when none has it.
    [[nodiscard]] const SubTexture* findSubTexture(const std::string& atlasName,
                                                   const std::string& subTexture,
                                                   const TextureAtlasData** atlasOut = nullptr) const;
    [[nodiscard]] std::vector<std::string> getArmatureNames() const;

    // Forgets everything (tests, scene resets).
    void clear();

private:
    ArmatureDataManager() = default;

    struct SkeletonEntry {
        std::string name;
        std::string path;
        std::vector<std::shared_ptr<const ArmatureData>> armatures;
    };
    struct AtlasEntry {
        std::string name;
        std::string path;
        std::unique_ptr<const TextureAtlasData> atlas;
    };
    std::vector<SkeletonEntry> _skeletons; // registration order
    std::vector<AtlasEntry> _atlases;      // registration order
};

} // namespace engine
