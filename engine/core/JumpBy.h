#pragma once
// Moves a node by an offset in `jumps` parabolic hops of the given height; stacks like MoveBy.

#include "engine/core/ActionInterval.h"
#include "engine/core/Types.h"

namespace engine {

class JumpBy : public ActionInterval {
public:
    [[nodiscard]] static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] JumpBy* clone() const override;

protected:
    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);
    Vec2 _delta;
    float _height = 0.f;
    int _jumps = 1;
    Vec2 _start;
    Vec2 _previous;
};

} // namespace engine
