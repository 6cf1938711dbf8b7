#pragma once
// Moves a node to a position over a duration; it lands exactly on the position.

#include "engine/core/ActionInterval.h"
#include "engine/core/Types.h"

namespace engine {

class MoveTo : public ActionInterval {
public:
    [[nodiscard]] static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] MoveTo* clone() const override;

protected:
    bool initWithDuration(float duration, const Vec2& position);
    Vec2 _end;
    Vec2 _start;
};

} // namespace engine
