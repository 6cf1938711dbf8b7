#pragma once
// The battle's heads-up display over the "SceneUI/BattleScene" layout: the hero's health and
// experience bars with their numbers and level, the boss bar, the gold counter that counts up to
// the profile's gold, the combo counter, the partner portraits with their bars and greyed state,
// the bottle count, the go arrow, and the five cooldown dials (skills 1 to 4 and the heal button)
// with the buttons they lock. Owned by the battle scene; every node it touches is the scene's or
// the layout's, and a layout without a widget only loses that display.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/ui/Widget.h"

namespace engine {
class Node;
namespace ui {
class ActionTimeline;
class LoadingBar;
class ProgressTimer;
} // namespace ui
} // namespace engine
class Monster;
class Partner;
class Joystick;
class Player;

class BattleHud {
public:
    static constexpr int kDials = 5;
    using Buttons = std::array<engine::ui::Widget*, kDials>;

    // scene: the battle layer (the combo counter goes on it); ui: the layout (may be null).
    BattleHud(engine::Node* scene, engine::Node* ui) : _scene(scene), _ui(ui) {}

    // The bars and the combo counter, the gold counter starting at gold.
    void build(int gold);
    // The numbers and bars at the start (the hero may be null).
    void showStart(const Player* hero);

    // ---- bars and numbers ----
    void showHeroHealth(const Player& hero);
    void showExp();
    void showLevel();
    void showBossHealth(const std::vector<Monster*>& enemies);
    // The boss bar slides in with the boss's portrait.
    void showBossEntrance(int bossId);
    // The first five partners' bars; a partner at 0 is greyed.
    void showPartnerHealth(const std::vector<Partner*>& partners);
    void showBottles(int bottles, bool tutorial);
    // One step of the gold counter toward the profile's gold; true while still counting.
    bool stepGold();
    [[nodiscard]] int getShownGold() const { return _shownGold; }
    void buildCombo();
    void showCombo(int count);
    void hideCombo();
    void showGo();
    void hideGo();

    // ---- partner portraits ----
    // Portrait number n (1 to 5) of a partner (named with its id) on the layout's "partnerUI"
    // (may be null), touched through onTouch.
    void addPortrait(engine::Node* partnerUI, int n, const Partner& partner,
                     engine::ui::Widget::TouchCallback onTouch);
    // Frames, bars and captions of the places after the first `used`.
    void hidePortraitsAfter(engine::Node* partnerUI, int used);
    void setPortraitGrey(const Partner& partner, bool grey);
    [[nodiscard]] bool isPortraitGreyed(int partnerId) const;
    [[nodiscard]] int getPortraitCount() const { return _portraitCount; }

    // ---- cooldown dials ----
    // A dial under each button (skill1..4, Button_2) that locks it while it runs.
    void buildDials(const Buttons& buttons);
    void setDialRate(int dial, float rate) { _rate.at(dial) = rate; }
    // The rates of the hero's cooldowns: skills 1 to 4 and the heal button.
    void takeCoolDowns(const Player& hero);
    void setDialEnabled(int dial, bool enabled);
    // The dial full: its button waits the whole cooldown.
    void startCoolDown(int dial);
    // One frame of a locked dial; its button opens when the dial has run down.
    void stepCoolDown(int dial);
    void setDialsVisible(bool visible);
    // Only the skill dials (the transfer point hides them).
    void hideSkillDials();
    // The battle's opening: the layout's timeline (made on first use, run on the ui) plays once
    // from startFrame (held to its length); onDone runs at its last frame.
    void playIntro(int startFrame, std::function<void()> onDone);
    // The result shows over the field: the combo, the ui, the dials and the stick go.
    void hideForResult(Joystick* joystick);
    // The hidden debug line on the scene (left of the bottom, above the field).
    void addDebugLine();
    // The aid button's glow, looping behind it.
    static void glowAid(engine::ui::Widget* aid);
    // The aid button (when there is one): touched through onTouch, glowing, hidden in the tutorial.
    static void wireAid(engine::ui::Widget* aid, bool tutorial,
                        std::function<void(engine::Ref*, engine::ui::Widget::TouchEventType)> onTouch);
    // The pause button (when there is one, hidden in the tutorial) opens the menu through onOpen as
    // a touch begins.
    static void wirePause(engine::ui::Widget* pause, bool tutorial, std::function<void()> onOpen);
    // The go arrow is hidden until a level is cleared.
    void hideGoAtStart();
    // The XP attack's dial shows as the fight begins.
    static void showXpDial(engine::ui::Widget* dial);
    // The tutorial fights without healing: the heal button, the salve box and the bottle go.
    void hideHealing(engine::ui::Widget* heal);
    [[nodiscard]] bool isDialEnabled(int dial) const { return _enabled.at(dial); }
    [[nodiscard]] float getDialPercent(int dial) const { return _percent.at(dial); }
    [[nodiscard]] float getDialRate(int dial) const { return _rate.at(dial); }
    [[nodiscard]] engine::ui::Widget* button(int dial) const { return _buttons.at(dial); }

    // The attack and skill buttons' panel ("skillUI") is seen through while any of the fighters
    // stands under the buttons (their area is found once, from the attack button and the skill
    // buttons).
    void seeThroughButtons(engine::ui::Widget* attackButton, const std::vector<engine::Node*>& fighters);
    [[nodiscard]] const engine::Rect& getButtonsArea() const { return _buttonsArea; }

private:
    [[nodiscard]] engine::Node* partnerUI() const;
    engine::ui::ProgressTimer* makeDial(const engine::Vec2& position);

    engine::Node* _scene;
    engine::Node* _ui;
    engine::ui::ActionTimeline* _intro = nullptr; // runs on _ui
    engine::ui::LoadingBar* _hpBar = nullptr;
    engine::ui::LoadingBar* _bossHpBar = nullptr;
    engine::ui::LoadingBar* _expBar = nullptr;
    engine::Node* _comboDisplay = nullptr;
    engine::ui::ActionTimeline* _comboTimeline = nullptr;
    int _shownGold = 0;
    int _portraitCount = 0;
    std::vector<int> _greyedPortraits;
    Buttons _buttons{};
    std::array<engine::ui::ProgressTimer*, kDials> _dials{};
    std::array<float, kDials> _rate{};
    std::array<float, kDials> _percent{};
    std::array<bool, kDials> _enabled{true, true, true, true, true};
    engine::Rect _buttonsArea; // the attack and skill buttons on the screen, once found
    std::string _nameBuffer;   // a widget's name being put together
};
