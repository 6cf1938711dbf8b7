#pragma once
// Calls a function once, at its moment in a Sequence. The function may stop actions, remove the
// node from its parent or free it: the engine keeps the node alive until the step is over.

#include <functional>

#include "engine/core/ActionInstant.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    [[nodiscard]] static CallFunc* create(std::function<void()> fn);
    void update(float t) override;
    [[nodiscard]] CallFunc* clone() const override;

protected:
    std::function<void()> _fn;
};

} // namespace engine
