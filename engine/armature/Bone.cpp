/*
 * Every pose getter has the armature refresh the pose first, since _local and _matrix are filled
 * in by the armature and may lag behind the animation; display changes are passed on to each slot
 * of the bone.
 */
#include "engine/armature/Bone.h"

#include "engine/armature/Armature.h"
#include "engine/armature/Slot.h"

namespace engine {

BoneTransform Bone::getLocalTransform() const {
    // A bone without an armature still answers with its last stored local pose.
    if (_armature) _armature->refreshPose();
    return _local;
}

AffineTransform Bone::getArmatureTransform() const {
    if (!_armature) return AffineTransform::IDENTITY;
    _armature->refreshPose();
    return _matrix;
}

AffineTransform Bone::getWorldTransform() const {
    if (!_armature) return AffineTransform::IDENTITY;
    _armature->refreshPose();
    return _armature->getNodeToWorldTransform() * _matrix;
}

void Bone::changeDisplayWithIndex(int index) {
    for (Slot* s : _slots)
        s->changeDisplayWithIndex(index);
}

void Bone::changeDisplayWithName(const std::string& subTexture) {
    for (Slot* s : _slots)
        s->changeDisplayWithName(subTexture);
}

} // namespace engine
