#pragma once
// One battle field: the hero, the formation's partners and the monster waves of the current
// stage field, the controls (joystick, attack, three skills and the XP attack with their
// cooldown dials, the heal button, partner portraits that heal, the auto-heal slider, the aid
// button), hit resolution with the combo count and the screen shake, loot, the walk from level to
// level over the scrolling background, and the transfer point to the stage's second field.
//
// Built by the loading scene from MapInfoMgr's current field. The overlays (revive, story
// dialogue, result, centre message) are opened through BattleScene::overlays(): an empty hook
// opens the game's own layer, a hook set by a test or a tool replaces it.
//
// Ownership: the scene is a layer in a physics scene; it retains the fighters in its partner,
// enemy and trap lists and the drops in its loot list, and lets them go when it is destroyed.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "engine/core/Sprite.h"
#include "engine/core/Types.h"
#include "engine/ui/Widget.h"
#include "game/actors/AI_Behavior.h"
#include "game/actors/BattleField.h"
#include "game/battle/BattleHud.h"
#include "game/battle/BattleOverlayHost.h"
#include "game/battle/HeroControls.h"
#include "game/battle/Joystick.h"
#include "game/battle/LootField.h"
#include "game/battle/WaveDirector.h"

namespace engine {
class Armature;
class Event;
class PhysicsContact;
class PhysicsContactListener;
class PhysicsWorld;
class Scene;
class Sprite;
namespace ui {
class ActionTimeline;
class LoadingBar;
class ProgressTimer;
class Slider;
} // namespace ui
} // namespace engine

class AvatarBase;
class Background;
class LootItem;
class Monster;
class Partner;
class Player;

class BattleScene : public engine::Layer, public BattleField, public AI_Behavior, public BattleOverlayHost {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    // The five cooldown dials: skills 1 to 4 and the heal button.
    enum Dial { DIAL_SKILL1 = 0, DIAL_SKILL2, DIAL_SKILL3, DIAL_SKILL4, DIAL_HEAL, DIAL_COUNT };

    // What opens the battle's overlays; an empty hook opens the game's own layer.
    struct Overlays {
        // The hero died: the revive overlay (ResurrectLayer::createUI).
        std::function<void(BattleScene*)> revive;
        // A dead partner's portrait was touched: its revive overlay (createPartnerUI).
        std::function<void(BattleScene*, int partnerId)> revivePartner;
        // The story lines of a level (or of the field's end, level 0) with the engine paused
        // (ConversationLayer). A hook calls onClose when the lines are closed and returns true, or
        // returns false to show nothing.
        std::function<bool(BattleScene*, int level, std::function<void()> onClose)> conversation;
        // The result (GameOverLayer); the battle counters are saved either way.
        std::function<void(BattleScene*, bool won)> gameOver;
        // The centre message with a string of the string table (CenterMsg).
        std::function<void(BattleScene*, int stringId)> centerMessage;
    };
    static Overlays& overlays();

    // A physics scene holding a new battle of MapInfoMgr's current field.
    [[nodiscard]] static engine::Scene* createScene();
    [[nodiscard]] static BattleScene* create();
    bool init() override;
    ~BattleScene() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // The virtual operations of the battle beside the layer's.
    virtual bool getRevivePartnerUI() const { return _revivePartnerOpen; }
    void setRevivePartnerUI(bool open) override { _revivePartnerOpen = open; }
    virtual void addInteraction() {}
    virtual int getShopUI() const { return _shopOpen; }
    void setShopUI(int open) override { _shopOpen = open; }
    virtual bool getFlagConversationToAid() const { return _conversationToAid; }
    virtual void setFlagConversationToAid(bool flag) { _conversationToAid = flag; }

    // ---- BattleField ----
    [[nodiscard]] Player* getPlayer() const override { return _hero; }
    [[nodiscard]] std::vector<Partner*> getpartners() const override;
    [[nodiscard]] std::vector<Monster*> getEnemys() const override;
    void lootItemEvent(Monster* monster) override;

    // ---- set-up ----
    void initLevel();
    void addRoles();
    void addPartners();
    void addUI();
    void addEnemyByLevel(int levelIndex);
    void addOneEnemy(int monsterId, const engine::Vec2& position, int levelIndex);
    void addListener();
    void addObserver();
    void beforeFight() override;
    // The intro's end: the battle clocks and the joystick.
    void startDoNewHandGuide();
    // Hides the aid button once both aid skills are learned (and on stages that never offer it);
    // true when hidden.
    bool closeAidBtn() override;

    // ---- loop and hits ----
    void enemyAIMove(float dt);
    void trapAttack(float dt);
    void attackButtonClick(engine::Ref* /*sender*/, TouchType type) { _controls->attackButtonClick(type); }
    void waitAct() { _controls->waitAct(); }
    void attackDelay(engine::Ref* /*sender*/) { _controls->attackDelay(); }
    void heroAttack() { _controls->heroAttack(); }
    void enemyBeHit() { _controls->enemyBeHit(); }
    void sprintAttackCheckHit() { _controls->sprintAttackCheckHit(); }
    void shackScreen(int mode, int sound) { _controls->shackScreen(mode, sound); }
    bool onContactBegin(engine::PhysicsContact& contact);
    void onContactSeperate(engine::PhysicsContact& contact);
    void enemyDead(engine::Ref* sender);
    void playerDead(engine::Ref* sender);
    void updatePlayerHp(engine::Ref* sender = nullptr);
    void updatePartnerHp(engine::Ref* sender = nullptr);
    void updateBossHp(engine::Ref* /*sender*/ = nullptr) { _hud->showBossHealth(getEnemys()); }
    void updateExp() { _hud->showExp(); }
    void updateLevel(engine::Ref* sender = nullptr);
    void updateMoney(engine::Ref* /*sender*/ = nullptr) { _moneyCounting = _hud->stepGold(); }
    void onDirection(JoystickEnum direction);

    // ---- skills and healing ----
    void onClickSkill1(engine::Ref* /*sender*/, TouchType type) { _controls->onClickSkill1(type); }
    void onClickSkill2(engine::Ref* /*sender*/, TouchType type) { _controls->onClickSkill2(type); }
    void onClickSkill3(engine::Ref* /*sender*/, TouchType type) { _controls->onClickSkill3(type); }
    void xpButtonClick(engine::Ref* /*sender*/, TouchType type) { _controls->xpButtonClick(type); }
    bool checkPlayerCanPlaySkill() { return _controls->checkPlayerCanPlaySkill(); }
    void useXPAttack() { _controls->useXPAttack(); }
    void updateSkillCoolDown(int dial) { _hud->stepCoolDown(dial); }
    void animationHandler(engine::Armature* armature, int movementType, const std::string& animation) {
        _controls->animationHandler(armature, movementType, animation);
    }
    // "Button_2" (sender null or not a portrait) or a partner portrait (named with the partner id).
    void addHPClick(engine::Ref* sender, TouchType type) { _controls->addHPClick(sender, type); }
    void updateAddHpItem(engine::Ref* sender = nullptr);
    void sliderEvent(engine::Ref* sender, int eventType);
    void onClickAidBtn(engine::Ref* sender, TouchType type);
    // The automatic healing check (from every hero health change and the slider).
    void autoAddHp() { _controls->autoAddHp(); }

    // ---- loot and progress ----
    void getAllLoot(float dt);
    void showNextLevelItem();
    void gotoNextLevel();
    void backgroundMoveEnd(engine::Ref* sender);
    void createTransPoint(const engine::Vec2& point);
    // The hero stepped onto the transfer point: partner health is stored and the next field loads.
    void enterTransPoint();
    void showStoryDialog();
    void setGameOverLayer(bool won) override;
    // ---- BattleOverlayHost ----
    void onTouchResume() override;
    // The free revive: a new hero where the old one fell.
    void playerResurrect() override;
    // A fallen partner back at its formation place beside the hero.
    void addOnePartner(int partnerId) override;

    // ---- tutorial pointers (BattleSceneGuide.cpp) ----
    // The tutorial stage's first pointer or the first entry's stage lesson, at the intro's end.
    void startStageLessons();
    void setNewHandGuide(int picture, int hintX, int hintY, int fingerX, int fingerY, int targetX,
                         int targetY, float scaleX, float scaleY);
    void removeNewHandGuide(engine::Ref* sender, TouchType type);
    // True while the auto-heal slider's own pointer is on screen (moving the slider takes it away).
    [[nodiscard]] bool isSliderPointerShown() const;
    void doNextNewHandGuide(float dt);
    void showNewSkillAndMove(const std::string& picture, int x, int y, float duration);
    void showNewSkillTip(float dt);
    void enemyMoveAndPlayerRun(float dt);
    // The first-heal pointers of the save slot (hero, then each of the first five partners).
    void checkHeroHealPointer();
    void checkPartnerHealPointer();
    // Whether the slot has seen the first-heal pointer of that flag; a seen pointer stays seen,
    // so the store is asked only until then (not on every hit).
    bool pointerSeen(const char* flag, bool& seen);
    [[nodiscard]] int getGuideStep() const { return _guideStep; }
    void showCenterMsg(int stringId) override;

    // ---- state, for the overlays and for tests ----
    [[nodiscard]] int getStageId() const { return _stageId; }
    [[nodiscard]] int getCurLevelIndex() const { return _waves.getCurLevelIndex(); }
    [[nodiscard]] int getLastLevelIndex() const { return _waves.getLastLevelIndex(); }
    [[nodiscard]] int getWaveNumber() const { return _waves.getWaveNumber(); }
    // Waves of a level (traps of the first wave included).
    [[nodiscard]] int getWaveCount(int levelIndex) const { return _waves.getWaveCount(levelIndex); }
    [[nodiscard]] const std::vector<std::vector<std::vector<int>>>& getLevelMonsters() const {
        return _waves.getLevelMonsters();
    }
    [[nodiscard]] const std::vector<std::vector<std::vector<engine::Vec2>>>& getLevelPositions() const {
        return _waves.getLevelPositions();
    }
    [[nodiscard]] std::vector<Monster*> getTraps() const;
    [[nodiscard]] std::vector<LootItem*> getLootList() const;
    [[nodiscard]] int getComboCount() const { return _controls->getComboCount(); }
    [[nodiscard]] int getBattleFrames() const { return _battleFrames; }
    [[nodiscard]] bool getBattleRunning() const { return _battleRunning; }
    [[nodiscard]] bool getBattleFrozen() const { return _battleFrozen; }
    [[nodiscard]] bool getGoShown() const { return _goShown; }
    [[nodiscard]] bool getScrolling() const { return _scrolling; }
    [[nodiscard]] bool getSkillPlaying() const { return _controls->getSkillPlaying(); }
    [[nodiscard]] bool getAttacking() const { return _controls->getAttacking(); }
    [[nodiscard]] bool getAttackQueued() const { return _controls->getAttackQueued(); }
    [[nodiscard]] const std::string& getAttackStep() const { return _controls->getAttackStep(); }
    [[nodiscard]] int getHitDamage() const { return _controls->getHitDamage(); }
    [[nodiscard]] int getShakeMode() const { return _controls->getShakeMode(); }
    [[nodiscard]] int getShownGold() const { return _hud->getShownGold(); }
    [[nodiscard]] int getStickX() const { return _controls->getStickX(); }
    [[nodiscard]] int getStickY() const { return _controls->getStickY(); }
    [[nodiscard]] bool getGuideActive() const { return _guideActive; }
    void setGuideActive(bool active) { _guideActive = active; }
    [[nodiscard]] int getAutoHealPercent() const { return _controls->getAutoHealPercent(); }
    [[nodiscard]] bool isDialEnabled(int dial) const { return _hud->isDialEnabled(dial); }
    [[nodiscard]] float getDialPercent(int dial) const { return _hud->getDialPercent(dial); }
    [[nodiscard]] float getDialRate(int dial) const { return _hud->getDialRate(dial); }
    [[nodiscard]] bool isPortraitGreyed(int partnerId) const { return _hud->isPortraitGreyed(partnerId); }
    [[nodiscard]] bool getGameOverShown() const { return _gameOverShown; }
    [[nodiscard]] bool getTransPointShown() const { return _transPoint != nullptr; }
    [[nodiscard]] engine::Node* getTransPoint() const { return _transPoint; }
    [[nodiscard]] int getIntroStartFrame() const { return _introStartFrame; }
    [[nodiscard]] Background* getBackground() const { return _background; }
    [[nodiscard]] Joystick* getJoystick() const { return _joystick; }
    [[nodiscard]] engine::Node* getUIRoot() const { return _uiRoot; }
    [[nodiscard]] engine::Sprite* getFireOverlay() const { return _controls->getFireOverlay(); }
    [[nodiscard]] int getKills() const { return _kills; }
    // Item boxes that fell in this field.
    [[nodiscard]] int getItemDropCount() const { return _loot->getItemDropCount(); }
    [[nodiscard]] int getPartnerPortraitCount() const { return _hud->getPortraitCount(); }

protected:
    BattleScene() = default;

    // The wave bookkeeping once the enemy list has become empty.
    void waveCleared();
    // Stops and clears what the fight left running before the result goes over it.
    void clearForResult();
    // The attack and skill buttons turn see-through while a fighter stands under them.
    void clearButtonsOverFighters();
    void setSkillEnabled(int dial, bool enabled) { _hud->setDialEnabled(dial, enabled); }
    engine::ui::Widget* widget(const std::string& name) const;
    void setPartnerPortraitGrey(Partner* partner, bool grey) { _hud->setPortraitGrey(*partner, grey); }
    void clearHeroLists();

    // The fighters of the field (children of the scene, retained here while they fight).
    std::vector<engine::RefPtr<Partner>> _partners;
    std::vector<engine::RefPtr<Monster>> _enemies;
    // Lists kept from frame to frame and from AI tick to AI tick, so neither allocates.
    std::vector<engine::Node*> _frameFighters;
    std::vector<Partner*> _tickPartners;
    std::vector<Monster*> _tickMonsters;
    std::vector<Partner*> _hudPartners;
    std::vector<engine::RefPtr<Monster>> _traps;
    // The collaborators: the levels and waves, the drops.
    WaveDirector _waves;
    std::unique_ptr<LootField> _loot;
    std::unique_ptr<BattleHud> _hud;
    std::unique_ptr<HeroControls> _controls;

    Player* _hero = nullptr; // child
    int _stageId = 0;
    bool _moneyCounting = false;
    bool _guideActive = false;
    bool _revivePartnerOpen = false;
    bool _battleFrozen = false;
    engine::PhysicsWorld* _world = nullptr;
    Joystick* _joystick = nullptr;
    Background* _background = nullptr;
    engine::Node* _uiRoot = nullptr;
    bool _scrolling = false;
    bool _goShown = false;
    std::array<engine::ui::Widget*, DIAL_COUNT> _dialButtons{}; // skill1..4, Button_2
    engine::ui::Widget* _attackButton = nullptr;
    bool _battleRunning = false;
    int _battleFrames = 0;
    int _guideStep = 0;
    bool _heroPointerSeen = false;
    bool _partnerPointerSeen = false;
    int _pointerPicture = 0; // the hint picture of the pointer on screen (0: none)
    int _shopOpen = 0;
    bool _conversationToAid = false;
    bool _gameOverShown = false;
    bool _leaving = false;
    int _introStartFrame = 0;
    int _kills = 0;
    engine::Node* _transPoint = nullptr;
    engine::RefPtr<engine::PhysicsContactListener> _contactListener;
};
