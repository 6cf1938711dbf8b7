#pragma once
// One finger (or the mouse) on the screen, in design space (y-up, origin bottom-left).

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Touch : public Ref {
public:
    [[nodiscard]] static Touch* create(int id, const Vec2& location);

    [[nodiscard]] int getId() const { return _id; }
    [[nodiscard]] Vec2 getLocation() const { return _location; }
    [[nodiscard]] Vec2 getPreviousLocation() const { return _previous; }
    [[nodiscard]] Vec2 getStartLocation() const { return _start; }
    // Movement since the previous location.
    [[nodiscard]] Vec2 getDelta() const { return _location - _previous; }

    // Moves the touch (the host's dispatch does this).
    void setTouchInfo(int id, const Vec2& location);

private:
    Touch() = default;
    int _id = 0;
    Vec2 _location;
    Vec2 _previous;
    Vec2 _start;
};

} // namespace engine
