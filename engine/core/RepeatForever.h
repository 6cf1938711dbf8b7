#pragma once
// Runs an action again and again until stopped. Time left over when one round ends is carried
// into the next, so the rhythm does not drift.

#include "engine/core/ActionInterval.h"

namespace engine {

class RepeatForever : public ActionInterval {
public:
    [[nodiscard]] static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    void stop() override;
    [[nodiscard]] bool isDone() const override { return false; }
    [[nodiscard]] RepeatForever* clone() const override;

    [[nodiscard]] ActionInterval* getInnerAction() const { return _inner; }

protected:
    ActionInterval* _inner = nullptr; // retained
};

} // namespace engine
