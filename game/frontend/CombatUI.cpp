/*
 * Builds the panel from its layout, fills in both power figures once and routes six buttons to
 * handlers that act when the touch ends. Fighting resets the battle info and enters the stage held
 * in _stageKey, while the four shortcuts share leaveFor, which closes the panel before it changes
 * screen. Removing the panel can drop the last reference to it, so the paths that do more than
 * close hold one of their own until they return.
 */
#include "game/frontend/CombatUI.h"

#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/host/FocusNavigator.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UIHelper.h"
#include "game/battle/BattleExits.h"
#include "game/battle/BattleInfoMgr.h"
#include "game/battle/MapInfoMgr.h"
#include "game/foundation/QebSaveData.h"
#include "game/frontend/FrontendRules.h"
#include "game/frontend/NewHandPointer.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/ui/OverlayUI.h"

// Returns an autoreleased panel, so the caller has to add it to a parent to keep it; a failed init
// deletes the object and gives null.
CombatUI* CombatUI::create(int stageKey) {
    auto* c = new CombatUI();
    if (c->initWithStage(stageKey)) {
        c->autorelease();
        return c;
    }
    delete c;
    return nullptr;
}

bool CombatUI::initWithStage(int stageKey) {
    if (!Layer::init()) return false;
    setName("CombatUI");
    _stageKey = stageKey;
    _layout = engine::ui::LayoutReader::createNode("UI/Combat_em_UI");
    _layout->setPosition(engine::Director::getInstance()->getVisibleOrigin());
    addChild(_layout);
    const std::string power = MapInfoMgr::getInstance()->getFBData(stageKey)["battlepower"];
    // A missing power is only logged: atoi turns the empty text into 0, and the panel still opens
    // with 0 as the enemy's figure.
    if (power.empty()) engine::log("CombatUI: stage %d has no enemy power", stageKey);
    OverlayUI::setText(_layout, "enemy_combatTxt", std::to_string(std::atoi(power.c_str())));
    auto* profile = PlayerInfoMgr::getInstance();
    OverlayUI::setText(_layout, "combatTxt", std::to_string(profile->getPlayerFightPoint()));

    auto bindTo = [this](const char* name, void (CombatUI::*handler)(Phase)) {
        // The handler receives each phase and not just the end, which is why every handler tests
        // for ENDED itself. The sound plays on BEGAN, before the handler runs.
        OverlayUI::bind(_layout, name, [this, handler](engine::Ref*, Phase p) {
            if (p == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CHANGE_SCENE);
            (this->*handler)(p);
        });
        if (auto* w = engine::ui::UIHelper::seekWidgetByNameOrNull(_layout, name))
            w->setPressedActionEnabled(true);
    };
    bindTo("tollgate_btn", &CombatUI::onClickBattle);
    bindTo("replayeBtn", &CombatUI::onClickReturn);
    bindTo("upHeroBtn", &CombatUI::openHouse);
    bindTo("upPartnerBtn", &CombatUI::openOldHouse);
    bindTo("setFightingBtn", &CombatUI::openFormation);
    bindTo("shopBtn", &CombatUI::openShop);

    // Without a loaded slot there is no guide step to read, so 4 is used; showsFightPointer
    // accepts only step 1, which keeps the pointer off.
    const int step =
        profile->getIsSlotLoaded()
            ? QebSaveData::getInstance()->getIntegerForKey(profile->getSaveFileStr("NewHandGuideStep"), 0)
            : 4;
    if (FrontendRules::showsFightPointer(step, profile->getNowMaxFubenID())) addTutorialPointer();
    setTouchEnabled(true);
    engine::FocusNavigator::markScreen(this);
    engine::FocusNavigator::setDefaultWidget(this, OverlayUI::node(_layout, "tollgate_btn"));
    engine::FocusNavigator::setBackWidget(this, OverlayUI::node(_layout, "replayeBtn"));
    return true;
}

void CombatUI::addTutorialPointer() {
    engine::Node* fight = OverlayUI::node(_layout, "tollgate_btn");
    if (!fight) return;
    const engine::Size& s = fight->getContentSize();
    // The button's centre is taken in its own coordinates, (100, 40) for a 200 by 80 button, then
    // carried through world space into the panel's, because frame and finger become children of
    // the panel and not of the layout.
    const engine::Vec2 at =
        convertToNodeSpace(fight->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
    auto* frame = NewHandPointer::createFrame("newHandGuide_frame6.png", engine::Vec2(0.5f, 0.5f),
                                              engine::Vec2(0.8f, 0.7f), nullptr);
    frame->setName("newHand_fightBtn");
    frame->setTouchEnabled(false); // the fight button below takes the touch
    frame->setPosition(at);
    addChild(frame, 10, kPointerTag);
    engine::Node* finger = NewHandPointer::createFinger();
    finger->setPosition(at + engine::Vec2(20, -100));
    addChild(finger, 100, kFingerTag);
}

void CombatUI::onClickBattle(Phase phase) {
    if (phase != Phase::ENDED) return;
    engine::RefPtr<CombatUI> hold(this);
    BattleInfoMgr::getInstance()->startWithClean();
    MapInfoMgr::getInstance()->enterFB(_stageKey);
    // The selection screen goes with the scene the loading screen replaces; the panel goes now,
    // so a second tap cannot enter twice.
    removeFromParent();
}

void CombatUI::onClickReturn(Phase phase) {
    if (phase != Phase::ENDED) return;
    removeFromParent();
}

void CombatUI::leaveFor(int destination) {
    // The removal below may release the parent's reference while the button's callback is still
    // running; this one delays destruction until go has returned.
    engine::RefPtr<CombatUI> hold(this);
    removeFromParent();
    BattleExits::go(static_cast<BattleExits::Destination>(destination));
}

void CombatUI::openHouse(Phase phase) {
    if (phase == Phase::ENDED) leaveFor(static_cast<int>(BattleExits::Destination::HERO_HOUSE));
}

void CombatUI::openOldHouse(Phase phase) {
    if (phase == Phase::ENDED) leaveFor(static_cast<int>(BattleExits::Destination::PARTNER_HOUSE));
}

void CombatUI::openFormation(Phase phase) {
    if (phase == Phase::ENDED) leaveFor(static_cast<int>(BattleExits::Destination::FORMATION));
}

void CombatUI::openShop(Phase phase) {
    if (phase == Phase::ENDED) leaveFor(static_cast<int>(BattleExits::Destination::STORE));
}
