#include "engine/core/RepeatForever.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* r = new RepeatForever();
    r->_inner = action;
    if (action) action->retain();
    r->autorelease();
    return r;
}

RepeatForever::~RepeatForever() {
    if (_inner) _inner->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_inner) _inner->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!_inner || !_target) return;
    _inner->step(dt);
    // Start the next round, carrying the time past the end of this one. A zero-length inner action
    // runs once a frame; a long dt runs at most a bounded number of rounds.
    for (int rounds = 0; _target && _inner->isDone() && rounds < 64; ++rounds) {
        double over = _inner->overshoot();
        _inner->stop();
        if (!_target) return;
        _inner->startWithTarget(_target);
        if (_inner->getDuration() <= 0.f) return;
        _inner->step(static_cast<float>(over > 0.0 ? over : 0.0));
    }
}

void RepeatForever::update(float t) {
    if (_inner) _inner->update(t);
}

void RepeatForever::stop() {
    if (_inner) _inner->stop();
    ActionInterval::stop();
}

RepeatForever* RepeatForever::clone() const {
    return RepeatForever::create(_inner ? _inner->clone() : nullptr);
}

} // namespace engine
