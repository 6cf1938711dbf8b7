#pragma once
// Makes a node invisible.

#include "engine/core/ActionInstant.h"

namespace engine {

class Hide : public ActionInstant {
public:
    [[nodiscard]] static Hide* create();
    void update(float t) override;
    [[nodiscard]] Hide* clone() const override;
};

} // namespace engine
