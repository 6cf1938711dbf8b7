#pragma once
// Changes a node's colour to a value over a duration.

#include <cstdint>

#include "engine/core/ActionInterval.h"
#include "engine/core/Types.h"

namespace engine {

class TintTo : public ActionInterval {
public:
    [[nodiscard]] static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    [[nodiscard]] static TintTo* create(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] TintTo* clone() const override;

protected:
    bool initWithDuration(float duration, const Color3B& color);
    Color3B _to;
    Color3B _from;
};

} // namespace engine
