/*
 * An interval action that restarts one retained inner action on the same target for each round.
 */
#pragma once
// Runs an action a number of times in a row.

#include "engine/core/ActionInterval.h"

namespace engine {

class Repeat : public ActionInterval {
public:
    [[nodiscard]] static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    [[nodiscard]] Repeat* clone() const override;

    [[nodiscard]] FiniteTimeAction* getInnerAction() const { return _inner; }

protected:
    bool initWithAction(FiniteTimeAction* action, unsigned int times);
    FiniteTimeAction* _inner = nullptr; // retained
    unsigned int _times = 1;
    // Rounds finished since startWithTarget().
    unsigned int _completed = 0;
    // True between the inner action's start and stop, so stop() knows whether a round is still
    // open.
    bool _innerRunning = false;
};

} // namespace engine
