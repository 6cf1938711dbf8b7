/*
 * Runs its children side by side by turning its own 0..1 progress into elapsed seconds and
 * dividing that by each child's duration. Starting a run starts all children at once; update
 * finishes each one as its time is reached, and stop ends those still open. The finished flags,
 * one per child, keep a completed child from being updated or stopped again during the run.
 */
#include "engine/core/Spawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    s->initWithActions(actions);
    s->autorelease();
    return s;
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        _actions.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    _finished.assign(_actions.size(), false);
    // The longest child sets the length, so an empty list gives a duration of 0.
    return ActionInterval::initWithDuration(longest);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : _actions)
        a->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The flags are reset here so the same object can be run again.
    _finished.assign(_actions.size(), false);
    for (FiniteTimeAction* a : _actions)
        a->startWithTarget(target);
}

void Spawn::update(float t) {
    double elapsed = t >= 1.f ? static_cast<double>(_duration) : static_cast<double>(t) * _duration;
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_target) return;
        if (_finished[i]) continue;
        FiniteTimeAction* a = _actions[i];
        double d = a->getDuration();
        // With durations 1 and 2 at t = 0.5, elapsed is 1: the first child ends and the second
        // gets 1 / 2 = 0.5. At t = 1 all open children end, regardless of rounding.
        if (t >= 1.f || elapsed + kTimeEpsilon >= d) {
            _finished[i] = true;
            a->update(1.f);
            if (!_target) return;
            a->stop();
        } else {
            a->update(static_cast<float>(std::clamp(elapsed / d, 0.0, 1.0)));
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_finished[i]) {
            _finished[i] = true;
            _actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(_actions.size());
    for (FiniteTimeAction* a : _actions)
        copies.push_back(a->clone());
    // The copies are new actions, so the clone shares no running state with this one.
    return create(copies);
}

} // namespace engine
