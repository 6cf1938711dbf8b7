#pragma once
// Raid selection (layout "SceneUI/SelectRaidScene"): the three raids (chapters 6 to 8), each
// opening after its story chapter's sixth stage and entered at most three times a day. A raid's
// panel shows its won stages with their stars plus the next one; its battle button opens the
// combat panel for the chosen raid stage.

#include <string>

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"
#include "game/foundation/Qeb_Utility.h"

namespace engine {
class Scene;
}

class SelectRaidScene : public engine::Layer, public Qeb_Utility {
public:
    using Phase = engine::ui::Widget::TouchEventType;

    static constexpr int kRaids = 3;
    static constexpr int kCombatUIZOrder = 15000;

    static engine::Scene* createScene();
    static SelectRaidScene* create();
    bool init() override;

    // Registers "raids" with the hub.
    static void registerScreen();

    void onClickBack(Phase phase);
    // Opens raid n (1 to 3) when it has entries left today; false when it stays shut.
    bool onClickRaid(int raid);
    void onClickBackPanel(Phase phase);
    void moveToNowMaxStage(int raid, engine::Node* panel);
    // raidIndex 0 to 2.
    void onSelectStage(int raidIndex, int stage, engine::Node* button);
    void onClickBattle(Phase phase);

    [[nodiscard]] int getSelectedKey() const { return _selectedKey; }
    [[nodiscard]] int getEnemyPower() const { return _enemyPower; }
    [[nodiscard]] engine::Node* getLayout() const { return _layout; }
    [[nodiscard]] engine::Node* panelOf(int raid) const;

private:
    SelectRaidScene() = default;
    void initEvent();
    void showEnemyPower(engine::Node* panel);

    engine::Node* _layout = nullptr; // child
    int _selectedKey = 0;
    int _enemyPower = 0;
    int _counts[kRaids] = {3, 3, 3};
};
