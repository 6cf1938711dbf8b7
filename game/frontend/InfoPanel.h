#pragma once
// The start screen's help and about panels: a modal layer showing a layout whose "body" text is
// filled by the game (help from the key bindings in force, about with the version and the
// credits) and whose "Close_btn" takes it away (common sound 4 on touch down, closes on touch up).

#include <string>

#include "engine/core/Layer.h"

class InfoPanel : public engine::Layer {
public:
    // "UI/help_UI" gets the help text, "UI/about_UI" the about text; others show as they are.
    static InfoPanel* create(const std::string& layout);
    bool initWithLayout(const std::string& layout);
    void onClosePanel();
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }
    [[nodiscard]] engine::Node* getLayout() const { return _layout; }

private:
    InfoPanel() = default;
    engine::Node* _layout = nullptr; // child
};
