#pragma once
// Does nothing for a duration (a pause inside a Sequence).

#include "engine/core/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    [[nodiscard]] static DelayTime* create(float duration);
    void update(float) override {}
    [[nodiscard]] DelayTime* clone() const override;
};

} // namespace engine
