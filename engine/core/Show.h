#pragma once
// Makes a node visible.

#include "engine/core/ActionInstant.h"

namespace engine {

class Show : public ActionInstant {
public:
    [[nodiscard]] static Show* create();
    void update(float t) override;
    [[nodiscard]] Show* clone() const override;
};

} // namespace engine
