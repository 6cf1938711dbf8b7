#pragma once
// Runs an action with its progress t raised to 1/rate (slow end).

#include "engine/core/EaseIn.h"

namespace engine {

class EaseOut : public EaseIn {
public:
    [[nodiscard]] static EaseOut* create(ActionInterval* action, float rate);
    [[nodiscard]] EaseOut* clone() const override;

protected:
    [[nodiscard]] float ease(float t) const override;
};

} // namespace engine
