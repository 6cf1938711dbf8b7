/*
 * Plays child actions back to back by turning the sequence's 0..1 progress into seconds and giving
 * the running child its own 0..1 share. Initialisation retains the children and lays their start
 * times end to end; starting a run rewinds the cursor, update walks it forward, and stop ends the
 * child in progress. The cursor never moves back during a run, so startWithTarget must come before
 * the first update.
 */
#include "engine/core/Sequence.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    s->initWithActions(actions);
    s->autorelease();
    return s;
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0.f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        _actions.push_back(a);
        _starts.push_back(total);
        // Durations 1, 0 and 2 give starts 0, 1 and 1 and a total of 3.
        total += a->getDuration();
    }
    return ActionInterval::initWithDuration(total);
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : _actions)
        a->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::update(float t) {
    double elapsed = t >= 1.f ? static_cast<double>(_duration) : static_cast<double>(t) * _duration;
    while (_current < _actions.size()) {
        if (!_target) return; // stopped from inside a step
        FiniteTimeAction* a = _actions[_current];
        if (!_currentStarted) {
            a->startWithTarget(_target);
            _currentStarted = true;
        }
        double start = _starts[_current];
        double d = a->getDuration();
        // At t = 1 every remaining child finishes, whatever rounding did to the sums. With
        // durations 1 and 2 at t = 0.5, elapsed is 1.5: the first child ends and the second gets
        // (1.5 - 1) / 2 = 0.25.
        bool finished = t >= 1.f || elapsed + kTimeEpsilon >= start + d;
        if (!finished) {
            double local = d > 0.0 ? (elapsed - start) / d : 1.0;
            a->update(static_cast<float>(std::clamp(local, 0.0, 1.0)));
            return;
        }
        a->update(1.f);
        // The child's last update may have stopped the sequence, and stop() has then already
        // stopped this child.
        if (!_target) return;
        a->stop();
        ++_current;
        _currentStarted = false;
    }
}

void Sequence::stop() {
    if (_current < _actions.size() && _currentStarted) {
        // Cleared before the call, so a nested stop() does not stop the child twice.
        _currentStarted = false;
        _actions[_current]->stop();
    }
    ActionInterval::stop();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(_actions.size());
    for (FiniteTimeAction* a : _actions)
        copies.push_back(a->clone());
    return create(copies);
}

} // namespace engine
