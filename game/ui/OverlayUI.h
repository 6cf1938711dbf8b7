#pragma once
// The few widget chores every overlay repeats, each safe against a layout that lacks the widget:
// a missing widget is a log line naming it and the layout, never a crash.

#include <functional>
#include <string>

#include "engine/core/Types.h"
#include "engine/ui/Widget.h"
#include "game/foundation/SoundManager.h"

namespace engine {
class Node;
}

class OverlayUI {
public:
    using Phase = engine::ui::Widget::TouchEventType;
    using Handler = std::function<void(engine::Ref* sender, Phase phase)>;

    static constexpr engine::Color3B kGrey{100, 100, 100};
    static constexpr engine::Color3B kWhite{255, 255, 255};

    // The widget named `name` below root (root included); null, with a log line, when missing.
    [[nodiscard]] static engine::ui::Widget* widget(engine::Node* root, const std::string& name);
    // The same for any node.
    [[nodiscard]] static engine::Node* node(engine::Node* root, const std::string& name);
    // Binds the widget's touch phases; false when it is missing. The widget is made touchable.
    static bool bind(engine::Node* root, const std::string& name, Handler handler);
    // Text of a Text or bitmap-font label.
    static void setText(engine::Node* root, const std::string& name, const std::string& text);
    static void setVisible(engine::Node* root, const std::string& name, bool visible);
    // Picture of an image view (or a sprite, or a button's normal look).
    static void setPicture(engine::Node* root, const std::string& name, const std::string& picture);
    // Grey (100, 100, 100), not bright, no touches.
    static void greyOut(engine::ui::Widget* w);
    // Places a layout so its centre is the visible centre.
    static void centreOnVisible(engine::Node* layout);
    // A common sound, only while effects are on.
    static void playCommon(SoundManager::COMMON sound);
};
