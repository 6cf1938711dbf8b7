#pragma once
// Fades a node to transparent over a duration.

#include "engine/core/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
public:
    [[nodiscard]] static FadeOut* create(float duration);
    [[nodiscard]] FadeOut* clone() const override;
};

} // namespace engine
