#pragma once
// Removes the node from its parent (with cleanup by default: its actions and schedules stop).

#include "engine/core/ActionInstant.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    [[nodiscard]] static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    [[nodiscard]] RemoveSelf* clone() const override;

protected:
    bool _cleanup = true;
};

} // namespace engine
