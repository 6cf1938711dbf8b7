#pragma once
// What a layout's timeline holds once read: keyframed tracks of node properties, named
// animations (frame ranges) and frame events. Shared, read-only, by every ActionTimeline made
// from the same layout. See docs/formats.md, "Timelines".

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace engine::ui {

struct TimelineData {
    static constexpr int kMaxFrame = 1000000;
    static constexpr size_t kMaxTracks = 10000;
    static constexpr size_t kMaxKeyframes = 10000;
    static constexpr size_t kMaxEvents = 10000;

    enum class Property { POSITION, SCALE, ROTATION, OPACITY, VISIBLE, COLOR, PICTURE, ANCHOR };
    // How a keyframe's value runs on to the next keyframe's.
    enum class Ease { LINEAR, EASE_IN, EASE_OUT, EASE_IN_OUT, STEP };

    struct Keyframe {
        int frame = 0;
        std::array<float, 3> value{}; // x/y, a number, r/g/b, or 1/0 for visible
        std::string picture;          // for PICTURE
        Ease ease = Ease::LINEAR;
    };
    // Which node a track moves: by name (depth first below the root, root included), by a
    // path of names ("btnUI/skillUI"), or by tag.
    struct Track {
        std::string name;
        std::string path;
        int tag = -1;
        bool byTag = false;
        Property property = Property::POSITION;
        std::vector<Keyframe> keyframes; // sorted by frame
        [[nodiscard]] std::string describeTarget() const;
    };
    struct Animation {
        std::string name;
        int start = 0;
        int end = 0;
    };
    struct FrameEvent {
        int frame = 0;
        std::string name;
    };

    int duration = 0; // the last frame
    float speed = 1.f;
    float fps = 60.f;
    std::vector<Track> tracks;
    std::vector<Animation> animations;
    std::vector<FrameEvent> events; // sorted by frame

    [[nodiscard]] const Animation* findAnimation(const std::string& name) const;

    // Reads the "timeline" object of a layout; problems are logged (naming nameForLog) and the
    // offending entries skipped. Never null.
    [[nodiscard]] static std::shared_ptr<const TimelineData> fromJson(const rapidjson::Value& timeline,
                                                                      const std::string& nameForLog);
    // A timeline with nothing in it (duration 0).
    [[nodiscard]] static std::shared_ptr<const TimelineData> empty();
};

} // namespace engine::ui
