#pragma once
// An action that happens at one moment: its first step applies it and it is done.

#include "engine/core/FiniteTimeAction.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return _done; }
    [[nodiscard]] ActionInstant* clone() const override = 0;

protected:
    ActionInstant() = default;
    bool _done = false;
};

} // namespace engine
