#pragma once
// The short message in the middle of the screen ("背包已满，无法获得装备"): the layout
// "effect/centerMsg" plays its timeline once and the message removes itself at its last frame.

#include <string>

#include "engine/core/Layer.h"
#include "game/foundation/Qeb_Utility.h"

class CenterMsg : public engine::Layer, public Qeb_Utility {
public:
    static constexpr int kZOrder = 15002;

    [[nodiscard]] static CenterMsg* create();
    bool init() override;
    // "msgTxt" shows string stringId of the string table.
    void setMsgTxt(int stringId);
    // Creates one with that string and adds it to parent at kZOrder.
    static CenterMsg* show(engine::Node* parent, int stringId);
    // The same with a text of our own (already UTF-8).
    static CenterMsg* showText(engine::Node* parent, const std::string& text);

    [[nodiscard]] engine::Node* getLayout() const { return _layout; }

private:
    CenterMsg() = default;
    engine::Node* _layout = nullptr; // child
};
