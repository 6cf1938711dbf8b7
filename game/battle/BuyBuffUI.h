#pragma once
// The aid dialog of the battle: both aid skills (the assist pack 90089) for 100000 gold. Opened by
// the battle's aid button on top of the battle scene, which is its parent; it removes itself.

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"

class BuyBuffUI : public engine::Layer {
public:
    static constexpr int kAssistPack = 90089;
    static constexpr int kPrice = 100000;

    [[nodiscard]] static BuyBuffUI* create();
    bool init() override;

    // "Button_2": buys both aid skills when the gold is there.
    void onClickAccept(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // "Close_btn": closes without buying.
    void onClickClose(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

protected:
    BuyBuffUI() = default;
    // Tells the battle underneath that its dialog is gone.
    void releaseBattle(bool bought);
    engine::Node* _root = nullptr; // the layout, child
};
