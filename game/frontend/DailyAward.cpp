/*
 * Pays one item pack per local date until five are claimed, with the claim count and the last
 * claim's date in the slot's save as the only state. The static queries read that state, init
 * draws the panel from them once, and autoGetAward asks them again before it pays, so an outdated
 * panel cannot pay twice. A claim first commits its writes, then starts the effect on the panel's
 * parent, and only then closes the panel, which lets the effect outlive it.
 */
#include "game/frontend/DailyAward.h"

#include <algorithm>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Log.h"
#include "engine/core/RemoveSelf.h"
#include "engine/core/Sequence.h"
#include "engine/host/FocusNavigator.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/LayoutReader.h"
#include "game/foundation/QebSaveData.h"
#include "game/frontend/DailyRules.h"
#include "game/frontend/HubScreens.h"
#include "game/profile/ItemMgr.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/ui/OverlayUI.h"

namespace {

// Both entries go through this key, so each save slot keeps its own count and date.
std::string slotKey(const char* name) {
    return PlayerInfoMgr::getInstance()->getSaveFileStr(name);
}

} // namespace

int DailyAward::getClaimedCount() {
    if (!PlayerInfoMgr::getInstance()->getIsSlotLoaded()) return 0;
    const int stored = QebSaveData::getInstance()->getIntegerForKey(slotKey(kCountEntry), 0);
    if (stored < 0 || stored > DailyRules::kAwardDays) {
        engine::log("DailyAward: stored claim count %d is outside 0 to %d", stored, DailyRules::kAwardDays);
        // The stored value is left as it is; only the result is clamped. A stored 7 reads as 5 and
        // ends the awards, a stored -2 reads as 0 and the next claim is day 1.
        return std::clamp(stored, 0, DailyRules::kAwardDays);
    }
    return stored;
}

bool DailyAward::isClaimableToday() {
    if (!PlayerInfoMgr::getInstance()->getIsSlotLoaded()) return false;
    if (getClaimedCount() >= DailyRules::kAwardDays) return false;
    const int lastClaim = QebSaveData::getInstance()->getIntegerForKey(slotKey(kDayEntry), 0);
    // Strictly later, so a second visit on the same date is refused, and so is a clock set back
    // before the last claim. A slot that never claimed reads 0, which lies below any current date.
    return DailyRules::dateKey(engine::Clock::now()) > lastClaim;
}

DailyAward* DailyAward::create() {
    auto* panel = new DailyAward();
    if (panel->init()) {
        panel->autorelease();
        return panel;
    }
    delete panel;
    return nullptr;
}

bool DailyAward::init() {
    if (!Layer::init()) return false;
    _layout = engine::ui::LayoutReader::createNode("UI/Register");
    addChild(_layout);
    setTouchEnabled(true);
    engine::ui::ActionTimeline* timeline = engine::ui::LayoutReader::createTimeline("UI/Register");
    _layout->runAction(timeline);
    timeline->gotoFrameAndPlay(0, true);

    const int claimed = getClaimedCount();
    const bool claimable = isClaimableToday();
    // The marks count from 0 while days count from 1: with two claims hasAlready_0 and
    // hasAlready_1 show, and the text below reads 3 if today is open or 2 if today is already
    // paid.
    for (int i = 0; i < DailyRules::kAwardDays; ++i)
        OverlayUI::setVisible(_layout, "hasAlready_" + std::to_string(i), i < claimed);
    // Today's number: the day to claim, or the day already claimed today.
    OverlayUI::setText(_layout, "dayTxt", to_string(claimable ? claimed + 1 : std::max(claimed, 1)));

    OverlayUI::bind(_layout, "Close_btn", [this](engine::Ref*, OverlayUI::Phase phase) {
        if (phase == OverlayUI::Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
        if (phase == OverlayUI::Phase::ENDED) onClickClose();
    });
    OverlayUI::bind(_layout, "chkBtn", [this](engine::Ref*, OverlayUI::Phase phase) {
        if (phase == OverlayUI::Phase::BEGAN) OverlayUI::playCommon(SoundManager::BUY_GOLD);
        if (phase == OverlayUI::Phase::ENDED) onClickChkBtn();
    });
    if (!claimable) {
        OverlayUI::greyOut(OverlayUI::widget(_layout, "chkBtn"));
        OverlayUI::setVisible(_layout, "claimGlow", false);
    }
    engine::FocusNavigator::markScreen(this);
    // The focus starts on the claim button only when there is something to claim, otherwise on the
    // close button.
    engine::FocusNavigator::setDefaultWidget(this,
                                             OverlayUI::node(_layout, claimable ? "chkBtn" : "Close_btn"));
    engine::FocusNavigator::setBackWidget(this, OverlayUI::node(_layout, "Close_btn"));
    return true;
}

void DailyAward::onEnter() {
    Layer::onEnter();
    engine::Node* parent = getParent();
    if (!parent) return;
    // Only the later one leaves (both may enter together, with the menu's scene).
    for (engine::Node* sibling : parent->getChildren()) {
        // Children are walked in order, so reaching this panel first means no other award panel
        // stands before it and it stays. Meeting another one first makes this the one that leaves.
        if (sibling == this) return;
        if (dynamic_cast<DailyAward*>(sibling)) {
            engine::log("DailyAward: the menu shows the award already");
            setVisible(false);
            // The removal waits for the action to run instead of happening here, since the parent
            // may still be going through its children while they enter. Hiding the panel covers
            // the wait.
            runAction(
                engine::Sequence::create({engine::DelayTime::create(0.f), engine::RemoveSelf::create()}));
            return;
        }
    }
}

int DailyAward::autoGetAward() {
    if (!isClaimableToday()) {
        engine::log("DailyAward: nothing to claim today");
        return 0;
    }
    // Read before the count is written: two earlier claims make this day 3, which is also the new
    // count and selects pack 90095.
    const int day = getClaimedCount() + 1;
    auto* save = QebSaveData::getInstance();
    {
        // The count, the day and the pack are stored as one.
        engine::UserDefault::Transaction tx(*engine::UserDefault::getInstance());
        save->setIntegerForKey(slotKey(kCountEntry), day);
        save->setIntegerForKey(slotKey(kDayEntry), DailyRules::dateKey(engine::Clock::now()));
        ItemMgr::getInstance()->gainItem(DailyRules::awardPack(day), 1, DailyRules::kAwardSource);
        tx.commit();
    }
    // Needs the parent, so it must come before the caller removes the panel; without a parent the
    // award is still paid, just not shown.
    if (getParent()) showDailyEffect(getParent(), day);
    return day;
}

void DailyAward::onClickChkBtn() {
    engine::RefPtr<DailyAward> hold(this);
    autoGetAward();
    removeFromParent();
}

void DailyAward::onClickClose() {
    removeFromParent();
}

engine::Node* DailyAward::showDailyEffect(engine::Node* menu, int day) {
    // awardPack gives 0 outside days 1 to 5, so no effect name is built for a day without an
    // award.
    if (!menu || DailyRules::awardPack(day) == 0) return nullptr;
    const std::string name = "effect/" + std::to_string(day) + "day";
    engine::Node* effect = engine::ui::LayoutReader::createNode(name);
    if (!effect) return nullptr;
    menu->addChild(effect, kEffectZOrder);
    engine::ui::ActionTimeline* timeline = engine::ui::LayoutReader::createTimeline(name);
    effect->runAction(timeline);
    // Set before playback starts. The timeline runs once, without looping, and its last frame
    // takes the effect off the menu.
    timeline->setLastFrameCallFunc([effect] { effect->removeFromParent(); });
    timeline->gotoFrameAndPlay(0, false);
    return effect;
}

void DailyAward::registerScreen() {
    HubScreens::add({HubScreens::kDailyAward, [] { return static_cast<engine::Node*>(DailyAward::create()); },
                     nullptr, kZOrder});
}
