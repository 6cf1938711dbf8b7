#pragma once
// What a skeleton file holds once read: armatures made of bones and slots, and their animations.
// Plain values, shared read-only (through std::shared_ptr<const ...>) by the data manager and by
// every armature built from them, so unregistering a file never pulls data out from under a
// running armature. The file format is described in docs/formats.md ("Skeletons and atlases").
//
// Conventions: points y-up, rotation in degrees clockwise positive (as for nodes), times in frames
// of the animation's own frame rate.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A bone-local transform: translation, rotation (degrees clockwise) and scale.
struct BoneTransform {
    float x = 0.f;
    float y = 0.f;
    float rotation = 0.f;
    float scaleX = 1.f;
    float scaleY = 1.f;

    // The linear blend from a (t = 0) to b (t = 1).
    [[nodiscard]] static BoneTransform lerp(const BoneTransform& a, const BoneTransform& b, float t);
    // An animated offset applied to a setup pose: translations and rotations add, scales multiply.
    [[nodiscard]] BoneTransform appliedTo(const BoneTransform& setup) const;
    bool operator==(const BoneTransform&) const = default;
};

struct BoneData {
    std::string name;
    int parent = -1; // index of the parent bone in ArmatureData::bones (parents come first), -1 = root
    BoneTransform setup;
};

// One picture a slot can show: a sub-texture of the armature's atlas, placed relative to the bone.
struct DisplayData {
    std::string texture; // sub-texture name
    BoneTransform transform;
};

struct SlotData {
    std::string name;
    int bone = 0;         // index into ArmatureData::bones
    int z = 0;            // draw order: lower first; equal z keep the file's order
    int displayIndex = 0; // shown display, -1 = none
    uint8_t opacity = 255;
    uint8_t r = 255, g = 255, b = 255;
    bool visible = true;
    std::vector<DisplayData> displays;
};

// A bone keyframe: the offset from the bone's setup pose at that frame.
struct BoneKeyframe {
    int frame = 0;
    BoneTransform offset;
    bool tween = true; // linear blend towards the next key; false holds this key until the next
};

struct SlotKeyframe {
    int frame = 0;
    uint8_t opacity = 255;
    int displayIndex = 0; // -1 = no picture
    bool visible = true;
    bool tween = true; // opacity blends linearly to the next key; display and visibility step
};

struct BoneTimeline {
    int bone = 0;
    std::vector<BoneKeyframe> keys; // ascending frames, at least one
    // The offset at `frame` (fractional): before the first key the first, after the last the last.
    [[nodiscard]] BoneTransform sample(float frame) const;
};

struct SlotTimeline {
    int slot = 0;
    std::vector<SlotKeyframe> keys; // ascending frames, at least one
    [[nodiscard]] SlotKeyframe sample(float frame) const;
};

struct FrameEventData {
    int frame = 0;
    std::string name;
    int bone = -1; // bone the event belongs to, -1 = the armature's first bone
};

struct AnimationData {
    std::string name;
    int duration = 1; // frames per pass, at least 1
    float fps = 24.f; // frames per second
    int loop = 1;     // passes: 0 = forever, n = n passes then complete
    int fadeIn = 0;   // frames over which the previous pose blends into this animation
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<FrameEventData> events; // sorted by frame, then file order
};

struct ArmatureData {
    std::string name;
    std::string atlas; // atlas name to draw from; empty = the name the skeleton is registered under
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<AnimationData> animations;

    [[nodiscard]] int findBone(const std::string& bone) const;
    [[nodiscard]] int findSlot(const std::string& slot) const;
    [[nodiscard]] int findAnimation(const std::string& animation) const;
};

struct SkeletonData {
    std::string name; // the file's own name (may be empty)
    std::vector<ArmatureData> armatures;
};

} // namespace engine
