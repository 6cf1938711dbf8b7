/*
 * Turns keyframe timelines into the pose at a fractional frame and finds bones, slots and
 * animations by name. Both sample methods pick the key at or before the frame and blend towards
 * the next one if the current key tweens, which relies on keys being sorted by frame.
 */
#include "engine/armature/SkeletonData.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Index of the last key at or before `frame` (0 when frame lies before the first key).
template <class Key> size_t keyAtOrBefore(const std::vector<Key>& keys, float frame) {
    // upper_bound stops at the first key past the frame, so the key wanted is one before it. With
    // keys at 0, 10 and 20, frame 10 stops at index 2 and gives 1.
    auto it = std::upper_bound(keys.begin(), keys.end(), frame,
                               [](float f, const Key& k) { return f < static_cast<float>(k.frame); });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    // Rounds to nearest instead of truncating: 100 to 201 at t 0.5 is 150.5, stored as 151.
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

BoneTransform BoneTransform::lerp(const BoneTransform& a, const BoneTransform& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.rotation + (b.rotation - a.rotation) * t,
            a.scaleX + (b.scaleX - a.scaleX) * t, a.scaleY + (b.scaleY - a.scaleY) * t};
}

BoneTransform BoneTransform::appliedTo(const BoneTransform& setup) const {
    // Because scales multiply, a default offset (zeros with scale 1) leaves the setup pose
    // unchanged.
    return {setup.x + x, setup.y + y, setup.rotation + rotation, setup.scaleX * scaleX,
            setup.scaleY * scaleY};
}

BoneTransform BoneTimeline::sample(float frame) const {
    if (keys.empty()) return {};
    size_t i = keyAtOrBefore(keys, frame);
    const BoneKeyframe& k = keys[i];
    // Index 0 also stands for frames before the first key; the last test holds that key instead of
    // extrapolating.
    if (i + 1 >= keys.size() || !k.tween || frame <= static_cast<float>(k.frame)) return k.offset;
    const BoneKeyframe& n = keys[i + 1];
    // Keys at 10 and 20 sampled at 12.5 give t = 0.25. Equal frames would divide by zero.
    float t = (frame - static_cast<float>(k.frame)) / static_cast<float>(n.frame - k.frame);
    return BoneTransform::lerp(k.offset, n.offset, std::clamp(t, 0.f, 1.f));
}

SlotKeyframe SlotTimeline::sample(float frame) const {
    if (keys.empty()) return {};
    size_t i = keyAtOrBefore(keys, frame);
    // Starts from a copy of the current key, so display and visibility step while opacity alone is
    // blended.
    SlotKeyframe out = keys[i];
    if (i + 1 < keys.size() && out.tween && frame > static_cast<float>(out.frame)) {
        const SlotKeyframe& n = keys[i + 1];
        float t = (frame - static_cast<float>(out.frame)) / static_cast<float>(n.frame - out.frame);
        out.opacity = lerpByte(out.opacity, n.opacity, std::clamp(t, 0.f, 1.f));
    }
    return out;
}

int ArmatureData::findBone(const std::string& bone) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == bone) return static_cast<int>(i);
    }
    return -1;
}

int ArmatureData::findSlot(const std::string& slot) const {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == slot) return static_cast<int>(i);
    }
    return -1;
}

int ArmatureData::findAnimation(const std::string& animation) const {
    for (size_t i = 0; i < animations.size(); ++i) {
        if (animations[i].name == animation) return static_cast<int>(i);
    }
    return -1;
}

} // namespace engine
