#pragma once
// Reads our skeleton XML (docs/formats.md, "Skeletons and atlases") into SkeletonData. The whole
// file is checked before anything is returned: any fault (bad XML, a missing or out-of-range
// value, an unknown bone, keys out of order, a limit exceeded) rejects the file with one message
// naming the armature, bone, slot or animation involved.

#include <optional>
#include <string>
#include <string_view>

#include "engine/armature/SkeletonData.h"

namespace engine {

class SkeletonParser {
public:
    // Limits that keep a damaged or hostile file from costing much.
    static constexpr size_t kMaxFileBytes = 8u * 1024u * 1024u;
    static constexpr size_t kMaxArmatures = 256;
    static constexpr size_t kMaxBones = 256;
    static constexpr size_t kMaxSlots = 256;
    static constexpr size_t kMaxDisplays = 64;
    static constexpr size_t kMaxAnimations = 256;
    static constexpr size_t kMaxKeys = 4096;   // per timeline
    static constexpr size_t kMaxEvents = 1024; // per animation
    static constexpr int kMaxDuration = 100000;

    // The skeleton in `text`, or nothing with the reason in *error (when error is not null).
    [[nodiscard]] static std::optional<SkeletonData> parse(std::string_view text, std::string* error);
};

} // namespace engine
