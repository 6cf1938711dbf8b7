#pragma once
// The common base of every fighter on the battlefield: the hero (Player), monsters, bosses and
// traps (Monster) and partners (Partner). It holds the combat statistics, the fighters touching
// this one (kept by the battle scene's contact callbacks), the movement AI's per-fighter
// bookkeeping and the state machine, and does what every kind does the same way: facing, walking,
// the attack box, the best place to attack from, healing, being dazed or stabbed, and the common
// part of reacting to the body's animation events.
//
// Ownership: a fighter is a node owned by its parent (the battle scene); it retains its state
// machine, the fighters in its attackers list and its target, and lets all of them go in onExit,
// so a fighter that leaves the scene mid-frame leaves no dangling reference behind in others.

#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/core/Ref.h"
#include "engine/core/Sprite.h"
#include "engine/core/Types.h"
#include "engine/ui/ActionTimeline.h"
#include "game/actors/BossAttackTable.h"
#include "game/actors/FSM.h"

namespace engine {
class Armature;
namespace ui {
class LoadingBar;
class TextBMFont;
} // namespace ui
} // namespace engine

class AvatarBase : public engine::Sprite {
public:
    enum AvatarType {
        AVATAR_PLAYER = 0,
        AVATAR_PARTNER = 1,
        AVATAR_MONSTER = 2,
        AVATAR_BOSS = 3,
        AVATAR_TRAP = 4,
    };
    // The animation bookkeeping codes of getPlayerState().
    enum AnimCode { ANIM_STAND = 0, ANIM_WALK = 1, ANIM_ATTACK = 2, ANIM_HIT = 4 };

    ~AvatarBase() override;

    // ---- what every kind does its own way ----
    // A partner's or monster's attacks 1, 2 and 3 (playAttack); the hero has its own.
    virtual void attack() { playAttack(1); }
    virtual void skill01() { playAttack(2); }
    virtual void skill02() { playAttack(3); }
    virtual void beHit(int damage) = 0;

    // ---- the same in every kind ----
    // Sends "stop".
    virtual void onIdle();
    // Remembers the destination and sends "walk" (each walk re-aims the move under way).
    virtual void walkTo(const engine::Vec2& destination);
    // A copy of the machine's current state name ("" once the machine has been let go).
    [[nodiscard]] virtual std::string getState() const;
    // The point 100 to the right of this fighter, or 100 to the left when that is nearer `from`.
    [[nodiscard]] virtual engine::Vec2 getBestAttackPosition(const engine::Vec2& from) const;

    virtual int getAvatarType() const { return _avatarType; }
    virtual void setAvatarType(int type) { _avatarType = type; }
    virtual bool getIsCanAttack() const { return _isCanAttack; }
    virtual void setIsCanAttack(bool can) { _isCanAttack = can; }
    virtual int getHealth() const { return _health; }
    virtual void setHealth(int health) { _health = health; }
    virtual int getMaxHealth() const { return _maxHealth; }
    virtual void setMaxHealth(int health) { _maxHealth = health; }
    virtual int getDefenceValue() const { return _defenceValue; }
    virtual void setDefenceValue(int defence) { _defenceValue = defence; }
    virtual int getAttackDamage() const { return _attackDamage; }
    virtual void setAttackDamage(int damage) { _attackDamage = damage; }
    virtual int getSkill01Damage() const { return _skill01Damage; }
    virtual void setSkill01Damage(int damage) { _skill01Damage = damage; }
    virtual int getSkill02Damage() const { return _skill02Damage; }
    virtual void setSkill02Damage(int damage) { _skill02Damage = damage; }
    virtual engine::Vec2 getPos() const { return _pos; }
    virtual void setPos(const engine::Vec2& pos) { _pos = pos; }
    virtual int getWave() const { return _wave; }
    virtual void setWave(int wave) { _wave = wave; }
    virtual bool getDeathFlag() const { return _deathFlag; }
    virtual void setDeathFlag(bool dead) { _deathFlag = dead; }

    // The per-kind fields every kind has.
    virtual std::string getPlayerName() const { return _playerName; }
    virtual void setPlayerName(const std::string& name) { _playerName = name; }
    virtual float getAvatarSize() const { return _avatarSize; }
    virtual void setAvatarSize(float size) { _avatarSize = size; }
    virtual float getMoveSpeed() const { return _moveSpeed; }
    virtual void setMoveSpeed(float speed) { _moveSpeed = speed; }
    virtual bool getFlip() const { return _flip; }
    virtual void setFlip(bool flip) { _flip = flip; }
    virtual bool getFlipped() const { return _flipped; }
    virtual void setFlipped(bool flipped) { _flipped = flipped; }
    virtual engine::Vec2 getMoveDestination() const { return _moveDestination; }
    virtual void setMoveDestination(const engine::Vec2& p) { _moveDestination = p; }
    virtual int getPlayerState() const { return _playerState; }

    // ---- contacts ----
    // Appends (and retains) a fighter touching this one; no duplicate check.
    void addAttacker(AvatarBase* fighter);
    // Removes (and releases) the first occurrence; nothing when absent.
    void removeAttacker(AvatarBase* fighter);
    // True when the fighter is in the attackers list (it touches this fighter).
    [[nodiscard]] bool isInRange(const AvatarBase* fighter) const;
    [[nodiscard]] const std::vector<AvatarBase*>& getAttackers() const { return _attackers; }

    // The attack box: above/below origin by up/down, ahead by front and behind by back in the
    // facing direction (1 right, -1 left; any other direction hits nothing). Edges are outside.
    [[nodiscard]] static bool isInAttackRange(int up, int down, int front, int back,
                                              const engine::Vec2& origin, int direction,
                                              const engine::Vec2& point);
    // 1 when the fighter faces right (facing flag set), -1 otherwise.
    [[nodiscard]] int getDirection() const { return _flipped ? 1 : -1; }

    // Sends "beDaze".
    void toDaze();
    // The thorn stab effect over the fighter.
    void beStabEffect();
    // Heals 20 % of max health (capped), with its sound, notification and effect.
    void useAddHp();

    // ---- AI bookkeeping (the movement AI's fields) ----
    [[nodiscard]] AvatarBase* getTarget() const { return _target.get(); }
    void setTarget(AvatarBase* target) { _target.reset(target); }
    [[nodiscard]] int getAICountdown() const { return _aiCountdown; }
    void setAICountdown(int ticks) { _aiCountdown = ticks; }
    [[nodiscard]] int getAIAttackCount() const { return _aiAttackCount; }
    void setAIAttackCount(int count) { _aiAttackCount = count; }
    [[nodiscard]] int getAIAction() const { return _aiAction; }
    void setAIAction(int action) { _aiAction = action; }
    [[nodiscard]] int getAIAggressive() const { return _aiAggressive; }
    void setAIAggressive(int aggressive) { _aiAggressive = aggressive; }

    // ---- the body's animation events (the runtime's start, complete and frame events) ----
    void onAnimationStart(const std::string& animation);
    void onAnimationComplete(const std::string& animation);
    void onFrameEvent(const std::string& eventName);
    [[nodiscard]] const std::string& getCurrentAnimation() const { return _curAnimation; }
    [[nodiscard]] const std::string& getLastFrameEvent() const { return _lastFrameEvent; }
    // The hit-window flags: the first is set on entering "attacking" and cleared when an
    // animation completes; the second and third are cleared when one starts, set (1, 0) by a
    // frame event and (1, 1) when it completes.
    [[nodiscard]] bool getHitWindow(int index) const { return index >= 0 && index < 3 && _hitWindow[index]; }
    void setHitWindow(int index, bool on) {
        if (index >= 0 && index < 3) _hitWindow[index] = on;
    }
    // The last animation this fighter asked its body to play (what a view of the body shows).
    [[nodiscard]] const std::string& getPlayedAnimation() const { return _playedAnimation; }

    // ---- display ----
    // The small health bar above monsters and partners (the hero has none), in percent.
    [[nodiscard]] float getHpBarPercent() const { return _hpBarPercent; }
    [[nodiscard]] bool isHpBarVisible() const { return _hpBarVisible; }
    // The damage numbers shown, oldest first, as their texts ("-120"); the last few are kept.
    [[nodiscard]] const std::vector<std::string>& getShownDamageNumbers() const { return _shownNumbers; }
    [[nodiscard]] int getStabEffectCount() const { return _stabEffects; }
    [[nodiscard]] int getHealEffectCount() const { return _healEffects; }

    // ---- the attack step of partners and monsters ----
    // The creature row behind the fighter's attacks (BossAttackTable), 0 for the lion and for
    // ordinary monsters.
    [[nodiscard]] int getBossIndex() const { return _bossIndex; }
    // The creature kind (partner id) of a partner or boss: 31 the pangolin sprints, 21 the snake
    // throws its lightning ball; 0 for the hero and ordinary monsters.
    virtual int getPartnerID() const { return _partnerID; }
    virtual void setPartnerID(int id) { _partnerID = id; }
    static constexpr int kSnake = 21;
    static constexpr int kPangolin = 31;
    // The box of the attack being resolved: up, down, front, back.
    [[nodiscard]] const int* getAttackBox() const { return _attackBox; }
    // The hero, stored when the fighter starts an attack (null before).
    [[nodiscard]] AvatarBase* getHero() const { return _hero.get(); }
    // The pangolin's sprint tick while its attack 2 runs (partners and monsters hit their own
    // opponents).
    virtual void pangolinSprint(float /*dt*/) {}

    [[nodiscard]] FSM* getFSM() const { return _fsm; }
    // The body armature (a child of the fighter), null before it is built.
    [[nodiscard]] engine::Armature* getBody() const { return _body; }
    [[nodiscard]] engine::Armature* getHitEffect() const { return _hitEffect; }
    [[nodiscard]] engine::ui::LoadingBar* getHpBar() const { return _hpBar; }

    void onExit() override;

protected:
    AvatarBase() = default;

    // Creates (and retains) the machine with the fighters' table, then installEntryActions().
    void initFSM();
    virtual void installEntryActions() = 0;
    // Sends an event to the machine, if the fighter still has it.
    void sendEvent(const std::string& eventName);
    // Lets the machine go (onExit).
    void releaseFSM();
    // The entry actions partners and monsters share: "idle" (play "stand" unless already standing),
    // "attacking" (open the first hit window), "walking" (onWalk) and "beingHit" (stop, play
    // "hit" with its effect and, when hitRecovery > 0, stand again that many seconds later).
    void installStandAndAttackEntries(float hitRecovery = 0.f);

    // What a kind does its own way in the common attack step (resolveFrameEvent below).
    struct AttackStyle {
        // How "attack1" strikes: the creature row's lunge (partners, bosses), the trap's touch of
        // 50 all round, or an ordinary monster's plain hit on its target.
        enum class FirstAttack { TABLE_LUNGE, TRAP_TOUCH, STRIKE_TARGET };
        int boxFront = 200;              // the box every event starts from: 80, 80, boxFront, 40
        bool facesTarget = true;         // turns to its target first (traps do not)
        bool act01IsFirstAttack = false; // "act01" counts as "attack1" (monsters)
        FirstAttack firstAttack = FirstAttack::TABLE_LUNGE;
        bool partnerSide = false;         // its lightning ball hits monsters
        bool showMode = false;            // on display: no sprint, no lunge, a harmless ball
        bool stabsItselfAlone = false;    // a stab with no hero stored shows on itself
        bool nothingStillTouches = false; // a kind-0 attack still hits what it touches (traps)
    };
    [[nodiscard]] virtual AttackStyle attackStyle() const { return {}; }
    // The attack step: the frame event of an attack animation ("attack1", "act02_..." ...)
    // becomes the creature row's attack, with its box and damage, and its lunge, stab, heal,
    // lightning ball or sprint. What it hits is the kind's: healSide and hitStep.
    void resolveAttackFrame(const std::string& eventName);
    // The heal of attack kind 3.
    virtual void healSide() {}
    // One attack of the given kind against the kind's opponents.
    virtual void hitStep(int /*kind*/, const std::string& /*action*/, int /*damage*/, float /*duration*/,
                         float /*lunge*/, float /*push*/) {}
    // Plays attack 1, 2 or 3 (attack 3 falls back to "act01" where the row has none).
    void playAttack(int attackNumber);
    static constexpr const char* kSprintKey = "pangolinSprint";

    // The entry action of "walking": turn toward the destination, move there at the move speed,
    // play "walk" unless already walking.
    virtual void onWalk();
    // Turns the body; the hero turns all its layers.
    virtual void changeDirection(bool right);
    // Plays an animation on the body (all layers for the hero).
    virtual void playAnimation(const std::string& name);
    // What the kind adds to the common handling of an animation's end and of a frame event.
    // The pangolin's sprint ends with the animation that started it.
    virtual void onAnimationCompleted(const std::string& /*animation*/) {
        if (_partnerID == kPangolin) unschedule(kSprintKey);
    }
    virtual void resolveFrameEvent(const std::string& /*eventName*/) {}

    // Shows -value as a damage number ("effect/battle_num1" for critical hits, else "battle_num2"),
    // at a random spot around the middle of the fighter.
    // Returns the number's node (a child of the fighter until its timeline has played).
    // A number that has played (or was taken off) is shown again for a later hit: the layout is
    // read only while more numbers are on the fighter at once than ever before.
    engine::Node* showDamageNumber(int value, bool critical);
    void setHpBarPercent(float percent);
    void setHpBarVisible(bool visible);
    // The health ratio as a bar percentage (0 when the max is not positive).
    [[nodiscard]] float healthPercent() const;
    void showHitEffect();
    void hideHitEffect();
    [[nodiscard]] bool isHitEffectVisible() const { return _hitEffectVisible; }

    // An armature by name whose start, complete and frame events (or only its complete events)
    // reach this fighter's animation handlers.
    engine::Armature* buildArmature(const std::string& name, bool allEvents);
    // An effect armature that plays `animation` once over the fighter and goes when it ends.
    engine::Armature* playEffect(const std::string& armature, const std::string& animation,
                                 const engine::Vec2& position, int zOrder);
    // The hidden "effect_hit" armature at (70, 70), scale 2.
    void buildHitEffect();
    // A partner's or monster's sprite: 150 x 200, the body armature at the avatar size, the hit effect.
    bool initFighterBody(const std::string& armature);
    // Stands the body at (width / 2, 50) and gives the fighter its 100 x (height / 4) physics box.
    void attachFighterBox(int category, int contact);
    // Turns toward x (stays as it is when x is where the fighter stands).
    void faceToward(float x);
    // The small bar "battle_bar_hp.png" at (width / 2, y), filling from the right.
    void buildHpBar(float y);

    // Lets go of the attackers (taking this fighter out of theirs), the target and the machine.
    void releaseReferences();

    engine::RefPtr<AvatarBase> _hero;
    int _bossIndex = 0;
    int _partnerID = 0;
    int _attackBox[4] = {80, 80, 200, 40};
    std::vector<AvatarBase*> _attackers; // retained
    FSM* _fsm = nullptr;                 // retained
    engine::RefPtr<AvatarBase> _target;
    int _aiCountdown = 0;
    int _aiAttackCount = 0;
    int _aiAction = 0;
    int _aiAggressive = 0;
    float _hpBarPercent = 100.f;
    bool _hpBarVisible = false;
    int _avatarType = AVATAR_MONSTER;
    bool _isCanAttack = false;
    int _health = 0;
    int _maxHealth = 0;
    int _defenceValue = 0;
    int _attackDamage = 0;
    int _skill01Damage = 0;
    int _skill02Damage = 0;
    engine::Vec2 _pos;
    int _wave = 0;
    bool _deathFlag = false;
    int _healEffects = 0;
    int _stabEffects = 0;

    std::string _playerName;
    float _avatarSize = 0.7f;
    float _moveSpeed = 60.f;
    bool _flip = false;
    bool _flipped = false;
    engine::Vec2 _moveDestination;
    int _playerState = ANIM_STAND;
    bool _hitWindow[3] = {false, false, false};
    std::string _curAnimation;
    std::string _lastFrameEvent;
    std::string _playedAnimation;
    bool _hitEffectVisible = false;
    engine::Armature* _body = nullptr;        // child: the body armature
    engine::Armature* _hitEffect = nullptr;   // child: "effect_hit"
    engine::ui::LoadingBar* _hpBar = nullptr; // child
    engine::Armature* _healFront = nullptr;
    engine::Armature* _healBack = nullptr;
    engine::Armature* _stabEffect = nullptr;
    std::vector<std::string> _shownNumbers;
    // Every damage number built for this fighter; one off the fighter is free to show again.
    struct DamageNumber {
        engine::RefPtr<engine::Node> root;
        engine::ui::TextBMFont* label = nullptr; // in root's tree; null when the layout has none
        engine::RefPtr<engine::ui::ActionTimeline> timeline;
        bool critical = false;
    };
    std::vector<DamageNumber> _damageNumbers;
    // Every effect armature played over this fighter; one off the fighter plays again.
    struct Effect {
        std::string name;
        engine::RefPtr<engine::Armature> armature;
    };
    std::vector<Effect> _effects;
};
