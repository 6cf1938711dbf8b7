#pragma once
// The hub between battles (layout "SceneUI/MenuScene"): the gold, the way into stage selection,
// the screens opened on top of it (hero house, partner house, formation, store, achievements,
// tasks, the daily award) through the hub's one place for screens, the sound switches, and the
// first steps of the tutorial with blinking pointers on its buttons.
//
// The menu is a layer inside its own scene (createScene); screens opened over it are its
// children. Every observer it registers is removed when it is destroyed.

#include <ctime>
#include <functional>
#include <string>

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"
#include "game/foundation/Qeb_Utility.h"

namespace engine {
class Scene;
}

class MenuScene : public engine::Layer, public Qeb_Utility {
public:
    using Phase = engine::ui::Widget::TouchEventType;
    using GuideCallback = std::function<void(Phase)>;

    static constexpr int kGuideTag = 10000;
    static constexpr int kGuideZOrder = 490;
    static constexpr int kGiftTag = 5912;
    static constexpr int kLayerZOrder = 500;
    static constexpr int kHeroHouseZOrder = 20000;
    static constexpr int kDailyAwardZOrder = 10000;
    static constexpr const char* kLastLoginKey = "last_login_time";
    static constexpr const char* kDailyAwardKey = "daily_Award";
    static constexpr int kTutorialGiftPack = 90101;

    static engine::Scene* createScene();
    static MenuScene* create();
    bool init() override;
    ~MenuScene() override;

    // Registers the menu with the hub ("menu"), says where screens of a fresh hub go, and
    // plugs the battle's ways out into the hub.
    static void registerScreen();
    // The menu layer of a scene made by createScene (null for any other scene).
    [[nodiscard]] static MenuScene* menuOf(engine::Node* scene);

    // Buttons.
    void onClickBattle(Phase phase);
    void onClickStore(Phase phase);
    void onClickSetFighting(Phase phase);
    void onClickHeroHouse(Phase phase);
    void onClickAchievement(Phase phase);
    void onClickPartnerHouse(Phase phase);
    void onClickTaskUI(Phase phase);
    void onClickLoginGift(Phase phase);
    void onClickBack(Phase phase);
    void onClickBgMusic(Phase phase);
    void onClickSound(Phase phase);

    // The gold display ("万" above 1000000); also on "updateMoney".
    void updateMoney();

    // Tutorial pointers. The pointer (tag kGuideTag, z-order kGuideZOrder) is put at target's
    // position: a blinking button named `name` calling callback with its touch phases, and the
    // looping finger. The hero house calls these on its parent menu too.
    void setNewHandGuide(const std::string& name, GuideCallback callback, engine::Node* target);
    // The same with onClickNewHandGuide(name, ...) as the callback.
    void setNewHandGuide(const std::string& name, engine::Node* target);
    // The shared pointer handler: sound 4 and the pointer goes on touch down; on touch up
    // "newHand_heroHouseBtn" opens the hero house, "newHand_formationBtn" the formation,
    // "newHand_fightBtn1" and "newHand_fightBtnFromHouse" the stage selection.
    void onClickNewHandGuide(const std::string& name, Phase phase);
    // Removes the pointer and lets "Panel_1" stop catching touches.
    void removeNewHandGuide();
    [[nodiscard]] engine::Node* getNewHandGuide() const;

    // Notifications of the formation and the partner house at their tutorial steps.
    void newHandGuideForPartners();
    void newHandGuideForRewards();
    void checkTaskStatus();

    // The daily award check: on the first menu of a new local day the raid entries are refilled
    // and, while fewer than five awards were claimed, the daily award panel opens. A clock set
    // back to an earlier day pays nothing (the later time is kept).
    void showDailyAward();

    [[nodiscard]] engine::Node* getLayout() const { return _layout; }
    // The widget of that name in the layout (null with a log line when missing).
    [[nodiscard]] engine::ui::Widget* widget(const std::string& name) const;

private:
    MenuScene() = default;
    void bindButtons();
    void colourSwitches();
    void openScreen(const char* name);
    void showTutorial();
    // Tutorial gift panel buttons.
    void onClickAcceptGift(Phase phase);
    void closeGift();

    engine::Node* _layout = nullptr;     // child
    engine::Node* _guidePanel = nullptr; // "Panel_1", inside the layout
};
