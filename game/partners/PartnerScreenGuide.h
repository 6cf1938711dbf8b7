#pragma once
// The blinking tutorial pointer of the partner house and the formation: a node (tag kTag, or
// kCloseTag for the pointer at the close button) holding a fading frame button (tag kButtonTag,
// anchored at its lower-left corner) with the pointing finger below it and an optional hint
// picture, added to the screen at z-order kZOrder.
//
// A swallowing pointer takes the touch and hands each of its phases to the screen's handler
// (the sender is the pointer's button); a pointer that does not swallow lets the touch through
// to the real button under it and calls nothing.
//
// A pointer replaced while its own touch is still down is retired rather than removed: it loses
// its tag and its looks at once and leaves when that touch ends, so the touch still ends on the
// handler that began it.

#include <functional>
#include <string>

#include "engine/core/Types.h"
#include "engine/ui/Widget.h"

namespace engine {
class Node;
}

class PartnerScreenGuide {
public:
    using Phase = engine::ui::Widget::TouchEventType;
    using Handler = std::function<void(engine::Ref* sender, Phase phase)>;

    static constexpr int kTag = 10000;
    static constexpr int kCloseTag = 10050;
    static constexpr int kButtonTag = 9999;
    static constexpr int kZOrder = 30000;
    static constexpr int kFingerZOrder = 3000;
    static constexpr const char* kCloseFrame = "newHandGuide_frame7.png";

    struct Spec {
        engine::Vec2 position;
        std::string frame;       // "newHandGuide_frame5.png", ...6, ...7
        std::string textPicture; // empty for none
        engine::Vec2 textPosition;
        bool swallow = true;
    };

    // The loaded slot's tutorial step ("NewHandGuideStep"), -1 when no slot is loaded.
    [[nodiscard]] static int slotStep();

    // Builds the pointer and adds it to screen; returns it.
    static engine::Node* show(engine::Node* screen, const Spec& spec, Handler handler);
    // The pointer of that tag on screen, null when none is shown.
    [[nodiscard]] static engine::Node* find(engine::Node* screen, int tag = kTag);
    // Removes the pointer now, or, while its button is held down, once that touch ends.
    static void remove(engine::Node* guide);
    // Removes the pointer of that tag from screen, if one is shown.
    static void removeFrom(engine::Node* screen, int tag = kTag);
};
