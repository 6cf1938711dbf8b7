/*
 * Turns keyframe data into property changes on the nodes below the target, one step at a time.
 * startWithTarget looks up a node for every track, and applyFrame later writes the values for the
 * playhead into those nodes. The goto methods set the range and playhead, which step then
 * advances, posing the nodes first and reporting events after that. Several methods share _frame
 * and _lastEventFrame, so a jump must set both or events would be repeated or lost. User callbacks
 * can re-enter the object in the middle of a step, which is why state is settled before each call
 * and checked again afterwards.
 */
#include "engine/ui/ActionTimeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/UIHelper.h"

namespace engine::ui {

namespace {
// Frames within this of a whole frame count as that frame (dt = 1/60 s times 60 is not exactly 1).
constexpr double kFrameEpsilon = 1e-3;
// A frame longer than this many timeline frames is cut, so a stall cannot fire a storm of events.
constexpr double kMaxFramesPerStep = 600.0;

using Property = TimelineData::Property;
using Ease = TimelineData::Ease;

// Reshapes linear progress t between two keyframes. EASE_IN_OUT joins two parabolas at the middle:
// 0.25 gives 0.125 and 0.75 gives 0.875. STEP stays at 0, so the earlier keyframe's value holds
// until the next one is reached.
float ease(Ease e, float t) {
    switch (e) {
    case Ease::LINEAR:
        return t;
    case Ease::EASE_IN:
        return t * t;
    case Ease::EASE_OUT:
        return 1.f - (1.f - t) * (1.f - t);
    case Ease::EASE_IN_OUT:
        return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
    case Ease::STEP:
        return 0.f;
    }
    return t;
}

// Clamping comes before the cast because a value outside 0 to 255 would wrap around in a byte.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 255.f)));
}
} // namespace

// Null data is replaced by the empty timeline, so the other methods can dereference _data
// unchecked.
ActionTimeline::ActionTimeline(std::shared_ptr<const TimelineData> data)
    : _data(data ? std::move(data) : TimelineData::empty()) {
    _end = _data->duration;
}

ActionTimeline::~ActionTimeline() = default;

ActionTimeline* ActionTimeline::create(std::shared_ptr<const TimelineData> data) {
    auto* t = new ActionTimeline(std::move(data));
    t->autorelease();
    return t;
}

// The copy shares the keyframe data and takes the speed and callbacks, but not the play state: it
// starts at frame 0, not playing, with the full range.
ActionTimeline* ActionTimeline::clone() const {
    ActionTimeline* t = create(_data);
    t->_timeSpeed = _timeSpeed;
    t->_lastFrameCallback = _lastFrameCallback;
    t->_frameEventCallback = _frameEventCallback;
    return t;
}

// NaN, infinity, zero and negative speeds leave the previous speed in force.
void ActionTimeline::setTimeSpeed(float speed) {
    if (std::isfinite(speed) && speed > 0.f) _timeSpeed = speed;
}

// The epsilon comes before the floor, so an accumulated 114.9995 reads as frame 115.
int ActionTimeline::getCurrentFrame() const {
    return static_cast<int>(std::floor(_frame + kFrameEpsilon));
}

void ActionTimeline::gotoFrameAndPlay(int startFrame) {
    gotoFrameAndPlay(startFrame, true);
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, bool loop) {
    gotoFrameAndPlay(startFrame, _data->duration, startFrame, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
    gotoFrameAndPlay(startFrame, endFrame, startFrame, loop);
}

// Each clamp relies on the one before: the end is held at or after the start, and the playhead
// between them. With a duration of 100, a request for 120 to 50 becomes the single frame 100.
void ActionTimeline::gotoFrameAndPlay(int startFrame, int endFrame, int currentFrame, bool loop) {
    int duration = _data->duration;
    _start = std::clamp(startFrame, 0, duration);
    _end = std::clamp(endFrame, _start, duration);
    _frame = std::clamp(currentFrame, _start, _end);
    // One frame behind the playhead, so events on the current frame are still due at the next
    // step.
    _lastEventFrame = static_cast<int>(_frame) - 1;
    _loop = loop;
    _playing = true;
    if (_target) applyFrame(_frame);
}

// Also widens the range to the whole timeline, so a later resume() runs on to the last frame. The
// shown frame counts as already reported, and its events do not fire on resuming.
void ActionTimeline::gotoFrameAndPause(int frame) {
    _start = 0;
    _end = _data->duration;
    _frame = std::clamp(frame, 0, _end);
    _lastEventFrame = static_cast<int>(_frame);
    _playing = false;
    if (_target) applyFrame(_frame);
}

bool ActionTimeline::isAnimationInfoExists(const std::string& animationName) const {
    return _data->findAnimation(animationName) != nullptr;
}

void ActionTimeline::play(const std::string& animationName, bool loop) {
    const TimelineData::Animation* a = _data->findAnimation(animationName);
    if (!a) {
        log("ActionTimeline: no animation named '%s' in %s", animationName.c_str(),
            _target ? UIHelper::describeWhere(_target).c_str() : "this timeline");
        return;
    }
    gotoFrameAndPlay(a->start, a->end, loop);
}

// Keeps the playing state. Events at or before the new frame are skipped, while a move backwards
// makes the later ones due again.
void ActionTimeline::setCurrentFrame(int frame) {
    _frame = std::clamp(frame, _start, _end);
    _lastEventFrame = static_cast<int>(_frame);
    if (_target) applyFrame(_frame);
}

// A play requested before this point only moved the playhead; the pose is first applied here, once
// the track nodes are known.
void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    resolveTracks();
    applyFrame(_frame);
}

// Drops the references to the track nodes, so a stopped timeline does not hold them.
void ActionTimeline::stop() {
    _trackNodes.clear();
    Action::stop();
}

void ActionTimeline::resolveTracks() {
    _trackNodes.clear();
    _trackNodes.reserve(_data->tracks.size());
    for (const TimelineData::Track& t : _data->tracks) {
        Node* n = nullptr;
        // A tag takes precedence, then a non-empty path, and the name is used last.
        if (t.byTag) {
            n = UIHelper::seekNodeByTagOrNull(_target, t.tag);
        } else if (!t.path.empty()) {
            n = UIHelper::seekNodeByPathOrNull(_target, t.path);
        } else {
            n = UIHelper::seekNodeByNameOrNull(_target, t.name);
        }
        if (!n) {
            log("ActionTimeline: %s has no %s for its timeline track; the track is ignored",
                UIHelper::describeWhere(_target).c_str(), t.describeTarget().c_str());
        }
        // Missing nodes are stored as null too, because applyFrame pairs tracks and nodes by
        // index.
        _trackNodes.emplace_back(n);
    }
}

// Needs at least one keyframe in each track whose node was found, sorted by frame for the binary
// search.
void ActionTimeline::applyFrame(double frame) {
    const auto& tracks = _data->tracks;
    for (size_t i = 0; i < tracks.size() && i < _trackNodes.size(); ++i) {
        Node* node = _trackNodes[i].get();
        if (!node) continue;
        const auto& keys = tracks[i].keyframes;
        // The last keyframe at or before the frame, and the one after it.
        auto after = std::upper_bound(keys.begin(), keys.end(), frame + kFrameEpsilon,
                                      [](double f, const TimelineData::Keyframe& k) { return f < k.frame; });
        // Before the first keyframe both pointers name it and t stays 0, so its value is shown
        // early. Past the last one b is null and the last value holds.
        const TimelineData::Keyframe* a = after == keys.begin() ? &keys.front() : &*(after - 1);
        const TimelineData::Keyframe* b = after == keys.end() ? nullptr : &*after;
        float t = 0.f;
        // With linear keys of 0 at frame 10 and 100 at frame 20, frame 15 gives t = 0.5 and a
        // value of 50. The clamp covers a playhead that the epsilon let count as a keyframe
        // slightly before reaching it.
        if (b && after != keys.begin() && b->frame > a->frame) {
            t = ease(a->ease, static_cast<float>((frame - a->frame) / (b->frame - a->frame)));
            t = std::clamp(t, 0.f, 1.f);
        }
        auto lerp = [&](int c) { return b ? a->value[c] + (b->value[c] - a->value[c]) * t : a->value[c]; };
        switch (tracks[i].property) {
        case Property::POSITION:
            node->setPosition(lerp(0), lerp(1));
            break;
        case Property::SCALE:
            node->setScale(lerp(0), lerp(1));
            break;
        case Property::ANCHOR:
            node->setAnchorPoint(Vec2(lerp(0), lerp(1)));
            break;
        case Property::ROTATION:
            node->setRotation(lerp(0));
            break;
        case Property::OPACITY:
            node->setOpacity(toByte(lerp(0)));
            break;
        case Property::VISIBLE:
            // Visibility is not blended; it switches when the next keyframe is reached.
            node->setVisible(a->value[0] != 0.f);
            break;
        case Property::COLOR:
            node->setColor(Color3B(toByte(lerp(0)), toByte(lerp(1)), toByte(lerp(2))));
            break;
        case Property::PICTURE:
            if (auto* sprite = dynamic_cast<Sprite*>(node)) {
                // The path is compared first so that the picture is not set again on every frame
                // it stays the same.
                if (sprite->getTexturePath() != a->picture) sprite->setTexture(a->picture);
            } else if (auto* image = dynamic_cast<ImageView*>(node)) {
                if (image->getTexturePath() != a->picture) image->loadTexture(a->picture);
            } else if (auto* button = dynamic_cast<Button*>(node)) {
                if (button->getNormalFile() != a->picture) button->loadTextureNormal(a->picture);
            }
            break;
        }
    }
}

void ActionTimeline::emitEventsUpTo(int upTo) {
    if (upTo <= _lastEventFrame) return;
    int from = _lastEventFrame;
    // Advanced before any callback runs, so a jump made inside one keeps its own value. It also
    // advances with no callback set, so events passed meanwhile are not delivered later.
    _lastEventFrame = upTo;
    if (!_frameEventCallback) return;
    const auto& events = _data->events;
    auto it = std::upper_bound(events.begin(), events.end(), from,
                               [](int f, const TimelineData::FrameEvent& e) { return f < e.frame; });
    // Copied: the callback may replace itself or play the timeline elsewhere.
    std::vector<TimelineData::FrameEvent> due;
    for (; it != events.end() && it->frame <= upTo; ++it)
        due.push_back(*it);
    for (const auto& e : due) {
        // Fetched anew for each event, so clearing the callback silences the rest. The local copy
        // keeps the function alive if it replaces itself while running.
        auto cb = _frameEventCallback;
        if (cb) cb(e.name, e.frame);
    }
}

void ActionTimeline::step(float dt) {
    if (!_playing || !_target) return;
    // A callback may remove the node and with it the last other reference to this timeline.
    RefPtr<ActionTimeline> keep(this);
    double advance = static_cast<double>(dt) * _data->fps * _data->speed * _timeSpeed;
    if (!std::isfinite(advance) || advance < 0.0) advance = 0.0;
    advance = std::min(advance, kMaxFramesPerStep);
    _frame += advance;
    if (_frame + kFrameEpsilon < _end) {
        applyFrame(_frame);
        emitEventsUpTo(static_cast<int>(std::floor(_frame + kFrameEpsilon)));
        return;
    }
    // The end frame is reached in this step.
    double over = std::max(0.0, _frame - _end);
    // The playhead is pinned to the end even when the step overshoots, so the final pose and its
    // events are not skipped.
    _frame = _end;
    applyFrame(_frame);
    int playStart = _start;
    int playEnd = _end;
    emitEventsUpTo(_end);
    // Cleared before the last-frame callback, so a new play started there is not cancelled.
    if (!_loop) _playing = false;
    if (_lastFrameCallback) {
        auto cb = _lastFrameCallback;
        cb();
    }
    // The callback may have played the timeline again, paused it or removed its node.
    if (!_loop || !_playing || !_target || _start != playStart || _end != playEnd ||
        getCurrentFrame() != playEnd) {
        return;
    }
    int length = playEnd - playStart;
    // Whole extra laps are dropped: on a range of 0 to 100, an overshoot of 150 resumes at frame
    // 50 with one callback. A zero-length range cannot be divided by and stays on its start.
    if (length > 0)
        over = std::fmod(over, static_cast<double>(length));
    else
        over = 0.0;
    _frame = playStart + over;
    _lastEventFrame = playStart - 1;
    applyFrame(_frame);
    emitEventsUpTo(static_cast<int>(std::floor(_frame + kFrameEpsilon)));
}

void ActionTimeline::update(float t) {
    _frame = _start + (_end - _start) * static_cast<double>(std::clamp(t, 0.f, 1.f));
    if (_target) applyFrame(_frame);
}

} // namespace engine::ui
