/*
 * Stops the battle behind a menu and maps each button to a way out of the pause. open pauses the
 * engine and hangs the layer on the battle scene; closeMenu is the counterpart that resumes the
 * engine and removes the layer, and every handler that leaves the menu calls it before asking for
 * another screen. Handlers run once for each touch phase: the leaving buttons play their sound on
 * BEGAN and act on ENDED, while the music and effects toggles act on BEGAN.
 */
#include "game/battle/PauseLayer.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/host/FocusNavigator.h"
#include "engine/ui/LayoutReader.h"
#include "game/battle/BattleExits.h"
#include "game/battle/BattleInfoMgr.h"
#include "game/battle/MapInfoMgr.h"
#include "game/battle/OverlayRules.h"
#include "game/battle/ResultRules.h"

using Phase = OverlayUI::Phase;

// A layer whose init fails is deleted here. A good one goes to the autorelease pool, so the caller
// must add it to a parent or retain it.
PauseLayer* PauseLayer::create() {
    auto* p = new PauseLayer();
    if (p->init()) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

bool PauseLayer::init() {
    if (!LayerColor::initWithColor(engine::Color4B(162, 162, 162, 128))) return false;
    setTouchEnabled(true);
    addUI();
    return true;
}

void PauseLayer::addUI() {
    _layout = engine::ui::LayoutReader::createNode("UI/PauseBattleUI");
    OverlayUI::centreOnVisible(_layout);
    // Turns a member function into the callable that OverlayUI::bind is given for a named widget.
    // It captures a bare this, so it does not keep the layer alive.
    auto bindTo = [this](const char* name, void (PauseLayer::*handler)(engine::Ref*, Phase)) {
        OverlayUI::bind(_layout, name, [this, handler](engine::Ref* s, Phase p) { (this->*handler)(s, p); });
    };
    bindTo("continueBtn", &PauseLayer::continueBattle);
    // The key that opened the menu (Escape, pad B: "back") closes it as its continue button does.
    engine::FocusNavigator::setBackWidget(this, OverlayUI::node(_layout, "continueBtn"));
    bindTo("back_town", &PauseLayer::selectMenuScene);
    bindTo("bgMusicOn", &PauseLayer::onClickMusic);
    bindTo("soundOn", &PauseLayer::onClickSound);
    bindTo("shopBtn", &PauseLayer::openShop);

    auto* sound = SoundManager::getInstance();
    // Both toggles open in the colour of their present setting, with the same white for on and
    // grey for off that their handlers use later.
    for (auto [name, on] :
         {std::pair{"bgMusicOn", sound->getIsMusicOn()}, std::pair{"soundOn", sound->getIsEffectsOn()}}) {
        if (auto* w = OverlayUI::widget(_layout, name)) {
            w->setColor(on ? OverlayUI::kWhite : OverlayUI::kGrey);
            w->setPressedActionEnabled(false);
        }
    }

    // Bound, greyed and touchable are separate answers of the rules, so a button can be grey and
    // still have a handler.
    auto* map = MapInfoMgr::getInstance();
    const OverlayRules::PauseButtons buttons =
        OverlayRules::pauseButtons(map->getCurFBID(), map->getFubenType());
    auto* reset = OverlayUI::widget(_layout, "resetBtn");
    auto* select = OverlayUI::widget(_layout, "selectStageBtn");
    if (buttons.replayBound) bindTo("resetBtn", &PauseLayer::replay);
    if (buttons.selectBound) bindTo("selectStageBtn", &PauseLayer::selectStage);
    if (reset && buttons.replayGreyed) reset->setColor(OverlayUI::kGrey);
    if (select && buttons.selectGreyed) select->setColor(OverlayUI::kGrey);
    // The grey colour alone does not stop touches; replay has to be switched off as a widget too.
    if (reset && !buttons.replayTouchable) {
        reset->setBright(false);
        reset->setTouchEnabled(false);
    }
    addChild(_layout);
}

PauseLayer* PauseLayer::open(engine::Node* battleScene) {
    if (!battleScene) return nullptr;
    OverlayUI::playCommon(SoundManager::CLICK);
    // The null test stands before this line, so a call without a scene neither plays the click nor
    // stops the engine.
    engine::Director::getInstance()->pause();
    PauseLayer* layer = create();
    // The scene's reference keeps the layer alive once the autorelease pool lets go of it.
    if (layer) battleScene->addChild(layer, kZOrder);
    return layer;
}

void PauseLayer::closeMenu() {
    engine::Director::getInstance()->resume();
    removeFromParent();
}

void PauseLayer::continueBattle(engine::Ref*, Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
    if (phase != Phase::ENDED) return;
    // closeMenu may drop the last reference to this layer while its own handler is still running.
    // hold keeps it alive until the handler returns, and the other leaving handlers do the same.
    engine::RefPtr<PauseLayer> hold(this);
    closeMenu();
}

// A touch that begins on the button but is cancelled plays the sound and changes nothing.
void PauseLayer::selectMenuScene(engine::Ref*, Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CHANGE_SCENE);
    if (phase != Phase::ENDED) return;
    engine::RefPtr<PauseLayer> hold(this);
    closeMenu();
    BattleExits::toMainMenu();
    BattleInfoMgr::getInstance()->startWithClean();
}

void PauseLayer::selectStage(engine::Ref*, Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CHANGE_SCENE);
    if (phase != Phase::ENDED) return;
    engine::RefPtr<PauseLayer> hold(this);
    closeMenu();
    BattleExits::toStageSelect();
    BattleInfoMgr::getInstance()->startWithClean();
}

void PauseLayer::openShop(engine::Ref*, Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CHANGE_SCENE);
    if (phase != Phase::ENDED) return;
    engine::RefPtr<PauseLayer> hold(this);
    // The next screen starts running: the pause ends with the battle.
    closeMenu();
    BattleExits::toStore();
    BattleInfoMgr::getInstance()->startWithClean();
}

void PauseLayer::replay(engine::Ref*, Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CHANGE_SCENE);
    if (phase != Phase::ENDED) return;
    engine::RefPtr<PauseLayer> hold(this);
    // From either field the stage starts again at its first.
    const int key = ResultRules::stageKey(BattleInfoMgr::getInstance()->getFbID());
    // The key was read from the battle info before startWithClean below, so the reset cannot
    // change which stage is entered. A battle in 10302 gives the key 10300.
    closeMenu();
    BattleInfoMgr::getInstance()->startWithClean();
    auto* map = MapInfoMgr::getInstance();
    // The raid type is set before enterFB, so it already matches the stage when that is entered; a
    // story stage sets 0.
    map->setFubenType(ResultRules::raidTypeOf(key));
    map->enterFB(key);
}

void PauseLayer::onClickMusic(engine::Ref*, Phase phase) {
    if (phase != Phase::BEGAN) return;
    // A negative answer is replaced by BGM_UNUSED_2 before the cast, so toggleMusic never receives
    // a negative track. Its return value is the new state and picks the colour.
    const int music = OverlayRules::pauseMusic(MapInfoMgr::getInstance()->getCurFBID());
    const bool on = SoundManager::getInstance()->toggleMusic(
        static_cast<SoundManager::BACKGROUND>(music < 0 ? SoundManager::BGM_UNUSED_2 : music));
    if (auto* w = OverlayUI::widget(_layout, "bgMusicOn"))
        w->setColor(on ? OverlayUI::kWhite : OverlayUI::kGrey);
}

void PauseLayer::onClickSound(engine::Ref*, Phase phase) {
    // Reacting to BEGAN alone makes one touch switch once; acting on ENDED as well would switch it
    // straight back.
    if (phase != Phase::BEGAN) return;
    const bool on = SoundManager::getInstance()->toggleEffects();
    if (auto* w = OverlayUI::widget(_layout, "soundOn"))
        w->setColor(on ? OverlayUI::kWhite : OverlayUI::kGrey);
}
