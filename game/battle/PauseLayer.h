#pragma once
// The pause menu over a paused battle (layout "UI/PauseBattleUI"): go on, back to the main menu,
// stage selection, the store, replay from the stage's first field, and the music and effects
// toggles. A raid offers neither replay nor stage selection; stage 1-3 cannot be replayed.

#include "engine/core/LayerColor.h"
#include "game/foundation/Qeb_Utility.h"
#include "game/ui/OverlayUI.h"

class PauseLayer : public engine::LayerColor, public Qeb_Utility {
public:
    static constexpr int kZOrder = 10000;

    [[nodiscard]] static PauseLayer* create();
    bool init() override;
    void addUI();

    // Touch handlers of the menu's widgets.
    void continueBattle(engine::Ref* sender, OverlayUI::Phase phase);
    void selectMenuScene(engine::Ref* sender, OverlayUI::Phase phase);
    void selectStage(engine::Ref* sender, OverlayUI::Phase phase);
    void replay(engine::Ref* sender, OverlayUI::Phase phase);
    void openShop(engine::Ref* sender, OverlayUI::Phase phase);
    void onClickMusic(engine::Ref* sender, OverlayUI::Phase phase);
    void onClickSound(engine::Ref* sender, OverlayUI::Phase phase);

    // The pause button: pauses the engine and opens the menu on the battle scene.
    static PauseLayer* open(engine::Node* battleScene);

    [[nodiscard]] engine::Node* getLayout() const { return _layout; }
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }

private:
    PauseLayer() = default;
    // Resumes the engine and takes the menu away (the caller holds a reference).
    void closeMenu();
    engine::Node* _layout = nullptr; // child
};
