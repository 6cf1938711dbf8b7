#pragma once
// An action with a known duration in seconds (0 for instant ones).

#include "engine/core/Action.h"

namespace engine {

class FiniteTimeAction : public Action {
public:
    [[nodiscard]] float getDuration() const { return _duration; }
    void setDuration(float d) { _duration = d; }
    [[nodiscard]] FiniteTimeAction* clone() const override = 0;

protected:
    FiniteTimeAction() = default;
    float _duration = 0.f;
};

} // namespace engine
