#pragma once
// The first scene (layout "SceneUI/StartScene"): title music, the sound switches, help, about,
// more games, exit, and after the start button the two save slots. A slot is empty (a new-game
// button) or shows its hero level and highest stage; it can be continued or deleted. Starting a
// slot loads its profile and goes to the tutorial stage (a slot whose first battle was never
// left) or to the main menu.

#include <string>

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"
#include "game/foundation/Qeb_Utility.h"

namespace engine {
class Scene;
}

class StartScene : public engine::Layer, public Qeb_Utility {
public:
    using Phase = engine::ui::Widget::TouchEventType;

    static constexpr int kPanelZOrder = 500;
    static constexpr int kMessageBoxZOrder = 10000;
    static constexpr int kStringDeleteSave = 155;

    static engine::Scene* createScene();
    static StartScene* create();
    bool init() override;
    ~StartScene() override;

    // Registers the start screen with the hub ("start").
    static void registerScreen();

    void startGame(Phase phase);
    void exitGame(Phase phase);
    // Opens "UI/help_UI" or "UI/about_UI" at kPanelZOrder; its "Close_btn" closes it.
    void openUI(const std::string& layout);
    void findSave();
    void chooseNewSave(int slot);
    void chooseSave(int slot);
    void delSave(int slot);
    // The confirmed delete: the slot of the delete button's parent ("savespe01" -> "Save1").
    void deleteSave(engine::Node* deleteButton);
    // Loads the slot and leaves for the tutorial stage or the main menu; false (the screen stays)
    // when the save store reported damaged data.
    bool onStart(int slot);
    void onClickBgMusic(Phase phase);
    void onClickSound(Phase phase);

    [[nodiscard]] engine::Node* getLayout() const { return _layout; }
    [[nodiscard]] bool getIsSaveError() const { return _saveError; }

private:
    StartScene() = default;
    void bindWidgets();
    void colourSwitches();
    void fillSlot(const char* panelName, const std::string& record, int level);

    engine::Node* _layout = nullptr; // child
    std::string _record1, _record2;
    int _level1 = 0, _level2 = 0;
    bool _saveError = false;
    bool _shifted = false; // "savebtn01" moved 40 to the left
};
