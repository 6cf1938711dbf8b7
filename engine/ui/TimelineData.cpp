/*
 * Turns the "timeline" JSON of a layout into a TimelineData whose values are checked and whose
 * keyframes and events are in frame order. fromJson() reads speed and fps, then tracks, animations
 * and events, and carries the highest accepted frame along as the default duration. Small helpers
 * translate names and values; a bad entry is dropped on its own, so the rest of the timeline still
 * loads.
 */
#include "engine/ui/TimelineData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace engine::ui {

namespace {
using Property = TimelineData::Property;
using Ease = TimelineData::Ease;

// Matches the exact, case-sensitive name and leaves out untouched when there is none. Both
// spellings of colour lead to the same property.
bool parseProperty(const std::string& s, Property& out) {
    static const std::pair<const char*, Property> kNames[] = {
        {"position", Property::POSITION}, {"scale", Property::SCALE},     {"rotation", Property::ROTATION},
        {"opacity", Property::OPACITY},   {"visible", Property::VISIBLE}, {"color", Property::COLOR},
        {"colour", Property::COLOR},      {"picture", Property::PICTURE}, {"anchor", Property::ANCHOR}};
    for (const auto& [name, p] : kNames) {
        if (s == name) {
            out = p;
            return true;
        }
    }
    return false;
}

Ease parseEase(const std::string& s) {
    if (s == "easeIn") return Ease::EASE_IN;
    if (s == "easeOut") return Ease::EASE_OUT;
    if (s == "easeInOut") return Ease::EASE_IN_OUT;
    if (s == "step") return Ease::STEP;
    // A missing or unknown ease is not an error; it runs linearly.
    return Ease::LINEAR;
}

// Keeps frames within 0..kMaxFrame: -5 becomes 0 and 1500000 becomes 1000000.
int clampFrame(int f) {
    return std::clamp(f, 0, TimelineData::kMaxFrame);
}

// Reads one keyframe's value for the property; false when it has the wrong shape.
bool readValue(Property p, const rapidjson::Value& v, TimelineData::Keyframe& k) {
    // The property decides which JSON shape is accepted and how many of the three floats carry
    // meaning; unused ones are set to 0. A new Property needs a case here as well as a name in
    // parseProperty().
    switch (p) {
    case Property::POSITION:
    case Property::SCALE:
    case Property::ANCHOR: {
        auto xy = JsonText::toVec2(v);
        if (!xy) return false;
        k.value = {xy->x, xy->y, 0.f};
        return true;
    }
    case Property::ROTATION:
    case Property::OPACITY: {
        auto f = JsonText::toFloat(v);
        if (!f) return false;
        k.value = {*f, 0.f, 0.f};
        return true;
    }
    case Property::VISIBLE:
        if (v.IsBool()) {
            k.value = {v.GetBool() ? 1.f : 0.f, 0.f, 0.f};
            return true;
        }
        // Numbers are accepted as well as booleans, and any number other than 0 means visible, so
        // 0.5 is stored as 1.
        if (auto f = JsonText::toFloat(v)) {
            k.value = {*f != 0.f ? 1.f : 0.f, 0.f, 0.f};
            return true;
        }
        return false;
    case Property::COLOR: {
        auto c = JsonText::toColor(v);
        if (!c) return false;
        // Channels are kept as floats in their 0..255 range, not scaled to 0..1.
        k.value = {static_cast<float>(c->r), static_cast<float>(c->g), static_cast<float>(c->b)};
        return true;
    }
    case Property::PICTURE:
        if (!v.IsString()) return false;
        // Copies by length, so the string does not depend on a terminator and outlives the JSON
        // document.
        k.picture.assign(v.GetString(), v.GetStringLength());
        return true;
    }
    return false;
}
} // namespace

std::string TimelineData::Track::describeTarget() const {
    // A tag takes precedence over a path, and a path over a name, when a track gives more than
    // one.
    if (byTag) return "tag " + std::to_string(tag);
    if (!path.empty()) return "path '" + path + "'";
    return "node '" + name + "'";
}

const TimelineData::Animation* TimelineData::findAnimation(const std::string& name) const {
    for (const Animation& a : animations) {
        // With duplicate names the first in file order wins. The pointer leads into the animations
        // vector, so it is good only as long as this TimelineData lives.
        if (a.name == name) return &a;
    }
    return nullptr;
}

std::shared_ptr<const TimelineData> TimelineData::empty() {
    // One shared instance, built on the first call, serves every caller; that works because it is
    // handed out as const.
    static const std::shared_ptr<const TimelineData> e = std::make_shared<TimelineData>();
    return e;
}

std::shared_ptr<const TimelineData> TimelineData::fromJson(const rapidjson::Value& tl,
                                                           const std::string& nameForLog) {
    auto data = std::make_shared<TimelineData>();
    if (!tl.IsObject()) {
        log("Timeline: %s: \"timeline\" is not an object; the timeline is empty", nameForLog.c_str());
        // Returns the defaults rather than null, so callers need no null check.
        return data;
    }
    int lastFrame = 0;
    data->speed = JsonText::getFloat(tl, "speed", 1.f);
    // Written as a negated comparison so that NaN, which fails every comparison, is replaced along
    // with zero and negative speeds.
    if (!(data->speed > 0.f)) data->speed = 1.f;
    data->fps = JsonText::getFloat(tl, "fps", 60.f);
    // A rate above 1000 goes back to 60; it is not cut down to 1000.
    if (!(data->fps > 0.f) || data->fps > 1000.f) data->fps = 60.f;

    if (const rapidjson::Value* tracks = JsonText::member(tl, "tracks"); tracks && tracks->IsArray()) {
        for (const rapidjson::Value& t : tracks->GetArray()) {
            // Counts the tracks kept so far, so skipped ones do not use up the limit.
            if (data->tracks.size() >= kMaxTracks) {
                log("Timeline: %s: more than %zu tracks; the rest are ignored", nameForLog.c_str(),
                    kMaxTracks);
                break;
            }
            Track track;
            std::string prop = JsonText::getString(t, "property");
            if (!parseProperty(prop, track.property)) {
                log("Timeline: %s: track with unknown property '%s' skipped", nameForLog.c_str(),
                    prop.c_str());
                continue;
            }
            track.name = JsonText::getString(t, "node");
            track.path = JsonText::getString(t, "path");
            // Only a numeric tag selects by tag; with a tag of another type the track still needs
            // a name or a path.
            if (const rapidjson::Value* tag = JsonText::member(t, "tag"); tag && tag->IsNumber()) {
                track.byTag = true;
                track.tag = JsonText::getInt(t, "tag", -1);
            }
            if (!track.byTag && track.name.empty() && track.path.empty()) {
                log("Timeline: %s: a %s track names no node (\"node\", \"path\" or \"tag\"); skipped",
                    nameForLog.c_str(), prop.c_str());
                continue;
            }
            const rapidjson::Value* keys = JsonText::member(t, "keyframes");
            if (!keys || !keys->IsArray()) {
                log("Timeline: %s: %s track of %s has no \"keyframes\" array; skipped", nameForLog.c_str(),
                    prop.c_str(), track.describeTarget().c_str());
                continue;
            }
            for (const rapidjson::Value& kv : keys->GetArray()) {
                // Keyframes past the limit are dropped without a log line. The limit applies
                // before sorting, so the ones kept are the first in file order, not the earliest
                // frames.
                if (track.keyframes.size() >= kMaxKeyframes) break;
                Keyframe k;
                k.frame = clampFrame(JsonText::getInt(kv, "frame", 0));
                const rapidjson::Value* value = JsonText::member(kv, "value");
                if (!value || !readValue(track.property, *value, k)) {
                    log("Timeline: %s: %s keyframe at frame %d of %s has no usable \"value\"; skipped",
                        nameForLog.c_str(), prop.c_str(), k.frame, track.describeTarget().c_str());
                    continue;
                }
                k.ease = parseEase(JsonText::getString(kv, "ease", "linear"));
                // A picture name has no halfway value, and visible is either 1 or 0, so these hold
                // until the next keyframe whatever ease the file gives.
                if (track.property == Property::VISIBLE || track.property == Property::PICTURE)
                    k.ease = Ease::STEP;
                // Runs only for accepted keyframes, so a skipped one cannot lengthen the timeline.
                lastFrame = std::max(lastFrame, k.frame);
                track.keyframes.push_back(std::move(k));
            }
            // A track left without keyframes is dropped, so every stored track has at least one.
            if (track.keyframes.empty()) continue;
            // Files may list keyframes in any order. The stable sort keeps those on the same frame
            // in file order.
            std::stable_sort(track.keyframes.begin(), track.keyframes.end(),
                             [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
            data->tracks.push_back(std::move(track));
        }
    }
    if (const rapidjson::Value* anims = JsonText::member(tl, "animations"); anims && anims->IsArray()) {
        for (const rapidjson::Value& a : anims->GetArray()) {
            Animation anim;
            anim.name = JsonText::getString(a, "name");
            anim.start = clampFrame(JsonText::getInt(a, "start", 0));
            // Without an end the animation covers just its start frame.
            anim.end = clampFrame(JsonText::getInt(a, "end", anim.start));
            if (anim.name.empty() || anim.end < anim.start) {
                log("Timeline: %s: animation without a name or ending before it starts skipped",
                    nameForLog.c_str());
                continue;
            }
            lastFrame = std::max(lastFrame, anim.end);
            data->animations.push_back(std::move(anim));
        }
    }
    if (const rapidjson::Value* events = JsonText::member(tl, "events"); events && events->IsArray()) {
        for (const rapidjson::Value& e : events->GetArray()) {
            if (data->events.size() >= kMaxEvents) break;
            FrameEvent ev;
            ev.frame = clampFrame(JsonText::getInt(e, "frame", 0));
            ev.name = JsonText::getString(e, "name");
            if (ev.name.empty()) {
                log("Timeline: %s: frame event at frame %d has no name; skipped", nameForLog.c_str(),
                    ev.frame);
                continue;
            }
            lastFrame = std::max(lastFrame, ev.frame);
            data->events.push_back(std::move(ev));
        }
        // Events sharing a frame stay in the order the file lists them.
        std::stable_sort(data->events.begin(), data->events.end(),
                         [](const FrameEvent& a, const FrameEvent& b) { return a.frame < b.frame; });
    }
    // A given duration wins even when it is shorter than the content: with a last keyframe at 90
    // and a duration of 60, the result is 60. Without one, the same file gives 90.
    data->duration = JsonText::member(tl, "duration")
                         ? clampFrame(JsonText::getInt(tl, "duration", lastFrame))
                         : lastFrame;
    return data;
}

} // namespace engine::ui
