/*
 * Runs one battle field from the set-up of its fighters and displays to the result or the step
 * into the second field. init builds everything in a fixed order, and the fight starts when the
 * intro calls back. From then on update drives the hero, the dials and the drawing order frame by
 * frame, while two named timers drive the fighters' AI and the traps. Deaths, health, gold and the
 * end of scrolling arrive as notifications. A fallen enemy leaves _enemies, and an empty list
 * leads through waveCleared to the next wave, the walk onwards or the field's end. _leaving,
 * _battleFrozen and _battleRunning gate these paths.
 */
#include "game/battle/BattleScene.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIHelper.h"
#include "game/actors/Monster.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"
#include "game/battle/Background.h"
#include "game/battle/BattleHud.h"
#include "game/battle/BattleInfoMgr.h"
#include "game/battle/BattleRules.h"
#include "game/battle/BuyBuffUI.h"
#include "game/battle/ConversationLayer.h"
#include "game/battle/FighterContacts.h"
#include "game/battle/FighterList.h"
#include "game/battle/GameOverLayer.h"
#include "game/battle/HeroControls.h"
#include "game/battle/LootDraw.h"
#include "game/battle/LootField.h"
#include "game/battle/LootItem.h"
#include "game/battle/MapInfoMgr.h"
#include "game/battle/PartnerSquad.h"
#include "game/battle/PauseLayer.h"
#include "game/battle/ResurrectLayer.h"
#include "game/foundation/SoundManager.h"
#include "game/foundation/StageId.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/ui/CenterMsg.h"

using engine::Vec2;
using engine::ui::UIHelper;

namespace {
constexpr int kBottle = LootDraw::kBottle;

engine::Director* director() {
    return engine::Director::getInstance();
}
} // namespace

// The result is a list of its own, so it stays intact when a fighter leaves _partners, but its
// plain pointers keep nobody alive. getEnemys and getTraps work the same way.
std::vector<Partner*> BattleScene::getpartners() const {
    return rawList(_partners);
}
std::vector<Monster*> BattleScene::getEnemys() const {
    return rawList(_enemies);
}
std::vector<Monster*> BattleScene::getTraps() const {
    return rawList(_traps);
}
// Answers with an empty list while there is no loot field, which is so before init has built it.
std::vector<LootItem*> BattleScene::getLootList() const {
    return _loot ? _loot->items() : std::vector<LootItem*>{};
}
// ---------------------------------------------------------------------------------------------
// Overlays

BattleScene::Overlays& BattleScene::overlays() {
    // One set of hooks is shared by all battles and outlives them, so a hook stays in force for
    // later scenes until it is replaced.
    static Overlays o;
    return o;
}

// ---------------------------------------------------------------------------------------------
// Creation

engine::Scene* BattleScene::createScene() {
    // If the battle cannot be created the caller still gets a scene, just an empty one. The
    // physics world is handed over here, before the layer is entered, so onEnter can register the
    // contact listener with it.
    auto* scene = engine::Scene::createWithPhysics();
    auto* layer = BattleScene::create();
    if (!layer) return scene;
    layer->_world = scene->getPhysicsWorld();
    layer->setTouchEnabled(true);
    layer->setSwallowsTouches(false);
    scene->addChild(layer);
    return scene;
}

BattleScene* BattleScene::create() {
    auto* b = new BattleScene();
    // An object whose init failed was not autoreleased, so it is deleted here. The destructor
    // therefore has to cope with members that are still null.
    if (b->init()) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

// The observers are removed here as well as in onExit, because init registers them and a battle
// that was created but not entered gets no onExit. The director is resumed because an overlay may
// have paused the engine, and the next scene would otherwise start frozen.
BattleScene::~BattleScene() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    if (_background) _background->removeFromParent();
    director()->resume();
    _partners.clear();
    _enemies.clear();
    _traps.clear();
    _loot.reset();
    _contactListener.reset();
}

engine::ui::Widget* BattleScene::widget(const std::string& name) const {
    if (!_uiRoot) return nullptr;
    return UIHelper::seekByName<engine::ui::Widget>(_uiRoot, name);
}

bool BattleScene::init() {
    if (!Layer::init()) return false;
    auto* map = MapInfoMgr::getInstance();
    auto* battle = BattleInfoMgr::getInstance();

    _stageId = map->getCurFBID();
    battle->setFbID(_stageId);
    battle->setIsInBattle(true);

    // The loot field, the layout, the HUD and the controls come before the set-up calls below,
    // which use them without a null check.
    _loot = std::make_unique<LootField>(this);
    _uiRoot = engine::ui::LayoutReader::createNode("SceneUI/BattleScene");
    addChild(_uiRoot, 1000);
    _hud = std::make_unique<BattleHud>(this, _uiRoot);
    _controls = std::make_unique<HeroControls>(*this, *_hud);

    // The order counts. initLevel loads the waves that addUI needs for the size of the background,
    // addRoles makes the hero that addUI passes to showStart, and addUI makes the background that
    // the first monsters are placed with.
    initLevel();
    addRoles();
    addUI();
    addEnemyByLevel(0);
    addListener();
    addObserver();

    _guideActive = false;
    _shopOpen = 0;

    _hud->buildCombo();

    // addEnemyByLevel(0) has set the current stage to 1 by now, so this call goes on to
    // beforeFight, at once or after the story lines.
    showStoryDialog();

    _scrolling = false;
    _moneyCounting = false;
    _battleRunning = false;

    // In a second field the combo and the frame count go on from what recordProgress stored when
    // the last wave was cleared. A frame count above 0 means a fight came before this one, so the
    // health display is refreshed from the hero.
    const WaveDirector::CarryOver carry = WaveDirector::carryOver(_hero);
    _controls->setComboCount(carry.combo);
    _battleFrames = carry.frames;
    if (_battleFrames > 0 && _hero) updatePlayerHp();

    // Needs the dials, which addUI has built by this point.
    if (_hero) _hud->takeCoolDowns(*_hero);

    scheduleUpdate();

    _hud->addDebugLine();

    _controls->bindHealSlider(widget("Slider_1"), [this](engine::Ref* s, int type) { sliderEvent(s, type); });
    return true;
}

void BattleScene::initLevel() {
    _waves.load(_stageId);
    _goShown = false;
}

void BattleScene::addRoles() {
    _hero = HeroControls::createHero(this);
    _controls->buildEffects();
    addPartners();
}

void BattleScene::addPartners() {
    _partners = PartnerSquad::build(this, *_hud, _uiRoot, StageId(_stageId).isFirstField(),
                                    [this](engine::Ref* s, TouchType t) { addHPClick(s, t); });
    // Comes last because it needs both the hero and the finished partner list.
    PartnerSquad::strengthen(_hero, _partners);
}

// One missing aid skill is enough to keep the button: levels -1 and 3 leave it visible on a stage
// that offers aid, levels 1 and 3 hide it. The result tells what was decided even when the layout
// has no such button, and addUI wires the button only on false. The method can hide the button but
// does not show it again.
bool BattleScene::closeAidBtn() {
    auto* aid = widget("aid_Btn");
    auto* profile = PlayerInfoMgr::getInstance();
    const bool aidMissing = profile->getSkillLV(4) == -1 || profile->getSkillLV(5) == -1;
    const bool hide = !(BattleRules::offersAid(_stageId) && aidMissing);
    if (hide && aid) aid->setVisible(false);
    return hide;
}

void BattleScene::addUI() {
    auto* profile = PlayerInfoMgr::getInstance();
    auto* map = MapInfoMgr::getInstance();
    // Level indexes start at 0, so a last index of 2 asks for 3. The lower bound of 1 keeps a
    // stage without levels from asking for an empty background.
    _background = Background::create(map->getBackgroundFBID(), std::max(1, _waves.getLastLevelIndex() + 1));
    _background->setPosition(Vec2(0, 0));
    addChild(_background, -100);

    _hud->build(profile->getMoney());

    const bool tutorial = StageId(_stageId).isTutorial();
    if (!closeAidBtn())
        _hud->wireAid(widget("aid_Btn"), tutorial,
                      [this](engine::Ref* s, TouchType t) { onClickAidBtn(s, t); });
    _hud->wirePause(widget("pauseBtn"), tutorial, [this] { PauseLayer::open(this); });
    if (auto* debug = widget("debugBtn")) debug->setVisible(false);

    _attackButton = widget("attackBtn");
    // bindButtons and buildDials take the whole array, so this entry (DIAL_HEAL, 4) and entries 0
    // to 3, filled in the loop below, must be set before those calls.
    _dialButtons[DIAL_HEAL] = widget("Button_2");
    updateAddHpItem();

    _joystick = HeroControls::createJoystick([this](JoystickEnum d) { onDirection(d); });
    addChild(_joystick, 1000);

    const char* skillNames[4] = {"skill1", "skill2", "skill3", "skill4"};
    for (int i = 0; i < 4; ++i)
        _dialButtons[i] = widget(skillNames[i]);
    _controls->bindButtons(_attackButton, _dialButtons);
    _hud->hideGoAtStart();

    _hud->buildDials(_dialButtons);
    _hud->showStart(_hero);
}

// Called once per wave, so the same level can come up several times. An index outside the loaded
// levels changes nothing, not even the current stage.
void BattleScene::addEnemyByLevel(int levelIndex) {
    if (levelIndex > _waves.getLastLevelIndex() || levelIndex < 0) return;
    // Stages count from 1 where levels count from 0: level 2 becomes stage 3. That leaves 0 free
    // to mean the field's end in showStoryDialog.
    MapInfoMgr::getInstance()->setCurStage(levelIndex + 1);
    // The lines belong to a level's first wave and must not return with its later waves. Level 0
    // is left out because init opens its story itself, once the set-up is complete.
    if (levelIndex > 0 && _waves.getWaveNumber() == 1) showStoryDialog();
    const WaveDirector::Wave* wave = _waves.wave(levelIndex);
    if (!wave) return;
    const auto& ids = wave->monsters;
    const auto& points = wave->positions;
    const auto& kinds = wave->kinds;
    // The three lists run in parallel: entry i of each describes the same monster.
    for (size_t i = 0; i < ids.size(); ++i) {
        addOneEnemy(ids[i], points[i], levelIndex);
        // The boss is handled after addOneEnemy because updateBossHp looks for him in the enemy
        // list.
        if (kinds[i] != AvatarBase::AVATAR_BOSS) continue;
        SoundManager::getInstance()->playBGM(SoundManager::BGM_SHOWBOSS);
        _hud->showBossEntrance(ids[i]);
        updateBossHp();
    }
}

void BattleScene::addOneEnemy(int monsterId, const Vec2& position, int levelIndex) {
    const WaveDirector::Placed placed =
        WaveDirector::placeMonster(monsterId, position, levelIndex, this, _background);
    // Traps go into a list of their own, so they do not keep a wave from counting as cleared when
    // _enemies runs empty. The list entry retains the monster; a placement that gave none is
    // skipped.
    if (placed.monster) (placed.trap ? _traps : _enemies).emplace_back(placed.monster);
}

void BattleScene::addListener() {
    // Keeps a second call from replacing a listener that the physics world may still hold by plain
    // pointer.
    if (_contactListener) return;
    _contactListener =
        FighterContacts::createListener([this](engine::PhysicsContact& c) { return onContactBegin(c); },
                                        [this](engine::PhysicsContact& c) { onContactSeperate(c); });
}

void BattleScene::addObserver() {
    // The callbacks capture this scene by plain pointer, so they have to be removed before it
    // goes; the scene itself is the key for that.
    auto* center = engine::NotificationCenter::getInstance();
    center->addObserver(this, "enemyDead", [this](engine::Ref* s) { enemyDead(s); });
    center->addObserver(this, "playerDead", [this](engine::Ref* s) { playerDead(s); });
    center->addObserver(this, "backgroundMoveEnd", [this](engine::Ref* s) { backgroundMoveEnd(s); });
    center->addObserver(this, "attackDelay", [this](engine::Ref* s) { attackDelay(s); });
    center->addObserver(this, "updatePlayerHP", [this](engine::Ref* s) { updatePlayerHp(s); });
    center->addObserver(this, "updatePartnerHp", [this](engine::Ref* s) { updatePartnerHp(s); });
    center->addObserver(this, "updateBossHp", [this](engine::Ref* s) { updateBossHp(s); });
    center->addObserver(this, "updateMoney", [this](engine::Ref* s) { updateMoney(s); });
    center->addObserver(this, "playerLevelUP", [this](engine::Ref* s) { updateLevel(s); });
    center->addObserver(this, "updateAddHpItem", [this](engine::Ref* s) { updateAddHpItem(s); });
}

void BattleScene::onEnter() {
    Layer::onEnter();
    // Covers a layer made with create() and added to a physics scene by hand, which did not get
    // its world from createScene.
    if (!_world && getScene()) _world = getScene()->getPhysicsWorld();
    if (_world) {
        // Height on the screen stands for depth in the field, so fighters must not fall.
        _world->setGravity(Vec2(0, 0));
        if (_contactListener) _world->addContactListener(_contactListener.get(), 10, this);
    }
    int music = BattleRules::stageMusic(_stageId);
    // A stage without music gives -1, which leaves the current music as it is.
    if (music >= 0) SoundManager::getInstance()->playBGM(static_cast<SoundManager::BACKGROUND>(music));
}

void BattleScene::onExit() {
    // The world was given a plain pointer to the listener, so it has to let go of it before the
    // scene can release it.
    if (_world && _contactListener) _world->removeContactListener(_contactListener.get());
    if (_joystick) _joystick->onDisable();
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    Layer::onExit();
}

void BattleScene::beforeFight() {
    // showStoryDialog ends here for later levels too, but the intro and the starting of the timers
    // belong to the first level alone.
    if (_waves.getCurLevelIndex() != 0) return;
    _introStartFrame = StageId(_stageId).isFirstField() ? 0 : 115;
    // The fight starts in this callback: the partners stop where they are, the timers and the
    // joystick start, and the frame count begins to run. Until then the time spent on the story
    // and the intro does not count as battle time.
    _hud->playIntro(_introStartFrame, [this] {
        for (auto& p : _partners)
            p->onIdle();
        if (_uiRoot) _uiRoot->removeChildByTag(99);
        startDoNewHandGuide();
        _battleRunning = true;
    });
    if (_hero) PartnerSquad::walkToFormation(*_hero, _partners);
    BattleHud::showXpDial(_dialButtons[DIAL_SKILL4]);
    if (StageId(_stageId).isTutorial()) _hud->hideHealing(_dialButtons[DIAL_HEAL]);
}

void BattleScene::startDoNewHandGuide() {
    if (StageId(_stageId).isTutorial() && _hero) _hero->setInvincible(true);
    startStageLessons();
    // The AI runs twice a second rather than every frame. clearForResult stops both timers by
    // these names, so the names must match there.
    schedule([this](float dt) { enemyAIMove(dt); }, 0.5f, "enemyAIMove");
    if (_joystick) _joystick->onRun();
    schedule([this](float dt) { trapAttack(dt); }, 3.f, "trapAttack");
}

// ---------------------------------------------------------------------------------------------
// The loop

void BattleScene::update(float /*dt*/) {
    // Once the hero has entered the transfer point the next field is on its way, and this one must
    // not act any more.
    if (_leaving) return;
    const float top = director()->getVisibleRect().getMaxY();
    if (_hero && !_hero->getDeathFlag()) {
        // The dials stand still while the fight is frozen, so waiting in a dialog does not shorten
        // a cooldown. The flag changes only in the AI tick, so the dials may follow up to half a
        // second late.
        if (!_battleFrozen)
            for (int d = 0; d < DIAL_COUNT; ++d)
                _hud->stepCoolDown(d);
        _controls->frame();
        // updateMoney sets the flag anew from stepGold, so the counter takes one step a frame
        // until the shown figure has arrived.
        if (_moneyCounting) updateMoney();
        if (_battleRunning) ++_battleFrames;
        // Checked again in case the calls above ended the battle or took the hero away.
        if (_leaving || !_hero) return;
        // True means the hero walks on to the next level. The rest of the frame is skipped because
        // the background takes over the movement.
        if (_controls->steer(_guideActive, _goShown)) {
            gotoNextLevel();
            return;
        }
        // A fighter further down the screen is nearer and must be drawn in front. With a visible
        // top of 640, y 200 gives order 440 and y 100 gives 540, so the second covers the first.
        _hero->setLocalZOrder(static_cast<int>(top - _hero->getPositionY()));
    }
    stackByDepth(_enemies, top);
    for (auto& t : _traps)
        t->setPosition(t->getPos());
    stackByDepth(_partners, top);
    clearButtonsOverFighters();
}

void BattleScene::clearButtonsOverFighters() {
    // Fills the same member list every frame to avoid an allocation, so its pointers are good for
    // this frame only.
    fighterNodesInto(_hero, _enemies, _partners, _frameFighters);
    _hud->seeThroughButtons(_attackButton, _frameFighters);
}

void BattleScene::onDirection(JoystickEnum direction) {
    _controls->onDirection(direction);
}

// The fighters' half-second tick. A playing skill, a dead hero, a pointer, the aid dialog or a
// partner's revive overlay freezes the fight: the enemies stand idle and _battleFrozen holds the
// dials. The first tick without such a reason lets both go on.
void BattleScene::enemyAIMove(float /*dt*/) {
    if (!_hero) return;
    if (_controls->getSkillPlaying() || _hero->getDeathFlag() || _guideActive || _shopOpen != 0 ||
        _revivePartnerOpen) {
        for (auto& e : _enemies)
            if (e->getState() != "daze") e->onIdle();
        _battleFrozen = true;
        return;
    }
    // Copies: a fighter that falls during the tick leaves the battle's lists, not these.
    rawListInto(_partners, _tickPartners);
    rawListInto(_enemies, _tickMonsters);
    AIMove(_hero, _tickPartners, _tickMonsters);
    _battleFrozen = false;
}

void BattleScene::trapAttack(float /*dt*/) {
    _waves.trapsAttack(_traps, _hero, _partners, _enemies);
}

bool BattleScene::onContactBegin(engine::PhysicsContact& contact) {
    // After leaving, contacts still come in while the scene is being replaced, and they must not
    // trigger the transfer again.
    if (_leaving) return true;
    if (FighterContacts::begin(contact, _hero, _transPoint)) enterTransPoint();
    return true;
}

void BattleScene::onContactSeperate(engine::PhysicsContact& contact) {
    FighterContacts::part(contact);
}

void BattleScene::enemyDead(engine::Ref* sender) {
    if (_leaving) return;
    // Clearing the last wave can open the result or change the scene, so the battle holds on to
    // itself until this handler has returned.
    engine::RefPtr<BattleScene> keep(this);
    // A fallen partner just leaves the list: it is no kill and does not move the wave on.
    if (auto* partner = dynamic_cast<Partner*>(sender)) {
        PartnerSquad::remove(_partners, partner);
        return;
    }
    auto* monster = dynamic_cast<Monster*>(sender);
    if (!monster || !WaveDirector::fights(_enemies, *monster)) return; // a trap, or already counted
    PlayerInfoMgr::getInstance()->addEnemyDeadNum();
    ++_kills;
    // Runs while the boss is still in the list, ahead of removeFallen.
    if (monster->getAvatarType() == AvatarBase::AVATAR_BOSS) WaveDirector::bossDefeated(_stageId, _enemies);
    engine::RefPtr<Monster> gone(monster); // until the wave's bookkeeping is done
    WaveDirector::removeFallen(_enemies, *monster);
    // A wave of three gets here with 2, 1 and then 0 enemies left, and only the last death moves
    // the battle on.
    if (_enemies.empty()) waveCleared();
}

void BattleScene::playerDead(engine::Ref* /*sender*/) {
    auto& o = overlays();
    if (o.revive) {
        o.revive(this);
        return;
    }
    ResurrectLayer::offerRevive(this);
}

// ---------------------------------------------------------------------------------------------
// Displays

void BattleScene::updatePlayerHp(engine::Ref* /*sender*/) {
    if (!_hero) return;
    _hud->showHeroHealth(*_hero);
    checkHeroHealPointer();
    // Runs on each refresh of the hero's health, so a hit that takes it below the slider's
    // threshold can be answered with a bottle at once.
    autoAddHp();
}

void BattleScene::updatePartnerHp(engine::Ref* /*sender*/) {
    // Its own list: a partner may be hit (and this shown) in the middle of an AI tick.
    rawListInto(_partners, _hudPartners);
    _hud->showPartnerHealth(_hudPartners);
    checkPartnerHealPointer();
}

void BattleScene::updateLevel(engine::Ref* /*sender*/) {
    // The hero's state is brought up to date first, because the health, experience and level
    // displays below read the result.
    if (_hero) {
        _hero->specialEffect(0);
        _hero->updatePlayerState(2);
    }
    updatePlayerHp();
    updateExp();
    _hud->showLevel();
}

// ---------------------------------------------------------------------------------------------
// Skills and healing

void BattleScene::updateAddHpItem(engine::Ref* /*sender*/) {
    _hud->showBottles(PlayerInfoMgr::getInstance()->getItemNum(kBottle), StageId(_stageId).isTutorial());
}

void BattleScene::sliderEvent(engine::Ref* sender, int eventType) {
    if (eventType != static_cast<int>(engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED)) return;
    // Moving the slider answers the slider's own pointer as a tap on it would (the guide goes
    // on); any other pointer keeps waiting for its own target, or the guide would stall.
    if (isSliderPointerShown()) removeNewHandGuide(sender, TouchType::BEGAN);
    if (auto* slider = dynamic_cast<engine::ui::Slider*>(sender))
        _controls->setAutoHealPercent(slider->getPercent());
    // If the sender was no slider, this stores the old threshold again.
    PlayerInfoMgr::getInstance()->setAutoAddHpPercent(_controls->getAutoHealPercent());
    // The new threshold counts at once, without waiting for the next hit: with the hero at 50
    // percent, moving it from 30 to 60 makes a bottle due, since 60 is above 50.
    autoAddHp();
}

void BattleScene::onClickAidBtn(engine::Ref* /*sender*/, TouchType type) {
    if (type != TouchType::ENDED || _shopOpen != 0) return;
    auto* dialog = BuyBuffUI::create();
    // Leaves before _shopOpen is set. Otherwise the fight would stay frozen with no dialog there
    // to close.
    if (!dialog) return;
    addChild(dialog, 10000);
    // Freezes the AI tick and blocks a second dialog until setShopUI puts it back to 0.
    _shopOpen = 1;
}

// ---------------------------------------------------------------------------------------------
// Loot

void BattleScene::lootItemEvent(Monster* monster) {
    // The mark is checked and set before anything is paid out, so a second event for the same
    // monster gives neither experience nor drops.
    if (!monster || monster->getIsAlreadyLoot()) return;
    monster->setIsAlreadyLoot(true);
    if (_hero) _hero->setGainEXP(monster->getLootMonsterExp());
    updateExp();
    // The ten-monster level of 2-1's second field drops no boxes.
    if (_loot) _loot->drop(*monster, !(_stageId == 10201 && _waves.getCurLevelIndex() == 1));
}

void BattleScene::getAllLoot(float /*dt*/) {
    engine::RefPtr<BattleScene> keep(this);
    if (_loot) _loot->gatherAll();
}

void BattleScene::showCenterMsg(int stringId) {
    auto& o = overlays();
    if (o.centerMessage)
        o.centerMessage(this, stringId);
    else
        CenterMsg::show(this, stringId);
}

// ---------------------------------------------------------------------------------------------
// Stage progress

void BattleScene::waveCleared() {
    // Saved before anything below can lead out of this field, because the second field's init
    // picks these values up again.
    WaveDirector::recordProgress(_battleFrames, _hero, _controls->getComboCount());

    WaveDirector::Next next = _waves.afterWaveCleared();
    // Waves follow each other until one brings a living enemy. If wave 2 holds traps alone, no
    // death would ever report it cleared, so the loop goes straight on to wave 3 or to the level's
    // end.
    while (next == WaveDirector::Next::NEXT_WAVE) {
        addEnemyByLevel(_waves.getCurLevelIndex());
        if (!_enemies.empty()) return;
        next = _waves.afterWaveCleared(); // a wave of traps only does not hold the battle up
    }
    if (next == WaveDirector::Next::FIELD_END) {
        _battleRunning = false;
        // Gathered at once, since no walk to a next level follows in which it could be picked up.
        getAllLoot(0);
        const Vec2 point = WaveDirector::endField();
        // A positive x is the place of the way into the second field. Otherwise the battle is
        // over, and the story call leads on to the result when the current stage is 0.
        if (point.x > 0)
            createTransPoint(Vec2(point.x, point.y));
        else
            showStoryDialog();
        return;
    }
    // The level is done but the field goes on. The drops lie there for a while, and gotoNextLevel
    // collects what is left if the hero walks on sooner.
    _loot->gatherLater([this](float dt) { getAllLoot(dt); });
    showNextLevelItem();
}

void BattleScene::showNextLevelItem() {
    _scrolling = false;
    _hud->showGo();
    // update passes this flag to the controls' steer, whose answer starts the walk to the next
    // level.
    _goShown = true;
}

void BattleScene::gotoNextLevel() {
    _scrolling = true;
    // The scrolling gets the hero, the partners and the traps along with the background. The
    // battle goes on in backgroundMoveEnd once the notification of that name arrives.
    if (_background)
        _background->move("left", _hero, _waves.getCurLevelIndex(), getpartners(), rawList(_traps));
    for (auto& p : _partners)
        p->setAIAction(AI_Behavior::AI_RETURN);
    if (_loot && !_loot->empty()) getAllLoot(0);
}

void BattleScene::backgroundMoveEnd(engine::Ref* /*sender*/) {
    // Must come first: the next line reads the level index that this one moves on.
    _waves.enterNextLevel();
    addEnemyByLevel(_waves.getCurLevelIndex());
    _goShown = false;
    _hud->hideGo();
    engine::log("adding enemy...");
}

void BattleScene::createTransPoint(const Vec2& point) {
    // One transfer point per field; a second call keeps the first.
    if (_transPoint) return;
    _transPoint = WaveDirector::addTransPoint(this, point);
    if (auto* buttons = _uiRoot ? UIHelper::seekNodeByName(_uiRoot, "btnUI") : nullptr)
        buttons->setVisible(false);
    _hud->hideSkillDials();
}

void BattleScene::enterTransPoint() {
    if (_leaving) return;
    // Set before the transfer starts, so that neither another contact nor the next frame acts on a
    // battle that is being left.
    _leaving = true;
    WaveDirector::enterSecondField(getpartners());
}

void BattleScene::showStoryDialog() {
    // 0 stands for the field's end and 1 for the first level. Stage 1 goes on to the intro, stage
    // 0 to the winning result, and the stages between simply carry on fighting.
    const int a = MapInfoMgr::getInstance()->getCurStage();
    if (WaveDirector::storyDue(_stageId, a)) {
        ConversationLayer::Hook hook;
        if (auto& o = overlays(); o.conversation)
            hook = [this, a](std::function<void()> onClose) {
                return overlays().conversation(this, a, onClose);
            };
        // The closing callback holds this reference, so the battle outlives the story lines
        // however long they stay open.
        engine::RefPtr<BattleScene> self(this);
        auto onHookClosed = [self, a] {
            if (a == 1)
                self->beforeFight();
            else if (a == 0)
                self->setGameOverLayer(true);
        };
        // When lines are shown, the next step waits for their closing. Otherwise control falls
        // through and that step is taken at once.
        if (ConversationLayer::tell(this, hook, onHookClosed)) return;
    }
    if (a == 0)
        setGameOverLayer(true);
    else
        beforeFight();
}

void BattleScene::onTouchResume() {
    director()->resume();
}

void BattleScene::playerResurrect() {
    Player* hero = ResurrectLayer::reviveHero(this, _hero);
    if (!hero) return;
    // The revived hero is a new object, so pointers to the old one taken from getPlayer must not
    // be used any longer.
    _hero = hero;
    _hero->setTag(0); // the contacts know the hero by its tag
    updatePlayerHp();
    updatePartnerHp();
}

void BattleScene::addOnePartner(int partnerId) {
    if (!_hero) return;
    Partner* partner = PartnerSquad::revive(this, _uiRoot, _hero->getPosition(), partnerId);
    if (!partner) return;
    // The list retains the partner from here on, and the next AI tick includes it again.
    _partners.emplace_back(partner);
    setPartnerPortraitGrey(partner, false);
}

void BattleScene::setGameOverLayer(bool won) {
    // The first result stands: a death reported after a win, or the reverse, does not open a
    // second one.
    if (_gameOverShown) return;
    _gameOverShown = true;
    clearForResult();
    // Has to stay a named local: it lasts to the end of the method and so spans both the overlay
    // and saveBattleCounters.
    PlayerInfoMgr::Action action; // the result and the kill counters in one
    auto& o = overlays();
    if (o.gameOver)
        o.gameOver(this, won);
    else
        GameOverLayer::show(this, won);
    PlayerInfoMgr::getInstance()->saveBattleCounters();
}

void BattleScene::clearForResult() {
    // The fight is over: its clocks stop, and nothing it left running (a skill's flames, the XP
    // attack's pandas, a pointer, the combo, the controls, the monsters still standing) stays
    // frozen behind the result, which shows over the dimmed field.
    unschedule("enemyAIMove");
    unschedule("trapAttack");
    _battleRunning = false;
    _controls->stopForResult();
    // Any of the three may be missing, which gives a null entry.
    for (engine::Node* left : {getChildByTag(50), getChildByName("skillBtn"), getChildByName("skillopen")})
        if (left) left->removeFromParent(); // a tutorial pointer, a new skill's show
    _hud->hideForResult(_joystick);
    // The enemies are hidden but stay in the list, so clearing the field for the result does not
    // count as a cleared wave.
    for (auto& e : _enemies) {
        e->stopAllActions();
        e->setVisible(false);
    }
}
