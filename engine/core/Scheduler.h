#pragma once
// The frame clock's dispatcher: per-frame updates ordered by priority and keyed timers
// (every frame or every `interval` seconds, a number of repeats, a first delay).
//
// Targets are identified by address. A target that is an engine object (Ref) is kept alive while
// its own callback runs, so a node may remove and free itself from inside its update.
// Everything may be called from inside a callback: an entry added during a tick first runs on the
// next tick; an entry removed (or paused) during a tick is not called again, not even later in
// the same tick.

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Ref;

using SchedulerFunc = std::function<void(float dt)>;

class Scheduler {
public:
    // Repeat count meaning "until unscheduled".
    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;
    // Priority of the engine's own action stepping: before every other update.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    // A late timer fires at most this many times in one tick; the rest of the backlog is dropped.
    static constexpr int kMaxCatchUpPerTick = 5;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One tick: dt is multiplied by the time scale. Updates run first (priority ascending, then
    // in the order they were scheduled), then timers in the order they were scheduled.
    void update(float dt);

    void setTimeScale(float scale) { _timeScale = scale; }
    [[nodiscard]] float getTimeScale() const { return _timeScale; }

    // The target's per-frame update (one per target; scheduling again changes priority and
    // callback). Lower priority runs first.
    void scheduleUpdate(const SchedulerFunc& fn, void* target, int priority, bool paused);
    void scheduleUpdate(const SchedulerFunc& fn, Ref* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);
    [[nodiscard]] bool isUpdateScheduled(const void* target) const;

    // A keyed timer. interval 0 = every tick (called with the tick's dt); otherwise called with
    // `interval` each time that much time has passed. The callback runs repeat + 1 times
    // (REPEAT_FOREVER: until unscheduled); the first call comes after `delay` (when delay > 0)
    // else after the first interval. Scheduling an existing key again replaces that timer.
    void schedule(const SchedulerFunc& fn, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const SchedulerFunc& fn, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    // Forever, no delay.
    void schedule(const SchedulerFunc& fn, void* target, float interval, bool paused, const std::string& key);
    void schedule(const SchedulerFunc& fn, Ref* target, float interval, bool paused, const std::string& key);
    // Once, after `delay`.
    void scheduleOnce(const SchedulerFunc& fn, void* target, float delay, const std::string& key);
    void scheduleOnce(const SchedulerFunc& fn, Ref* target, float delay, const std::string& key);

    void unschedule(const std::string& key, const void* target);
    // Every timer and the update of the target.
    void unscheduleAllForTarget(const void* target);
    // Every timer and update of every target (the engine's own included).
    void unscheduleAll();
    [[nodiscard]] bool isScheduled(const std::string& key, const void* target) const;

    // A paused target's update and timers do not run and its timers do not accumulate time.
    // Pausing belongs to the target, not to one entry: scheduling with paused = true pauses the
    // whole target; unscheduleAllForTarget forgets the target's pause.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    [[nodiscard]] bool isTargetPaused(const void* target) const;

    // Runs fn at the start of the next tick, once (on the main thread, between frames).
    void performFunctionInNextTick(std::function<void()> fn);

    // Number of live updates and timers (for tests and the stats line).
    [[nodiscard]] size_t getUpdateCount() const;
    [[nodiscard]] size_t getTimerCount() const;

private:
    struct Entry {
        const void* target = nullptr;
        Ref* ref = nullptr; // retained only while its callback runs
        SchedulerFunc fn;
        std::string key;  // timers only
        int priority = 0; // updates only
        uint64_t order = 0;
        float interval = 0.f;
        float delay = 0.f;
        double elapsed = 0.0; // double: sixty 1/60 s frames must add up to a whole second
        unsigned int repeat = 0;
        unsigned int timesFired = 0;
        bool useDelay = false;
        bool alive = true;
        bool fresh = true; // added during the current tick
    };
    using EntryPtr = std::shared_ptr<Entry>;

    void addUpdate(const SchedulerFunc& fn, const void* target, Ref* ref, int priority, bool paused);
    [[nodiscard]] bool pausedNow(const void* target) const { return _pausedTargets.count(target) != 0; }
    void addTimer(const SchedulerFunc& fn, const void* target, Ref* ref, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    void compact();
    void runTimer(Entry* e, float dt);
    // The paused set, its nodes kept for reuse: a node entering and leaving the scene (every
    // damage number does) allocates nothing.
    void markPaused(const void* target);
    void unmarkPaused(const void* target);
    static constexpr size_t kSpareNodes = 2048;

    std::vector<EntryPtr> _updates; // sorted by (priority, order)
    std::vector<EntryPtr> _timers;  // in scheduling order
    std::unordered_set<const void*> _pausedTargets;
    std::vector<std::unordered_set<const void*>::node_type> _sparePaused;
    std::vector<Entry*> _snapshot; // the tick's snapshot of the updates, then of the timers
    bool _snapshotInUse = false;
    // How many entries (live or waiting to be compacted away) each target has in the lists.
    std::unordered_map<const void*, int> _entriesOf;
    std::vector<std::function<void()>> _nextTick;
    float _timeScale = 1.f;
    uint64_t _order = 0;
    bool _ticking = false;
    bool _needsCompact = false;
};

} // namespace engine
