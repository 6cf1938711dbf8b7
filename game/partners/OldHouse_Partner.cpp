/*
 * Runs the partner house screen: it builds the layout, binds its buttons by name and redraws
 * everything about one partner whenever the selection or a level changes. setPetAvatar() is the
 * centre of it; the select, unlock and level-up handlers all end there, and the other handlers
 * work on the _selectedId it leaves behind. Levels come from PartnerInfoManager, texts and prices
 * from PartnerData, and gold and the hero's level from PlayerInfoMgr. The tutorial step decides
 * which hand pointer is shown and what touching it does.
 */
#include "game/partners/OldHouse_Partner.h"

#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/host/FocusNavigator.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "game/actors/Partner.h"
#include "game/battle/BattleEntry.h"
#include "game/foundation/QebSaveData.h"
#include "game/frontend/HubScreens.h"
#include "game/partners/PartnerData.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/partners/PartnerScreenGuide.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/ui/OverlayUI.h"

using engine::Vec2;

namespace {

constexpr const char* kLayout = "UI/partnerhouse";
constexpr const char* kStepKey = "NewHandGuideStep";
constexpr const char* kRewardsNotification = "newHandGuideForRewards";
constexpr int kHouseStep = 3;
constexpr int kLateStep = 5;
constexpr int kFirstPartner = 11;
constexpr int kLastPartner = 52;

// A missing column or a text without a leading number reads as 0, which onClickUnlock() refuses as
// a price.
int rowInt(const PartnerData::Record& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? 0 : std::atoi(it->second.c_str());
}

std::string rowText(const PartnerData::Record& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? std::string() : it->second;
}

} // namespace

OldHouse_Partner* OldHouse_Partner::create() {
    auto* h = new OldHouse_Partner();
    if (h->init()) {
        h->autorelease();
        return h;
    }
    // autorelease() has not been called on this path, so the object is still owned here and is
    // deleted directly.
    delete h;
    return nullptr;
}

bool OldHouse_Partner::isOpen() {
    return HubScreens::findShown<OldHouse_Partner>() != nullptr;
}

void OldHouse_Partner::registerScreen() {
    HubScreens::Entry entry;
    entry.name = HubScreens::kPartnerHouse;
    // The result can be null, either because the screen is already shown or because create()
    // failed.
    entry.createLayer = []() -> engine::Node* {
        // One at a time: a second touch that reaches the hub while the screen opens opens nothing.
        if (isOpen()) {
            engine::log("%s: already open", "OldHouse_Partner");
            return nullptr;
        }
        return OldHouse_Partner::create();
    };
    entry.zOrder = kZOrder;
    HubScreens::add(std::move(entry));
}

int OldHouse_Partner::tutorialStep() {
    return PartnerScreenGuide::slotStep();
}

bool OldHouse_Partner::init() {
    if (!Layer::init()) return false;
    setName("OldHouse_Partner");
    setTouchEnabled(true);
    BattleEntry::preloadArmatures();

    _root = engine::ui::LayoutReader::createNode(kLayout);
    if (!_root) {
        engine::logWarning("OldHouse_Partner: layout %s is missing; the screen is empty", kLayout);
        // An empty node stands in for the layout, so _root is never null in the code that follows
        // and only the named widgets are absent.
        _root = engine::Node::create();
    }
    _root->setPosition(engine::Director::getInstance()->getVisibleOrigin());
    addChild(_root);
    _petNode = OverlayUI::node(_root, "ShowPetNode");
    if (!_petNode) _petNode = _root;
    _selectedId = kFirstPartner;

    // The lock marks and the first partner are drawn before any button is bound, so the handlers
    // find _selectedId and _shownPartner already set.
    initAllPetData();
    setPetAvatar(_selectedId);
    intiEvent();

    // Arrows and the pad move between the partners and the buttons; Escape closes.
    engine::FocusNavigator::markScreen(this);
    engine::FocusNavigator::setBackWidget(this, OverlayUI::node(_root, "Close_btn"));
    engine::FocusNavigator::setDefaultWidget(
        this, OverlayUI::node(_root, "Button" + std::to_string(kFirstPartner)));

    // The callback holds a bare pointer to this screen; onExit() takes it off again.
    engine::NotificationCenter::getInstance()->addObserver(this, "updateMoney",
                                                           [this](engine::Ref*) { updateMoney(); });
    updateMoney();

    const int step = tutorialStep();
    auto* partners = PartnerInfoManager::getInstance();
    // At step 3 the pointer goes to Button11 if partner 11 is unlocked, and at step 5 to Button52
    // if partner 52 is still locked; otherwise there is none. This has to come after the
    // setPetAvatar() call above, which at step 3 would take a pointer already on show as touched
    // and move it on to the level-up button.
    const int guided = step == kHouseStep && partners->getPartnerLv(kFirstPartner) > 0 ? kFirstPartner
                       : step == kLateStep && partners->getPartnerLv(kLastPartner) < 1 ? kLastPartner
                                                                                       : 0;
    if (guided != 0)
        if (engine::Node* button = OverlayUI::node(_root, "Button" + std::to_string(guided)))
            setNewHandGuide(&OldHouse_Partner::onClickSelectAvatar, button->getPosition() + Vec2(-47, -48),
                            "newHandGuide_frame5.png");
    return true;
}

void OldHouse_Partner::onExit() {
    // Without this, a later "updateMoney" would still call into a screen that has left the scene
    // and may be destroyed.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    Layer::onExit();
}

bool OldHouse_Partner::onTouchBegan(engine::Touch*, engine::Event*) {
    return isVisible();
}

// Runs once, from init(). A partner unlocked while the screen is open has its lock mark hidden by
// onClickUnlock() instead.
void OldHouse_Partner::initAllPetData() {
    auto* partners = PartnerInfoManager::getInstance();
    for (const auto& [id, row] : PartnerData::getInstance()->getPartnerData()) {
        const std::string ids = std::to_string(id);
        OverlayUI::setPicture(_root, "boss" + ids + "icon",
                              "partnerIcon/" + rowText(row, "PartnerPic") + ".png");
        if (partners->getPartnerLv(id) > 0) {
            OverlayUI::setVisible(_root, "Lock" + ids, false);
        } else {
            OverlayUI::setVisible(_root, "Lock" + ids, true);
        }
    }
}

// The name given here is also what onClickSelectAvatar() reads the id from, so list buttons must
// keep the form "Button" plus id.
void OldHouse_Partner::intiEvent() {
    using Handler = void (OldHouse_Partner::*)(engine::Ref*, Phase);
    auto bind = [this](const std::string& name, Handler h) {
        OverlayUI::bind(_root, name, [this, h](engine::Ref* s, Phase p) { (this->*h)(s, p); });
    };
    bind("Close_btn", &OldHouse_Partner::onClickClose);
    bind("ShowPetBtn", &OldHouse_Partner::onClickTouchAvatar);
    bind("partnerSkillBtn_1", &OldHouse_Partner::onClickSkill_1);
    bind("partnerSkillBtn_2", &OldHouse_Partner::onClickSkill_2);
    bind("unlock_btn", &OldHouse_Partner::onClickUnlock);
    bind("Lv_up_btn", &OldHouse_Partner::onClickLevelUp);
    for (const auto& [id, row] : PartnerData::getInstance()->getPartnerData())
        bind("Button" + std::to_string(id), &OldHouse_Partner::onClickSelectAvatar);
}

void OldHouse_Partner::setNewHandGuide(void (OldHouse_Partner::*handler)(engine::Ref*, Phase), Vec2 at,
                                       const std::string& frame) {
    PartnerScreenGuide::Spec spec;
    spec.position = at;
    spec.frame = frame;
    // At the late step the pointer only shows the way: the touch goes to the button under it.
    spec.swallow = tutorialStep() != kLateStep;
    PartnerScreenGuide::show(this, spec,
                             [this, handler](engine::Ref* s, Phase p) { (this->*handler)(s, p); });
}

// Shows partner id and makes it the selected one. It reads the level afresh on each call, so a
// caller that changes the level must do so first. The pointer is dealt with before the drawing,
// since its next stop depends on the step and on which partner was picked.
void OldHouse_Partner::setPetAvatar(int id) {
    const int step = tutorialStep();
    engine::Node* guide = PartnerScreenGuide::find(this);
    // At step 3 choosing a partner while a pointer is up moves the pointer on to the level-up
    // place. At step 5 only partner 52 does that; any other choice takes the pointer away.
    if ((guide && step == kHouseStep) || (step == kLateStep && id == kLastPartner)) {
        PartnerScreenGuide::remove(guide);
        // The position is taken from unlock_btn although the handler is the level-up one.
        if (engine::Node* unlock = OverlayUI::node(_root, "unlock_btn"))
            setNewHandGuide(&OldHouse_Partner::onClickLevelUp, unlock->getPosition() + Vec2(-47, -25),
                            "newHandGuide_frame6.png");
    } else if (step == kLateStep && guide) {
        PartnerScreenGuide::remove(guide);
    }

    _selectedId = id;
    auto row = PartnerData::getInstance()->getPartnerInfo(id);
    auto* partners = PartnerInfoManager::getInstance();

    // The old partner leaves the stage here and _shownPartner is replaced in the next statement,
    // so it does not keep pointing at the removed node. It becomes null when create() fails, which
    // onClickTouchAvatar() checks.
    _petNode->removeAllChildren();
    _shownPartner = Partner::create(id, 1);
    if (_shownPartner) {
        if (_shownPartner->getFSM()) {
            _shownPartner->getFSM()->doEvent("beHit");
            _shownPartner->getFSM()->doEvent("stop");
        }
        _petNode->addChild(_shownPartner, kShownPartnerZOrder);
    } else {
        engine::logWarning("OldHouse_Partner: partner %d cannot be shown", id);
    }

    const int level = partners->getPartnerLv(id);
    OverlayUI::setText(_root, "introduction_text", rowText(row, "Intro"));
    OverlayUI::setText(_root, "LVtext", std::to_string(level));
    // The second argument is a number of levels added to the current one: 0 gives today's value,
    // and 1 is used below for the preview.
    OverlayUI::setText(_root, "hp_num", std::to_string(partners->getBlood(id, 0)));
    OverlayUI::setText(_root, "attack_num", std::to_string(partners->getAttack(id, 0)));
    OverlayUI::setText(_root, "def_num", std::to_string(partners->getDefence(id, 0)));
    OverlayUI::setPicture(_root, "partnerSkill_1",
                          "partnerSkillIcon/" + rowText(row, "Skill1_icon") + ".png");
    OverlayUI::setPicture(_root, "partnerSkill_2",
                          "partnerSkillIcon/" + rowText(row, "Skill2_icon") + ".png");

    // The name and quality sprites are added to _root on each call, so the previous ones are found
    // by tag and removed, or they would pile up on each other.
    if (engine::Node* old = _root->getChildByTag(kNameTag)) old->removeFromParent();
    if (engine::Node* plate = OverlayUI::node(_root, "partnername01")) {
        engine::Sprite* name =
            engine::Sprite::create("partnerIcon/" + rowText(row, "PartnerPic").substr(0, 6) + "name.png");
        name->setPosition(plate->getPosition());
        _root->addChild(name, plate->getLocalZOrder(), kNameTag);
        // The plate only lends its position and z-order. It is hidden rather than removed because
        // the next call looks it up again.
        plate->setVisible(false);
    }
    if (engine::Node* old = _root->getChildByTag(kQualityTag)) old->removeFromParent();
    // The tens of the id choose the picture: 11 gives quality1 and 52 gives quality5.
    engine::Sprite* quality =
        engine::Sprite::create("partnerIcon/partnerquality/quality" + std::to_string(id / 10) + ".png");
    quality->setAnchorPoint(Vec2(0.5f, 0.f));
    quality->setPosition(455, 174);
    _root->addChild(quality, 1, kQualityTag);

    auto* levelUp = OverlayUI::widget(_root, "Lv_up_btn");
    auto* unlock = OverlayUI::widget(_root, "unlock_btn");
    if (level > 0) {
        OverlayUI::setVisible(_root, "Lvup_info", true);
        OverlayUI::setText(_root, "LVuptext", std::to_string(level + 1));
        // The names hp_num, attack_num and def_num are used both under _root and inside this
        // panel, so the search starts from the panel to reach the inner ones.
        if (engine::Node* info = OverlayUI::node(_root, "Lvup_info")) {
            // Shows the gain of one level, as the value one level up minus the current value. With
            // an HPM of 100 and level 3 that is 14000 - 13000, shown as "+1000".
            OverlayUI::setText(info, "hp_num",
                               "+" + std::to_string(partners->getBlood(id, 1) - partners->getBlood(id, 0)));
            OverlayUI::setText(info, "attack_num",
                               "+" + std::to_string(partners->getAttack(id, 1) - partners->getAttack(id, 0)));
            OverlayUI::setText(info, "def_num", "+0"); // defence does not grow with the level
        }
        if (unlock) unlock->setVisible(false);
        // The same text and gold icon serve both states: the level-up cost here, the unlock price
        // in the locked branch below.
        OverlayUI::setText(_root, "Lvup_money", std::to_string(partners->getLevelUpMoney(id)));
        OverlayUI::setVisible(_root, "public_gold", true);
        if (levelUp) {
            levelUp->setVisible(true);
            // With a hero at level 5, a partner at level 4 can still be raised and one at level 5
            // cannot. onClickLevelUp() makes the same test, and the two must stay in step.
            if (level < PlayerInfoMgr::getInstance()->getPlayerLV()) {
                // Everything the greyed branch changes is set back here, because the partner shown
                // before may have been at the cap.
                levelUp->setEnabled(true);
                levelUp->setBright(true);
                levelUp->setTouchEnabled(true);
                levelUp->setColor(OverlayUI::kWhite);
            } else {
                // The hero's level is the cap.
                levelUp->setColor(OverlayUI::kGrey);
                levelUp->setBright(false);
                levelUp->setEnabled(false);
            }
        }
    } else {
        if (levelUp) levelUp->setVisible(false);
        if (unlock) unlock->setVisible(true);
        OverlayUI::setVisible(_root, "public_gold", true);
        OverlayUI::setText(_root, "Lvup_money", std::to_string(rowInt(row, "Price")));
        OverlayUI::setVisible(_root, "Lvup_info", false);
    }
}

// The sender is either a list button or the tutorial pointer, which calls this same handler. The
// id therefore comes from the tutorial step when the pointer is involved and from the button's
// name otherwise.
void OldHouse_Partner::onClickSelectAvatar(engine::Ref* sender, Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
    if (phase != Phase::ENDED) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    int id = 0;
    // While a pointer is up at this step, any button leads to partner 11, whichever one was
    // touched.
    if (tutorialStep() == kHouseStep && PartnerScreenGuide::find(this)) {
        id = kFirstPartner; // the first visit looks at the first partner
    } else if (node->getTag() == PartnerScreenGuide::kButtonTag) {
        id = tutorialStep() == kLateStep ? kLastPartner : kFirstPartner;
    } else {
        const std::string name = node->getName();
        if (name.rfind("Button", 0) != 0) return;
        // Skips the six letters of "Button", so "Button52" gives 52. A name without digits after
        // it gives 0, which the catalogue test below turns away unless a row has that id.
        id = std::atoi(name.c_str() + 6);
    }
    if (PartnerData::getInstance()->getPartnerInfo(id).empty()) return;
    setPetAvatar(id);
}

void OldHouse_Partner::onClickTouchAvatar(engine::Ref*, Phase phase) {
    if (phase != Phase::ENDED || !_shownPartner) return;
    if (_shownPartner->getFSM()) _shownPartner->getFSM()->doEvent("beHit");
    if (SoundManager::getInstance()->getIsEffectsOn())
        SoundManager::getInstance()->playCommonAttackSound(SoundManager::HIT_0);
}

// Puts the skill's text in the place of the partner's introduction. The introduction returns with
// the next setPetAvatar() call.
void OldHouse_Partner::onClickSkill_1(engine::Ref*, Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
    if (phase != Phase::ENDED) return;
    OverlayUI::setText(_root, "introduction_text",
                       rowText(PartnerData::getInstance()->getPartnerInfo(_selectedId), "SIntro1"));
}

void OldHouse_Partner::onClickSkill_2(engine::Ref*, Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
    if (phase != Phase::ENDED) return;
    OverlayUI::setText(_root, "introduction_text",
                       rowText(PartnerData::getInstance()->getPartnerInfo(_selectedId), "SIntro2"));
}

// The checks that cost nothing come first and the payment last, so a refused unlock takes no gold.
// After the payment nothing else can stop the unlock.
void OldHouse_Partner::onClickUnlock(engine::Ref*, Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
    if (phase != Phase::ENDED) return;
    auto* partners = PartnerInfoManager::getInstance();
    const int id = _selectedId;
    if (partners->getPartnerLv(id) > 0) return; // already unlocked
    const int price = rowInt(PartnerData::getInstance()->getPartnerInfo(id), "Price");
    // A price of 0 also stands for a missing row or column, so such a partner cannot be unlocked
    // for nothing.
    if (price <= 0 || !PlayerInfoMgr::getInstance()->expendMoney(price, kSourceUnlock)) return;
    OverlayUI::setVisible(_root, "Lv_up_btn", true);
    OverlayUI::setVisible(_root, "unlock_btn", false);
    updateMoney();
    OverlayUI::setVisible(_root, "Lock" + std::to_string(id), false);
    // Raises the level from 0 to 1 and saves it. It must come before setPetAvatar(), which would
    // otherwise still read level 0 and bring the unlock button back.
    partners->partnerLvUp(id);
    setPetAvatar(id);
}

void OldHouse_Partner::onClickLevelUp(engine::Ref*, Phase phase) {
    if (phase == Phase::BEGAN) {
        OverlayUI::playCommon(SoundManager::CLICK);
        // The pointer moves on to the close button at the press, before level or gold is looked
        // at, so the tutorial continues even if the release is refused for lack of gold.
        if (engine::Node* guide = PartnerScreenGuide::find(this)) {
            PartnerScreenGuide::remove(guide);
            setNewHandGuide(&OldHouse_Partner::onClickClose, Vec2(749, 384), PartnerScreenGuide::kCloseFrame);
        }
        return;
    }
    if (phase != Phase::ENDED) return;
    auto* partners = PartnerInfoManager::getInstance();
    const int id = _selectedId;
    const int level = partners->getPartnerLv(id);
    // Only an unlocked partner below the hero's level goes up (the pointer of the first visit
    // must not bypass the greyed button).
    if (level < 1 || level >= PlayerInfoMgr::getInstance()->getPlayerLV()) return;
    // The cost is worked out from the level before the raise, and when the payment fails the level
    // stays as it was.
    if (!PlayerInfoMgr::getInstance()->expendMoney(partners->getLevelUpMoney(id), kSourceLevelUp)) return;
    partners->partnerLvUp(id);
    // Redraws the statistics, the next cost and the button, which turns grey if this raise reached
    // the hero's level.
    setPetAvatar(id);
    updateMoney();
    OverlayUI::playCommon(SoundManager::LEVELUP_SUCCESS);
}

void OldHouse_Partner::onClickClose(engine::Ref*, Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
    if (phase != Phase::ENDED) return;
    // Read once, before the step is saved below, so that the later test still sees the step the
    // touch began with.
    const int step = tutorialStep();
    if (step == kHouseStep) {
        // The new step is stored before the notification goes out, so observers that read the save
        // find step 4.
        QebSaveData::getInstance()->setIntegerForKey(PlayerInfoMgr::getInstance()->getSaveFileStr(kStepKey),
                                                     kHouseStep + 1);
        engine::NotificationCenter::getInstance()->postNotification(kRewardsNotification);
    }
    // With a pointer still up at step 3, this release stores the step and posts the notification
    // but leaves the screen open.
    if (step == kHouseStep && PartnerScreenGuide::find(this)) return;
    PartnerScreenGuide::removeFrom(this, PartnerScreenGuide::kCloseTag);
    // Removal from the parent may drop the last reference; the hold keeps the object alive until
    // this method has returned.
    engine::RefPtr<OldHouse_Partner> hold(this);
    removeFromParent();
}

void OldHouse_Partner::updateMoney() {
    OverlayUI::setText(_root, "money_all", std::to_string(PlayerInfoMgr::getInstance()->getMoney()));
}
