#pragma once
// Changes a node's opacity to a value over a duration.

#include <cstdint>

#include "engine/core/ActionInterval.h"

namespace engine {

class FadeTo : public ActionInterval {
public:
    [[nodiscard]] static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] FadeTo* clone() const override;

protected:
    bool initWithDuration(float duration, uint8_t opacity);
    uint8_t _to = 255;
    uint8_t _from = 255;
};

} // namespace engine
