#pragma once
// Fades a node to full opacity over a duration.

#include "engine/core/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    [[nodiscard]] static FadeIn* create(float duration);
    [[nodiscard]] FadeIn* clone() const override;
};

} // namespace engine
