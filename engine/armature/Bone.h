#pragma once
// One bone of an armature: its setup pose from the skeleton file, the pose the running animation
// gives it, and the slots drawn on it. Bones belong to their armature (which retains them); a
// bone kept past its armature's life answers null for getArmature() and identity transforms.

#include <string>
#include <vector>

#include "engine/armature/SkeletonData.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Armature;
class Slot;

class Bone : public Ref {
public:
    [[nodiscard]] const std::string& getName() const { return _name; }
    [[nodiscard]] Bone* getParentBone() const { return _parent; }
    [[nodiscard]] Armature* getArmature() const { return _armature; }
    [[nodiscard]] const std::vector<Slot*>& getSlots() const { return _slots; }

    [[nodiscard]] const BoneTransform& getSetupTransform() const { return _setup; }
    // The current local pose (setup combined with the animation), relative to the parent bone.
    [[nodiscard]] BoneTransform getLocalTransform() const;
    // Bone space to armature space (the armature's own node space).
    [[nodiscard]] AffineTransform getArmatureTransform() const;
    // Bone space to world space (through the armature's node-to-world transform).
    [[nodiscard]] AffineTransform getWorldTransform() const;
    // Where the bone's origin is in the world.
    [[nodiscard]] Vec2 getWorldPosition() const { return getWorldTransform().applyToPoint(Vec2::ZERO); }

    // Shows display `index` (-1 = nothing) on every slot of this bone.
    void changeDisplayWithIndex(int index);
    // Shows the display whose sub-texture has that name on every slot of this bone that has one.
    void changeDisplayWithName(const std::string& subTexture);

private:
    friend class Armature;
    Bone() = default;

    std::string _name;
    int _index = 0;
    Bone* _parent = nullptr;       // not retained (owned by the same armature)
    Armature* _armature = nullptr; // not retained; cleared when the armature goes
    std::vector<Slot*> _slots;     // not retained (the armature holds them)
    BoneTransform _setup;
    BoneTransform _local;    // current local pose, kept by the armature
    AffineTransform _matrix; // bone to armature, kept by the armature
};

} // namespace engine
