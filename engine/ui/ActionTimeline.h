#pragma once
// A layout's animation, played on the layout's root as an action. The playhead moves at
// fps x speed frames per second (60 x 1 unless the layout says otherwise) from a start frame to
// an end frame (the timeline's last frame unless given); each frame it sets the keyframed
// properties of the nodes its tracks name.
//
// Reaching the end frame: frame events up to it are reported, then the last-frame callback runs;
// a looping play goes on from the start frame (carrying any time past the end), a single play
// stops there (isPlaying() false) and stays on the end frame. Frame events are reported when the
// playhead reaches their frame (the start frame's on the first step of a play). Frames are whole
// steps at 60 fps: played once from frame 0 with end 115, the callback runs on the 115th frame of
// the engine. While the engine (or the root node) is paused the timeline does not move.
//
// The timeline never finishes as an action: it stays on its node, ready to be played again,
// until the node is cleaned up. Callbacks may play it again, stop it or remove its node.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/ui/TimelineData.h"

namespace engine::ui {

class ActionTimeline : public Action {
public:
    using LastFrameCallback = std::function<void()>;
    using FrameEventCallback = std::function<void(const std::string& eventName, int frame)>;

    // An empty timeline (duration 0) when data is null.
    [[nodiscard]] static ActionTimeline* create(std::shared_ptr<const TimelineData> data = nullptr);
    ~ActionTimeline() override;

    // Loops from startFrame to the last frame.
    void gotoFrameAndPlay(int startFrame);
    void gotoFrameAndPlay(int startFrame, bool loop);
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    void gotoFrameAndPlay(int startFrame, int endFrame, int currentFrame, bool loop);
    // Shows that frame and stops there.
    void gotoFrameAndPause(int frame);
    // Plays a named animation's frame range; an unknown name is logged and changes nothing.
    void play(const std::string& animationName, bool loop);
    [[nodiscard]] bool isAnimationInfoExists(const std::string& animationName) const;

    void pause() { _playing = false; }
    void resume() { _playing = true; }
    [[nodiscard]] bool isPlaying() const { return _playing; }
    // 1 = the layout's own speed; values <= 0 are refused.
    void setTimeSpeed(float speed);
    [[nodiscard]] float getTimeSpeed() const { return _timeSpeed; }

    [[nodiscard]] int getCurrentFrame() const;
    // Moves the playhead there (within the play's range) and shows it.
    void setCurrentFrame(int frame);
    // The timeline's last frame.
    [[nodiscard]] int getDuration() const { return _data->duration; }
    [[nodiscard]] int getStartFrame() const { return _start; }
    [[nodiscard]] int getEndFrame() const { return _end; }
    [[nodiscard]] bool isLooping() const { return _loop; }
    [[nodiscard]] const TimelineData& getData() const { return *_data; }

    void setLastFrameCallFunc(LastFrameCallback callback) { _lastFrameCallback = std::move(callback); }
    void clearLastFrameCallFunc() { _lastFrameCallback = nullptr; }
    void setFrameEventCallFunc(FrameEventCallback callback) { _frameEventCallback = std::move(callback); }
    void clearFrameEventCallFunc() { _frameEventCallback = nullptr; }

    // ---- Action ----
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // Shows progress t of the current play's range (0 = start, 1 = end).
    void update(float t) override;
    [[nodiscard]] bool isDone() const override { return false; }
    [[nodiscard]] ActionTimeline* clone() const override;

private:
    explicit ActionTimeline(std::shared_ptr<const TimelineData> data);
    void resolveTracks();
    void applyFrame(double frame);
    // Reports frame events up to whole frame `upTo` (after _lastEventFrame).
    void emitEventsUpTo(int upTo);

    std::shared_ptr<const TimelineData> _data;
    std::vector<RefPtr<Node>> _trackNodes; // per track, null when its node is missing
    double _frame = 0.0;
    int _start = 0;
    int _end = 0;
    int _lastEventFrame = -1; // events at frames <= this were reported in the current pass
    float _timeSpeed = 1.f;
    bool _playing = false;
    bool _loop = false;
    LastFrameCallback _lastFrameCallback;
    FrameEventCallback _frameEventCallback;
};

} // namespace engine::ui
