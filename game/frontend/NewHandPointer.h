#pragma once
// The blinking frame and the looping finger of the first-visit pointers the front-end screens put
// over a button: a non-swallowing button that fades in and out every 0.4 s for ever, and the
// "effect/finger" animation playing in a loop.

#include <functional>
#include <string>

#include "engine/core/Types.h"

namespace engine {
class Node;
namespace ui {
class Button;
}
} // namespace engine

class NewHandPointer {
public:
    // The blinking button; onUp runs on touch up (nothing when empty), onDown on touch down.
    static engine::ui::Button* createFrame(const std::string& picture, const engine::Vec2& anchor,
                                           const engine::Vec2& scale, std::function<void()> onUp,
                                           std::function<void()> onDown = nullptr);
    // The looping finger, named "finger".
    static engine::Node* createFinger();
};
