#pragma once
// Moves a node by an offset over a duration. Moves stack: two MoveBy on one node, or a MoveBy
// while the game also sets the position, add up.

#include "engine/core/ActionInterval.h"
#include "engine/core/Types.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    [[nodiscard]] static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] MoveBy* clone() const override;

protected:
    bool initWithDuration(float duration, const Vec2& delta);
    Vec2 _delta;
    Vec2 _start;
    Vec2 _previous;
};

} // namespace engine
