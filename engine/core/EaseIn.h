#pragma once
// Runs an action with its progress t raised to `rate` (slow start).

#include "engine/core/ActionInterval.h"

namespace engine {

class EaseIn : public ActionInterval {
public:
    [[nodiscard]] static EaseIn* create(ActionInterval* action, float rate);
    ~EaseIn() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    [[nodiscard]] EaseIn* clone() const override;

protected:
    bool initWithAction(ActionInterval* action, float rate);
    [[nodiscard]] virtual float ease(float t) const;
    ActionInterval* _inner = nullptr; // retained
    float _rate = 2.f;
};

} // namespace engine
