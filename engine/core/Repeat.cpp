/*
 * Maps one overall progress value onto consecutive rounds of an inner action. The duration is the
 * inner one times the count; update() finishes each round that progress has passed, then positions
 * the current one.
 */
#include "engine/core/Repeat.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* r = new Repeat();
    r->initWithAction(action, times);
    r->autorelease();
    return r;
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    _inner = action;
    if (_inner) _inner->retain();
    _times = times;
    return ActionInterval::initWithDuration(_inner ? _inner->getDuration() * static_cast<float>(times) : 0.f);
}

Repeat::~Repeat() {
    if (_inner) _inner->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _innerRunning = false;
}

void Repeat::update(float t) {
    if (!_inner) return;
    double progress = t >= 1.f ? static_cast<double>(_times) : static_cast<double>(t) * _times;
    // With 3 rounds and t = 0.5, progress is 1.5: the first round is finished here and the second
    // gets 0.5 below. A large step can finish several rounds at once.
    while (_completed < _times && progress + kTimeEpsilon >= _completed + 1.0) {
        if (!_target) return;
        if (!_innerRunning) {
            _inner->startWithTarget(_target);
            _innerRunning = true;
        }
        _inner->update(1.f);
        // Read again because the inner update can run code that ends this action.
        if (!_target) return;
        _inner->stop();
        _innerRunning = false;
        ++_completed;
    }
    if (_completed < _times && t < 1.f && _target) {
        if (!_innerRunning) {
            _inner->startWithTarget(_target);
            _innerRunning = true;
        }
        double local = progress - _completed;
        _inner->update(static_cast<float>(local < 0.0 ? 0.0 : local));
    }
}

void Repeat::stop() {
    if (_innerRunning && _inner) {
        // Cleared before the call, so a nested stop() does not stop the inner action twice.
        _innerRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

Repeat* Repeat::clone() const {
    return Repeat::create(_inner ? _inner->clone() : nullptr, _times);
}

} // namespace engine
