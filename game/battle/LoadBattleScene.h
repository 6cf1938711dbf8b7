#pragma once
// The loading screen before every battle field: its bar fills one point a frame, and after 100
// frames the battle scene of MapInfoMgr's current field replaces it.

#include "engine/core/Layer.h"

namespace engine {
class Scene;
namespace ui {
class LoadingBar;
}
} // namespace engine

class LoadBattleScene : public engine::Layer {
public:
    // A scene holding a new loading layer.
    [[nodiscard]] static engine::Scene* createScene();
    [[nodiscard]] static LoadBattleScene* create();
    bool init() override;
    void update(float dt) override;

    // Plugs the loading scene into MapInfoMgr's field entries (enterFB, enterTransFB).
    static void installSceneChanger();

    [[nodiscard]] int getProgress() const { return _progress; }

protected:
    LoadBattleScene() = default;
    int _progress = 0;
    bool _done = false;
    engine::ui::LoadingBar* _bar = nullptr;
};
