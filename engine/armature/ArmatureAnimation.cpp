/*
 * Moves a play head through the current animation, samples bone and slot timelines at that head,
 * and reports starts, pass ends and frame events to two callbacks. Events are first queued by
 * start() and advance(), and only dispatch() calls out, as the last step of a play or an update,
 * because a callback may replace the playback or release the armature that owns this player. A
 * generation number stamped on queued events lets dispatch() drop those of a playback that was
 * replaced or stopped. Pose queries read the same play head and blend state, so changes to them
 * end in poseChanged().
 */
#include "engine/armature/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Passes one update may cover; a longer hitch skips the rest instead of spinning.
constexpr double kMaxPassesPerUpdate = 64.0;

} // namespace

ArmatureAnimation::ArmatureAnimation(Armature* armature, std::shared_ptr<const ArmatureData> data)
    : _armature(armature), _data(std::move(data)) {}

void ArmatureAnimation::play(const std::string& name, int durationTo, int loop) {
    // Missing data takes the same exit as an unknown name, which is what lets start() dereference
    // _data unchecked.
    int index = _data ? _data->findAnimation(name) : -1;
    if (index < 0) {
        log("ArmatureAnimation::play: armature '%s' has no animation '%s'",
            _armature ? _armature->getArmatureName().c_str() : "", name.c_str());
        return;
    }
    start(index, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    if (!_data || index < 0 || static_cast<size_t>(index) >= _data->animations.size()) {
        log("ArmatureAnimation::playWithIndex: armature '%s' has no animation %d",
            _armature ? _armature->getArmatureName().c_str() : "", index);
        return;
    }
    start(index, durationTo, loop);
}

void ArmatureAnimation::start(int index, int durationTo, int loop) {
    if (!_armature) return;
    const size_t boneCount = _data->bones.size();
    // The pose on screen now is where the blend starts (into a buffer kept between plays: a
    // fighter starting a walk or an attack allocates nothing here).
    _poseNow.resize(boneCount);
    // Sampled before the animation, timelines and time are switched below, or the blend would
    // start from the new animation. A blend still under way is included, so interrupting it causes
    // no jump.
    for (size_t i = 0; i < boneCount; ++i)
        _poseNow[i] = boneOffset(static_cast<int>(i));

    _current = &_data->animations[static_cast<size_t>(index)];
    // Indexes the timelines by bone so that sampling needs no search; null marks a bone this
    // animation does not move. The raw pointers stay valid because _data is shared-owned by this
    // player.
    _boneTimelines.assign(boneCount, nullptr);
    for (const BoneTimeline& t : _current->bones)
        _boneTimelines[static_cast<size_t>(t.bone)] = &t;
    _slotTimelines.assign(_data->slots.size(), nullptr);
    for (const SlotTimeline& t : _current->slots)
        _slotTimelines[static_cast<size_t>(t.slot)] = &t;

    _time = 0.0;
    _passes = 0;
    _loops = loop < 0 ? _current->loop : loop;
    _nextEvent = 0;
    _playing = true;
    _paused = false;
    _complete = false;
    _fadeFrames = durationTo < 0 ? _current->fadeIn : durationTo;
    _fadeElapsed = 0.0;
    // Swapping hands over the sampled pose without copying and leaves the old buffer for the next
    // start.
    if (_fadeFrames > 0.0)
        std::swap(_fadeFrom, _poseNow);
    else
        _fadeFrom.clear();
    ++_generation; // whatever the previous playback still had to say is void
    poseChanged();
    queueMovement(MovementEventType::START);
    dispatch(); // last: a callback may let go of the armature
}

void ArmatureAnimation::stop() {
    // Without a running or paused playback the generation stays as it is, so events already queued
    // by a finished one can still be delivered.
    if (!_playing && !_paused) return;
    _playing = false;
    _paused = false;
    ++_generation;
}

void ArmatureAnimation::pause() {
    if (_playing) _paused = true;
}

void ArmatureAnimation::resume() {
    _paused = false;
}

void ArmatureAnimation::gotoAndPlay(int frame) {
    if (!_current) return;
    int f = std::clamp(frame, 0, _current->duration);
    // Only events before the target are skipped. With events at 0, 5 and 10 and a target of 5,
    // _nextEvent becomes 1 and the event at 5 is still reported by the next update.
    _time = f;
    _nextEvent = 0;
    while (_nextEvent < _current->events.size() && _current->events[_nextEvent].frame < f)
        ++_nextEvent;
    if (_complete || !_playing) {
        // Leaves a finished playback at least one pass to run: with 3 loops and 3 passes done the
        // count drops to 2. Endless playback keeps its count.
        _passes = std::min(_passes, _loops > 0 ? _loops - 1 : _passes);
        _complete = false;
    }
    // A jump cancels the blend, so the target frame's pose shows at once.
    _fadeFrom.clear();
    _fadeFrames = 0.0;
    _playing = true;
    _paused = false;
    poseChanged();
}

void ArmatureAnimation::gotoAndPause(int frame) {
    gotoAndPlay(frame);
    // _playing stays true underneath, so resume() continues from this frame.
    _paused = _current != nullptr;
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    static const std::string none;
    return _current ? _current->name : none;
}

int ArmatureAnimation::getCurrentFrameIndex() const {
    return static_cast<int>(std::floor(_time));
}

void ArmatureAnimation::setSpeedScale(float scale) {
    // Negative scales become 0 and non-finite ones 1, so advance() is never asked to move
    // backwards.
    _speed = std::isfinite(scale) ? std::max(scale, 0.f) : 1.f;
}

int ArmatureAnimation::getMovementCount() const {
    return _data ? static_cast<int>(_data->animations.size()) : 0;
}

std::vector<std::string> ArmatureAnimation::getMovementNames() const {
    std::vector<std::string> names;
    if (_data) {
        for (const AnimationData& a : _data->animations)
            names.push_back(a.name);
    }
    return names;
}

bool ArmatureAnimation::hasMovement(const std::string& name) const {
    return _data && _data->findAnimation(name) >= 0;
}

void ArmatureAnimation::update(float dt) {
    if (!_current || !_playing || _paused || !_armature) return;
    // The negated comparison also rejects NaN, along with zero and negative steps.
    if (!(dt > 0.f) || !std::isfinite(dt)) return;
    double frames = static_cast<double>(dt) * _current->fps * _speed;
    frames = std::min(frames, static_cast<double>(_current->duration) * kMaxPassesPerUpdate);
    advance(frames);
    dispatch(); // last: a callback may let go of the armature
}

void ArmatureAnimation::advance(double frames) {
    const auto duration = static_cast<double>(_current->duration);
    if (_fadeFrames > 0.0) {
        // The blend is counted in animation frames, so the speed scale affects it too, and it runs
        // on across a pass end because it does not depend on _time.
        _fadeElapsed += frames;
        if (_fadeElapsed >= _fadeFrames) {
            _fadeFrames = 0.0;
            _fadeFrom.clear();
        }
    }
    _time += frames;
    // Steps of 1/60 s at 60 fps must land on whole frames, not a hair before them.
    double whole = std::round(_time);
    // A head at 2.99996 becomes 3, while 2.999 is left alone.
    if (std::fabs(_time - whole) < 1e-4) _time = whole;

    const std::vector<FrameEventData>& events = _current->events;
    // Handles one pass per turn. With duration 20, a head moved from 18 to 23 first reports events
    // up to 20, then LOOP_COMPLETE, then restarts at 3 and reports events from 0 to 3.
    for (;;) {
        double head = std::min(_time, duration);
        while (_nextEvent < events.size() && events[_nextEvent].frame <= head) {
            const FrameEventData& ev = events[_nextEvent++];
            PendingEvent p;
            p.frameEvent = true;
            p.movement = _current->name;
            p.name = ev.name;
            // An event without a bone is reported on bone 0.
            p.bone = ev.bone >= 0 ? ev.bone : 0;
            p.origin = ev.frame;
            p.current = static_cast<int>(std::floor(head));
            p.generation = _generation;
            _queue.push_back(std::move(p));
        }
        if (_time < duration) break;
        ++_passes;
        if (_loops > 0 && _passes >= _loops) {
            // Pins the head to the end, so the last frame's pose is held whatever the overshoot.
            _time = duration;
            _playing = false;
            _complete = true;
            queueMovement(MovementEventType::COMPLETE);
            break;
        }
        queueMovement(MovementEventType::LOOP_COMPLETE);
        _time -= duration;
        _nextEvent = 0;
    }
    poseChanged();
}

BoneTransform ArmatureAnimation::boneOffset(int bone) const {
    if (!_current || bone < 0 || static_cast<size_t>(bone) >= _boneTimelines.size()) return {};
    const BoneTimeline* tl = _boneTimelines[static_cast<size_t>(bone)];
    BoneTransform now = tl ? tl->sample(static_cast<float>(_time)) : BoneTransform{};
    if (_fadeFrames > 0.0 && static_cast<size_t>(bone) < _fadeFrom.size()) {
        // With a 10-frame blend and 4 frames elapsed, t is 0.4: 40% of the way from the old pose
        // to the new one.
        auto t = static_cast<float>(std::clamp(_fadeElapsed / _fadeFrames, 0.0, 1.0));
        return BoneTransform::lerp(_fadeFrom[static_cast<size_t>(bone)], now, t);
    }
    return now;
}

bool ArmatureAnimation::slotState(int slot, SlotKeyframe& out) const {
    // Slot states are not blended; they follow the new animation from its start.
    if (!_current || slot < 0 || static_cast<size_t>(slot) >= _slotTimelines.size()) return false;
    const SlotTimeline* tl = _slotTimelines[static_cast<size_t>(slot)];
    if (!tl) return false;
    out = tl->sample(static_cast<float>(_time));
    return true;
}

void ArmatureAnimation::detach() {
    // A null armature makes start(), update() and dispatch() return early.
    _armature = nullptr;
    clearQueue();
    _movementCallback = nullptr;
    _frameCallback = nullptr;
}

void ArmatureAnimation::queueMovement(MovementEventType type) {
    PendingEvent p;
    p.type = type;
    p.movement = _current ? _current->name : std::string();
    p.generation = _generation;
    _queue.push_back(std::move(p));
}

void ArmatureAnimation::clearQueue() {
    _queue.clear();
    _queueHead = 0;
}

void ArmatureAnimation::poseChanged() {
    if (_armature) _armature->markPoseDirty();
}

void ArmatureAnimation::dispatch() {
    // A nested call from inside a callback returns here; the outer loop delivers what was queued.
    if (_dispatching || !_armature || _queueHead >= _queue.size()) return;
    _dispatching = true;
    {
        RefPtr<Armature> hold(_armature);
        const bool wasRunning = _armature->isRunning();
        while (_queueHead < _queue.size()) {
            // Moved out before the callback runs, because the callback may queue more events and
            // reallocate the list.
            PendingEvent ev = std::move(_queue[_queueHead++]);
            if (_queueHead == _queue.size()) clearQueue(); // the buffer is kept for the next ones
            if (ev.generation != _generation) continue;    // replaced or stopped meanwhile
            if (ev.frameEvent) {
                if (!_frameCallback) continue;
                FrameEventCallback cb = _frameCallback; // the callback may replace itself
                cb(_armature->getBoneAt(ev.bone), ev.name, ev.origin, ev.current);
            } else {
                if (!_movementCallback) continue;
                MovementEventCallback cb = _movementCallback;
                cb(_armature, ev.type, ev.movement);
            }
            // Left the scene, or nobody but us holds it: the rest is for nobody.
            if ((wasRunning && !_armature->isRunning()) || _armature->getReferenceCount() <= 1) {
                // Emptied so that the leftovers do not go out with a later dispatch.
                clearQueue();
                break;
            }
        }
        // Must be reset before the scope closes, while this object is certain to exist.
        _dispatching = false;
    } // releasing `hold` may destroy the armature and this player with it
}

} // namespace engine
