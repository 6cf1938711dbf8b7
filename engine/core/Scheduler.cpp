/*
 * Runs per-frame callbacks and keyed timers from update(). Both are shared Entry records in two
 * lists; unscheduling only clears alive, and compact() erases the dead entries once no tick is
 * walking them. A tick runs the queued next-tick functions, then the updates by priority, then the
 * timers in the order added, each list through a snapshot of plain pointers. Pausing is kept per
 * target in a separate set, so it holds back a target's updates and timers together.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Ref.h"

namespace engine {

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::addUpdate(const SchedulerFunc& fn, const void* target, Ref* ref, int priority, bool paused) {
    if (!target || !fn) return;
    // A target has at most one update callback: scheduling again replaces the earlier one, along
    // with its priority.
    unscheduleUpdate(target);
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->ref = ref;
    e->fn = fn;
    e->priority = priority;
    e->order = ++_order;
    e->fresh = _ticking;
    // The flag can only add a pause: passing false leaves an already paused target paused.
    if (paused) markPaused(target);
    // Lower priorities run first, equal ones in the order added: with 0, 0 and 5 in the list, a
    // new 0 goes third.
    auto pos =
        std::upper_bound(_updates.begin(), _updates.end(), e, [](const EntryPtr& a, const EntryPtr& b) {
            return a->priority < b->priority || (a->priority == b->priority && a->order < b->order);
        });
    _updates.insert(pos, std::move(e));
    // Counts the target's entries in both lists; a dead entry stays counted until compact() erases
    // it.
    ++_entriesOf[target];
}

void Scheduler::scheduleUpdate(const SchedulerFunc& fn, void* target, int priority, bool paused) {
    addUpdate(fn, target, nullptr, priority, paused);
}

void Scheduler::scheduleUpdate(const SchedulerFunc& fn, Ref* target, int priority, bool paused) {
    // The target is also passed as a Ref, so it is retained while its callback runs; the void*
    // overload gives no such hold.
    addUpdate(fn, target, target, priority, paused);
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& e : _updates) {
        if (e->alive && e->target == target) {
            e->alive = false;
            _needsCompact = true;
        }
    }
    // During a tick the snapshot still points at the entry, so erasing it waits for the compact()
    // at the end of update().
    if (!_ticking) compact();
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    return std::any_of(_updates.begin(), _updates.end(),
                       [&](const EntryPtr& e) { return e->alive && e->target == target; });
}

void Scheduler::addTimer(const SchedulerFunc& fn, const void* target, Ref* ref, float interval,
                         unsigned int repeat, float delay, bool paused, const std::string& key) {
    if (!target || !fn) return;
    // A target has at most one timer per key: scheduling again replaces it and starts its time
    // from zero.
    unschedule(key, target);
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->ref = ref;
    e->fn = fn;
    e->key = key;
    e->order = ++_order;
    e->interval = std::max(0.f, interval);
    e->repeat = repeat;
    e->delay = std::max(0.f, delay);
    // Without a delay the first call comes after one full interval.
    e->useDelay = delay > 0.f;
    // An update callback may add a timer before the timer snapshot is taken; this flag marks it to
    // be skipped there.
    e->fresh = _ticking;
    if (paused) markPaused(target);
    _timers.push_back(std::move(e));
    ++_entriesOf[target];
}

void Scheduler::schedule(const SchedulerFunc& fn, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    addTimer(fn, target, nullptr, interval, repeat, delay, paused, key);
}

void Scheduler::schedule(const SchedulerFunc& fn, Ref* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    addTimer(fn, target, target, interval, repeat, delay, paused, key);
}

void Scheduler::schedule(const SchedulerFunc& fn, void* target, float interval, bool paused,
                         const std::string& key) {
    addTimer(fn, target, nullptr, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::schedule(const SchedulerFunc& fn, Ref* target, float interval, bool paused,
                         const std::string& key) {
    addTimer(fn, target, target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::scheduleOnce(const SchedulerFunc& fn, void* target, float delay, const std::string& key) {
    // With no interval and no repeats the callback runs once, when the delay has passed, or on the
    // first tick that handles it if the delay is zero. Passing the current pause state leaves it
    // unchanged.
    addTimer(fn, target, nullptr, 0.f, 0, delay, isTargetPaused(target), key);
}

void Scheduler::scheduleOnce(const SchedulerFunc& fn, Ref* target, float delay, const std::string& key) {
    addTimer(fn, target, target, 0.f, 0, delay, isTargetPaused(target), key);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto& e : _timers) {
        if (e->alive && e->target == target && e->key == key) {
            e->alive = false;
            _needsCompact = true;
        }
    }
    if (!_ticking) compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    // Every node that leaves the scene asks; most never scheduled anything.
    if (_entriesOf.find(target) == _entriesOf.end()) {
        // A target can be paused without having any entries, so its pause must be lifted on this
        // path too.
        unmarkPaused(target);
        return;
    }
    for (auto& e : _timers) {
        if (e->alive && e->target == target) {
            e->alive = false;
            _needsCompact = true;
        }
    }
    for (auto& e : _updates) {
        if (e->alive && e->target == target) {
            e->alive = false;
            _needsCompact = true;
        }
    }
    unmarkPaused(target);
    if (!_ticking) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& e : _timers)
        e->alive = false;
    for (auto& e : _updates)
        e->alive = false;
    _pausedTargets.clear();
    // Functions that a running update() has already taken out of this list still run.
    _nextTick.clear();
    _needsCompact = true;
    if (!_ticking) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(_timers.begin(), _timers.end(),
                       [&](const EntryPtr& e) { return e->alive && e->target == target && e->key == key; });
}

void Scheduler::pauseTarget(const void* target) {
    if (target) markPaused(target);
}

void Scheduler::resumeTarget(const void* target) {
    unmarkPaused(target);
}

void Scheduler::markPaused(const void* target) {
    if (_sparePaused.empty()) {
        _pausedTargets.insert(target);
        return;
    }
    // Reuses a set node left by an earlier resume, so repeated pausing and resuming need not
    // allocate each time.
    auto node = std::move(_sparePaused.back());
    _sparePaused.pop_back();
    node.value() = target;
    auto result = _pausedTargets.insert(std::move(node));
    if (!result.inserted) _sparePaused.push_back(std::move(result.node)); // it was paused already
}

void Scheduler::unmarkPaused(const void* target) {
    auto node = _pausedTargets.extract(target);
    // Beyond kSpareNodes the extracted node is simply freed, which bounds the spare list.
    if (node && _sparePaused.size() < kSpareNodes) _sparePaused.push_back(std::move(node));
}

bool Scheduler::isTargetPaused(const void* target) const {
    return _pausedTargets.count(target) != 0;
}

void Scheduler::performFunctionInNextTick(std::function<void()> fn) {
    if (fn) _nextTick.push_back(std::move(fn));
}

size_t Scheduler::getUpdateCount() const {
    return static_cast<size_t>(
        std::count_if(_updates.begin(), _updates.end(), [](const EntryPtr& e) { return e->alive; }));
}

size_t Scheduler::getTimerCount() const {
    return static_cast<size_t>(
        std::count_if(_timers.begin(), _timers.end(), [](const EntryPtr& e) { return e->alive; }));
}

void Scheduler::compact() {
    // Never under a tick's snapshot (a tick within a tick included): it holds plain pointers.
    if (!_needsCompact || _snapshotInUse) return;
    // This predicate has a side effect: each dead entry lowers its target's count, and the record
    // goes at zero, which is what lets unscheduleAllForTarget() return early. It must run exactly
    // once per entry, as remove_if does.
    auto dead = [this](const EntryPtr& e) {
        if (e->alive) return false;
        auto it = _entriesOf.find(e->target);
        if (it != _entriesOf.end() && --it->second <= 0) _entriesOf.erase(it);
        return true;
    };
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), dead), _updates.end());
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), dead), _timers.end());
    _needsCompact = false;
}

namespace {
// Keeps an engine object alive while its own callback runs.
struct KeepAlive {
    explicit KeepAlive(Ref* r) : ref(r) {
        if (ref) ref->retain();
    }
    ~KeepAlive() {
        if (ref) ref->release();
    }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;
    Ref* ref;
};
} // namespace

// Adds the frame time, fires a pending delay, then fires once per full interval and keeps the
// rest: with interval 0.5, 0.3 elapsed and dt 0.3, it fires once and keeps 0.1.
void Scheduler::runTimer(Entry* e, float dt) {
    // The entry is checked before every call: a callback may unschedule or pause it.
    auto runnable = [&] { return e->alive && !pausedNow(e->target); };
    auto fire = [&](float arg) {
        KeepAlive keep(e->ref);
        SchedulerFunc fn = e->fn; // the callback may replace its own entry
        ++e->timesFired;
        // The first call is not a repeat: with repeat 2 the timer fires three times.
        bool last = e->repeat != REPEAT_FOREVER && e->timesFired > e->repeat;
        if (last) {
            // Marked dead before the last call, so inside the callback isScheduled() is already
            // false and a timer added under the same key is a separate entry.
            e->alive = false;
            _needsCompact = true;
        }
        fn(arg);
    };

    e->elapsed += dt;
    int fired = 0;
    if (e->useDelay) {
        if (e->elapsed < e->delay) return;
        // Time past the delay counts towards the first interval: a delay of 1 reached at 1.2
        // leaves 0.2.
        e->elapsed -= e->delay;
        e->useDelay = false;
        fire(e->delay);
        ++fired;
        if (!runnable()) return;
    }
    if (e->interval <= 0.f) {
        // A timer with no interval fires once a tick with the frame time, unless its delay has
        // just fired in this tick.
        if (fired == 0) fire(dt);
        e->elapsed = 0.0;
        return;
    }
    // The delay's call counts towards the cap as well.
    while (e->elapsed >= e->interval && fired < kMaxCatchUpPerTick) {
        e->elapsed -= e->interval;
        fire(e->interval);
        ++fired;
        if (!runnable()) return;
    }
    // Too far behind (a long stall): drop the backlog rather than firing a burst later.
    if (e->elapsed >= e->interval) e->elapsed = 0.0;
}

void Scheduler::update(float dt) {
    // Scaled once here, so update callbacks and timers share the same scaled time.
    dt *= _timeScale;
    if (!_nextTick.empty()) {
        std::vector<std::function<void()>> fns;
        // Swapped out first, so a function queued by one of these waits for another update() and
        // cannot invalidate the loop.
        fns.swap(_nextTick);
        for (auto& fn : fns)
            fn();
    }
    compact();
    _ticking = true;
    // Whatever was scheduled before this point, by the functions above too, takes part in this
    // tick.
    for (auto& e : _updates)
        e->fresh = false;
    for (auto& e : _timers)
        e->fresh = false;

    // Snapshots: entries added during the tick are not in them; removed ones are skipped. The
    // snapshot lists are kept from tick to tick (a tick within a tick has its own). They hold
    // the entries by plain pointer: no entry leaves the lists while a snapshot is in use (see
    // compact).
    std::vector<Entry*> nested;
    const bool outer = !_snapshotInUse;
    std::vector<Entry*>& snapshot = outer ? _snapshot : nested;
    _snapshotInUse = true;
    snapshot.clear();
    for (const EntryPtr& e : _updates)
        snapshot.push_back(e.get());
    for (Entry* e : snapshot) {
        // Checked right before each call, because an earlier callback in the same tick may have
        // unscheduled or paused this target.
        if (!e->alive || e->fresh || pausedNow(e->target)) continue;
        KeepAlive keep(e->ref);
        // Called in place: an entry's callback is never changed (scheduling again makes a new
        // entry), and the snapshot holds the entry for the call.
        e->fn(dt);
    }
    snapshot.clear();
    for (const EntryPtr& e : _timers)
        snapshot.push_back(e.get());
    for (Entry* e : snapshot) {
        if (!e->alive || e->fresh || pausedNow(e->target)) continue;
        runTimer(e, dt);
    }
    snapshot.clear();
    // Only the outermost tick clears this: when a nested one ends, the outer is still walking its
    // snapshot and compact() must stay blocked.
    if (outer) _snapshotInUse = false;
    _ticking = false;
    compact();
}

} // namespace engine
