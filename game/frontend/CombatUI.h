#pragma once
// The combat panel before a stage (layout "UI/Combat_em_UI"): the stage's enemy power against
// the hero's fight point, the fight button that enters the stage, a way back, and four shortcuts
// that leave for the hero house, the partner house, the formation or the store on a fresh main
// menu. While the first stages are taught, a pointer blinks on the fight button.

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"

class CombatUI : public engine::Layer {
public:
    using Phase = engine::ui::Widget::TouchEventType;

    static constexpr int kPointerTag = 586;
    static constexpr int kFingerTag = 587;

    static CombatUI* create(int stageKey);
    bool initWithStage(int stageKey);

    void onClickBattle(Phase phase);
    void onClickReturn(Phase phase);
    void openHouse(Phase phase);
    void openOldHouse(Phase phase);
    void openFormation(Phase phase);
    void openShop(Phase phase);

    [[nodiscard]] int getStageKey() const { return _stageKey; }
    [[nodiscard]] engine::Node* getLayout() const { return _layout; }
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }

private:
    CombatUI() = default;
    void addTutorialPointer();
    // Closes the panel and takes that way out of the selection.
    void leaveFor(int destination);

    engine::Node* _layout = nullptr; // child
    int _stageKey = 0;
};
