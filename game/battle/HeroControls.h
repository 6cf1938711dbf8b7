#pragma once
// The hero's controls in a battle: the attack button's three-step chain (each step resolved on the
// hero's "attackDelay" frame events against the monsters in reach, with the combo count and the
// screen shake), the three skills and the XP attack with their flames, running pandas and
// critical flash, and healing (the heal button, a partner's portrait, the automatic healing under
// the slider's percentage). Owned by the battle scene, whose entry points hand the touches here;
// the cooldown dials it locks are the HUD's.

#include <array>
#include <functional>
#include <string>

#include "engine/ui/Widget.h"
#include "game/battle/Joystick.h"

namespace engine {
class Armature;
class Node;
class Ref;
class Sprite;
} // namespace engine
class BattleHud;
class BattleScene;
class Player;

class HeroControls {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    HeroControls(BattleScene& battle, BattleHud& hud);

    // The skills' flames, the XP attack's pandas and the critical flash, on the battle scene.
    void buildEffects();
    // The attack button and the dial buttons (skill1..4, then Button_2) answer these controls.
    void bindButtons(engine::ui::Widget* attack, const std::array<engine::ui::Widget*, 5>& dialButtons);
    // One frame: a queued attack step, the sprint's hits, the screen shake of the XP attack.
    void frame();
    // The fight is over: nothing keeps playing behind the result, the stick is let go.
    void stopForResult();

    // ---- the joystick ----
    // The battle's stick: at (110, 100), shown where the thumb comes down, directions to
    // onDirection (the scene adds it above the field).
    // The battle's hero, added to field at the left edge, half way up (null when it cannot be made).
    [[nodiscard]] static Player* createHero(engine::Node* field);
    [[nodiscard]] static Joystick* createJoystick(std::function<void(JoystickEnum)> onDirection);
    void onDirection(JoystickEnum direction);
    // One frame of walking: the hero stands when the stick is let go (and no attack runs), turns
    // while it attacks, else steps the stick's way, unless a skill or a pointer holds it. True
    // when the step went past the middle with the go arrow shown: the next level starts.
    bool steer(bool guideActive, bool goShown);
    [[nodiscard]] int getStickX() const { return _stickX; }
    [[nodiscard]] int getStickY() const { return _stickY; }

    // ---- the attack chain ----
    void attackButtonClick(TouchType type);
    void waitAct();
    void attackDelay();
    void heroAttack();
    void enemyBeHit();
    void sprintAttackCheckHit();
    void shackScreen(int mode, int sound);

    // ---- skills ----
    bool checkPlayerCanPlaySkill();
    void onClickSkill1(TouchType type);
    void onClickSkill2(TouchType type);
    void onClickSkill3(TouchType type);
    void xpButtonClick(TouchType type);
    void useXPAttack();
    void animationHandler(engine::Armature* armature, int movementType, const std::string& animation);

    // ---- healing ----
    void addHPClick(engine::Ref* sender, TouchType type);
    void autoAddHp();
    void setAutoHealPercent(int percent) { _autoHealPercent = percent; }
    // The auto-heal slider: it starts at the profile's percent and reports its events (the
    // slider's event type as a number) to onEvent.
    void bindHealSlider(engine::ui::Widget* slider, std::function<void(engine::Ref*, int)> onEvent);

    [[nodiscard]] int getAutoHealPercent() const { return _autoHealPercent; }
    [[nodiscard]] int getComboCount() const { return _comboCount; }
    void setComboCount(int count) { _comboCount = count; }
    [[nodiscard]] bool getSkillPlaying() const { return _skillPlaying; }
    [[nodiscard]] bool getAttacking() const { return _attacking; }
    [[nodiscard]] bool getAttackQueued() const { return _attackQueued; }
    [[nodiscard]] bool getScreenAttack() const { return _screenAttack; }
    [[nodiscard]] const std::string& getAttackStep() const { return _attackStep; }
    [[nodiscard]] int getHitDamage() const { return _hitDamage; }
    [[nodiscard]] int getShakeMode() const { return _shakeMode; }
    [[nodiscard]] engine::Sprite* getFireOverlay() const { return _fireOverlay; }

private:
    [[nodiscard]] Player* hero() const;
    void startSkill(int dial, const std::string& fire, int shakeMode, const std::string& firstStep,
                    int damage);

    BattleScene& _battle;
    BattleHud& _hud;
    engine::Sprite* _fireOverlay = nullptr; // the scene's children
    engine::Node* _pandasRunner = nullptr;
    engine::Armature* _criEffect = nullptr;
    engine::Armature* _fireArmature = nullptr;
    std::array<engine::Armature*, 2> _smallPandas{};
    int _hitDamage = 0;
    int _shakeMode = 0;
    int _shakeSound = 0;
    bool _shaking = false;
    bool _attackQueued = false;
    bool _attacking = false;
    bool _sprinting = false;
    bool _screenAttack = false;
    bool _skillPlaying = false;
    std::string _attackStep = "NULL";
    int _facing = 0;
    int _stickX = 0;
    int _stickY = 0;
    int _comboCount = 0;
    int _autoHealPercent = 20;
};
