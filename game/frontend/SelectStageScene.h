#pragma once
// Stage selection (layout "SceneUI/SelectStageScene"): the five story chapters as pages, six
// stage buttons each with the stars won so far; the won stages and exactly one more (the stage
// after the highest won) can be chosen. Shows the chosen stage's enemy power against the hero's
// fight point and previews the chapter's best equipment. The battle button opens the combat
// panel for the chosen stage; the raid button leads to the raid selection.

#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"
#include "game/foundation/Qeb_Utility.h"

namespace engine {
class Scene;
namespace ui {
class PageView;
}
} // namespace engine

class SelectStageScene : public engine::Layer, public Qeb_Utility {
public:
    using Phase = engine::ui::Widget::TouchEventType;

    static constexpr int kPointerTag = 586;
    static constexpr int kFingerTag = 587;
    static constexpr int kCombatUIZOrder = 15000;

    static engine::Scene* createScene();
    static SelectStageScene* create();
    bool init() override;

    // Registers "stages" with the hub and the battle's way to it.
    static void registerScreen();

    void onClickBattle(Phase phase);
    void onClickBack(Phase phase);
    void onClickLeft(Phase phase);
    void onClickRight(Phase phase);
    void onClickRaidScene(Phase phase);
    // A stage button of the current page.
    void onClickStage(engine::Node* button, Phase phase);
    void changePagePoint(int page);
    void setNowStageItem();
    void openNextStage(int chapter, int stage);
    void setEnemyCombat(int chapter, int stage);
    void setGoodEquipItem(int chapter);
    void onClickGoodItem(int equipId, const std::string& picture);
    void onClickEquipDescClose();

    [[nodiscard]] int getSelectedChapter() const { return _chapter; }
    [[nodiscard]] int getSelectedStage() const { return _stage; }
    [[nodiscard]] const std::string& getSelectionText() const { return _selection; }
    [[nodiscard]] int getEnemyPower() const { return _enemyPower; }
    [[nodiscard]] int getProgressChapter() const { return _progressChapter; }
    [[nodiscard]] engine::Node* getLayout() const { return _layout; }
    [[nodiscard]] engine::ui::PageView* getPageView() const { return _pageView; }

private:
    SelectStageScene() = default;
    void bindWidgets();
    void bindStage(engine::ui::Widget* button);
    void setStageItem(int chapter, engine::Node* button);
    void setNowFubenStageTxt();
    void addTutorialPointer();
    engine::Node* stageButton(int chapter, int stage) const;

    engine::Node* _layout = nullptr;           // child
    engine::ui::PageView* _pageView = nullptr; // inside the layout
    std::vector<engine::Node*> _markers;       // "selectItem" of each page
    std::vector<engine::Node*> _pageDots;      // "pageItem_0" to "pageItem_4"
    int _chapter = 1;
    int _stage = 1;
    std::string _selection = "1_1";
    int _enemyPower = 0;
    int _progressChapter = 1;
};
