#pragma once
// Plays an armature's animations and reports what happens to the subscribers.
//
// Time: an animation runs at its own frame rate (fps) times the speed scale, `duration` frames a
// pass, `loop` passes (0 = forever). While an update moves the play head, the frame events of the
// current pass whose frame the head has reached are reported, in frame order (frame-0 events of
// the first pass are reported by the first update after play). When the head reaches the end of
// a pass it reports LOOP_COMPLETE and starts the next pass in the same update, or, after the last
// pass, holds the last frame and reports COMPLETE. play() reports START at once.
//
// Delivery: events are reported synchronously, in the order they happen, from play() (START) and
// from the armature's per-frame update (the rest), i.e. in the frame in which they happen. A
// callback may play another animation, stop this one, drop the callbacks or remove the armature:
// events of the playback that was replaced or stopped and not yet delivered are dropped, an
// event raised inside a callback waits until that callback returns, and once the armature leaves
// the running scene (or nobody but the delivery holds it) the rest of that update's events are
// dropped. The armature is kept alive while a callback runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/SkeletonData.h"

namespace engine {

class Armature;
class Bone;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

class ArmatureAnimation {
public:
    using MovementEventCallback =
        std::function<void(Armature* armature, MovementEventType type, const std::string& movementID)>;
    // originFrameIndex: the event's frame in the file; currentFrameIndex: the play head's frame.
    using FrameEventCallback = std::function<void(Bone* bone, const std::string& frameEventName,
                                                  int originFrameIndex, int currentFrameIndex)>;

    ArmatureAnimation(Armature* armature, std::shared_ptr<const ArmatureData> data);
    ArmatureAnimation(const ArmatureAnimation&) = delete;
    ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

    // Starts the named animation from frame 0 (restarting it when it already plays).
    // durationTo: frames over which the current pose blends into it, -1 = the animation's fadeIn.
    // loop: passes to play, -1 = the animation's own, 0 = forever, n = n passes.
    // An unknown name is logged and changes nothing.
    void play(const std::string& name, int durationTo = -1, int loop = -1);
    // The same by index in the file's order.
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    // Stops where it is (the pose stays); nothing more is reported for that playback.
    void stop();
    void pause();
    void resume();
    // Moves the play head of the current animation to `frame` (clamped to the pass) and plays
    // (pauses) from there; events from that frame on are reported as the head reaches them.
    void gotoAndPlay(int frame);
    void gotoAndPause(int frame);

    [[nodiscard]] const std::string& getCurrentMovementID() const;
    // The play head's frame in the current pass (0 when nothing was played).
    [[nodiscard]] int getCurrentFrameIndex() const;
    [[nodiscard]] float getCurrentFrame() const { return static_cast<float>(_time); }
    // Playing and not paused.
    [[nodiscard]] bool isPlaying() const { return _playing && !_paused; }
    [[nodiscard]] bool isPaused() const { return _paused; }
    // The last pass has ended (until the next play).
    [[nodiscard]] bool isComplete() const { return _complete; }
    void setSpeedScale(float scale);
    [[nodiscard]] float getSpeedScale() const { return _speed; }
    [[nodiscard]] int getMovementCount() const;
    [[nodiscard]] std::vector<std::string> getMovementNames() const;
    [[nodiscard]] bool hasMovement(const std::string& name) const;
    // Passes finished in the current playback.
    [[nodiscard]] int getPassCount() const { return _passes; }

    void setMovementEventCallFunc(MovementEventCallback callback) { _movementCallback = std::move(callback); }
    void setFrameEventCallFunc(FrameEventCallback callback) { _frameCallback = std::move(callback); }

    // ---- for the armature ----
    // Advances the play head by dt seconds and reports what happened. May destroy the armature
    // (and this) when a callback lets go of it: callers touch nothing afterwards.
    void update(float dt);
    // The current offset of bone `bone` from its setup pose, and the state of slot `slot`
    // (false when the animation has no key for it).
    [[nodiscard]] BoneTransform boneOffset(int bone) const;
    [[nodiscard]] bool slotState(int slot, SlotKeyframe& out) const;
    // Called when the armature goes: nothing is reported afterwards.
    void detach();

private:
    struct PendingEvent {
        bool frameEvent = false;
        MovementEventType type = MovementEventType::START;
        std::string movement;
        std::string name;
        int bone = -1;
        int origin = 0;
        int current = 0;
        uint64_t generation = 0;
    };

    void start(int index, int durationTo, int loop);
    void advance(double frames);
    void queueMovement(MovementEventType type);
    void clearQueue();
    void dispatch();
    void poseChanged();

    Armature* _armature = nullptr; // not retained: the armature owns this
    std::shared_ptr<const ArmatureData> _data;
    const AnimationData* _current = nullptr;
    std::vector<const BoneTimeline*> _boneTimelines; // per bone of the armature
    std::vector<const SlotTimeline*> _slotTimelines; // per slot
    double _time = 0.0;                              // frames into the current pass
    int _passes = 0;
    int _loops = 1; // 0 = forever
    size_t _nextEvent = 0;
    bool _playing = false;
    bool _paused = false;
    bool _complete = false;
    float _speed = 1.f;
    // The pose blended from when play() was called.
    std::vector<BoneTransform> _fadeFrom;
    std::vector<BoneTransform> _poseNow; // start()'s buffer for the pose the blend starts from
    double _fadeFrames = 0.0;
    double _fadeElapsed = 0.0;

    uint64_t _generation = 0;
    // Waiting events from _queueHead on; a list kept from event to event (no allocation once
    // it is large enough).
    std::vector<PendingEvent> _queue;
    size_t _queueHead = 0;
    bool _dispatching = false;
    MovementEventCallback _movementCallback;
    FrameEventCallback _frameCallback;
};

} // namespace engine
