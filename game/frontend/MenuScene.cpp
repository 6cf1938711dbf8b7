/*
 * Runs the main menu. init() loads the layout, binds its buttons, starts the tutorial pointer and
 * the music, listens for notifications and lastly runs the menu-created hook. Screen buttons play
 * a sound on touch down and on release pass a name to HubScreens with the menu as hub. The
 * tutorial pointer is a tagged child whose own button forwards touch phases to a callback;
 * removeNewHandGuide() takes it away. showDailyAward() weighs the stored login time against the
 * clock. registerScreen() must have run before the menu can be opened by name or reached from a
 * battle.
 */
#include "game/frontend/MenuScene.h"

#include <cstdlib>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/host/FocusNavigator.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UIHelper.h"
#include "game/battle/BattleExits.h"
#include "game/foundation/QebSaveData.h"
#include "game/foundation/SoundManager.h"
#include "game/frontend/AchievementData.h"
#include "game/frontend/FrontendRules.h"
#include "game/frontend/HubScreens.h"
#include "game/frontend/NewHandPointer.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/profile/ItemMgr.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/ui/CenterMsg.h"
#include "game/ui/OverlayUI.h"

namespace {

constexpr const char* kLayoutName = "SceneUI/MenuScene";
// createScene() adds the menu under this name and menuOf() finds it again by it, so the two must
// agree.
constexpr const char* kMenuLayerName = "MenuScene";
constexpr int kStringBackpackFull = 151;
constexpr int kGiftReason = 3;

// How one tutorial pointer looks: the frame's picture, anchor and scale, and the place of the
// finger measured from the guide node.
struct PointerLook {
    const char* picture;
    engine::Vec2 anchor;
    engine::Vec2 scale;
    engine::Vec2 finger;
};

// Chooses the look by pointer name; a name not listed gets the plain look at the end.
PointerLook lookOf(const std::string& name) {
    const engine::Vec2 lowerLeft(0.f, 0.f);
    const engine::Vec2 centre(0.5f, 0.5f);
    if (name == "newHand_heroHouseBtn")
        return {"newHandGuide_frame4.png", lowerLeft, {0.7f, 0.8f}, {70, -15}};
    if (name == "newHand_OldHouseBtn") return {"newHandGuide_frame4.png", lowerLeft, {1.0f, 0.9f}, {70, -15}};
    if (name == "newHand_formationBtn") return {"newHandGuide_frame4.png", centre, {0.7f, 0.8f}, {-30, -150}};
    if (name == "newHand_fightBtn1") return {"newHandGuide_frame6.png", centre, {0.8f, 0.7f}, {-30, -130}};
    // Left by the hero house at the end of its guide, at the foot of the screen.
    if (name == "newHand_fightBtnFromHouse")
        return {"newHandGuide_frame6.png", centre, {1.f, 1.f}, {10, -40}};
    return {"newHandGuide_frame4.png", lowerLeft, {1.f, 1.f}, {70, -15}};
}

int tutorialStep() {
    auto* profile = PlayerInfoMgr::getInstance();
    // With no slot loaded there is no entry to read, so a fixed 4 is returned. A loaded slot
    // without the entry counts as step 0.
    if (!profile->getIsSlotLoaded()) return 4;
    return QebSaveData::getInstance()->getIntegerForKey(profile->getSaveFileStr("NewHandGuideStep"), 0);
}

// A modal layer holding a layout, so touches behind it go nowhere.
class GiftPanel : public engine::Layer {
public:
    static GiftPanel* create() {
        auto* p = new GiftPanel();
        if (p->init()) {
            p->autorelease();
            return p;
        }
        delete p;
        return nullptr;
    }
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }
};

} // namespace

// The scene is returned even when the menu could not be built. menuOf() then finds nothing, and
// openOverFreshHub() falls back on the scene itself.
engine::Scene* MenuScene::createScene() {
    auto* scene = engine::Scene::create();
    if (MenuScene* menu = create()) scene->addChild(menu, 0, kMenuLayerName);
    return scene;
}

MenuScene* MenuScene::create() {
    auto* m = new MenuScene();
    if (m->init()) {
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

// Takes either the menu or the scene that holds it. The cast turns a different node of the same
// name into nullptr.
MenuScene* MenuScene::menuOf(engine::Node* scene) {
    if (!scene) return nullptr;
    if (auto* self = dynamic_cast<MenuScene*>(scene)) return self;
    return dynamic_cast<MenuScene*>(scene->getChildByName(kMenuLayerName));
}

MenuScene::~MenuScene() {
    // The observers capture a bare this, so they have to go before the menu does; a later
    // notification would call into a dead object.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

bool MenuScene::init() {
    if (!Layer::init()) return false;
    setName(kMenuLayerName);
    auto* director = engine::Director::getInstance();
    _layout = engine::ui::LayoutReader::createNode(kLayoutName);
    _layout->setPosition(director->getVisibleOrigin());
    // The panel may be absent, which is why its later uses test it first.
    _guidePanel = engine::ui::UIHelper::seekNodeByNameOrNull(_layout, "Panel_1");
    if (!_guidePanel) engine::log("MenuScene: the layout has no Panel_1");
    bindButtons();
    colourSwitches();
    engine::FocusNavigator::setDefaultWidget(this, OverlayUI::node(_layout, "battle"));
    engine::FocusNavigator::setBackWidget(this, OverlayUI::node(_layout, "back"));

    addChild(_layout);
    engine::ui::ActionTimeline* timeline = engine::ui::LayoutReader::createTimeline(kLayoutName);
    _layout->runAction(timeline);
    timeline->gotoFrameAndPlay(0, true);
    updateMoney();
    auto* centre = engine::NotificationCenter::getInstance();
    // The line above sets the gold once; from here on each "updateMoney" notification refreshes
    // it.
    centre->addObserver(this, "updateMoney", [this](engine::Ref*) { updateMoney(); });

    // Comes after addChild(_layout), because the pointer is placed by its button's world position,
    // which takes in the menu only once the layout hangs under it.
    showTutorial();

    centre->addObserver(this, "newHandGuideForPartners", [this](engine::Ref*) { newHandGuideForPartners(); });
    centre->addObserver(this, "newHandGuideForRewards", [this](engine::Ref*) { newHandGuideForRewards(); });
    centre->addObserver(this, "checkTaskStatus", [this](engine::Ref*) { checkTaskStatus(); });

    // The achievement records are set up for a loaded slot; without one they are left alone.
    if (PlayerInfoMgr::getInstance()->getIsSlotLoaded()) {
        AchievementData::getInstance()->initRecord();
        AchievementData::getInstance()->sortAchievementData();
    }
    SoundManager::getInstance()->playBGM(SoundManager::BGM_SCENE);
    // The task box and the login gift fill themselves in here.
    HubScreens::runHook(HubScreens::kHookMenuCreated, this);
    return true;
}

engine::ui::Widget* MenuScene::widget(const std::string& name) const {
    return OverlayUI::widget(_layout, name);
}

void MenuScene::bindButtons() {
    // Wraps a member handler for OverlayUI::bind() and drops the sender, so one handler can serve
    // both a hub button and the tutorial pointer, which pass the same phases.
    auto bindTo = [this](const char* name, void (MenuScene::*handler)(Phase)) {
        OverlayUI::bind(_layout, name, [this, handler](engine::Ref*, Phase p) { (this->*handler)(p); });
    };
    bindTo("battle", &MenuScene::onClickBattle);
    bindTo("shop", &MenuScene::onClickStore);
    bindTo("setFighting", &MenuScene::onClickSetFighting);
    bindTo("heroHouse", &MenuScene::onClickHeroHouse);
    bindTo("achievement", &MenuScene::onClickAchievement);
    bindTo("partnerHouse", &MenuScene::onClickPartnerHouse);
    bindTo("login_gift", &MenuScene::onClickLoginGift);
    bindTo("task_box", &MenuScene::onClickTaskUI);
    bindTo("back", &MenuScene::onClickBack);
    bindTo("bgMusicOn", &MenuScene::onClickBgMusic);
    bindTo("soundOn", &MenuScene::onClickSound);
    // The two sound switches are not in this list: they act on touch down and show their state by
    // colour.
    for (const char* name : {"battle", "shop", "setFighting", "heroHouse", "achievement", "partnerHouse",
                             "task_box", "login_gift", "back"}) {
        // A button the layout lacks is skipped.
        if (auto* w = engine::ui::UIHelper::seekWidgetByNameOrNull(_layout, name))
            w->setPressedActionEnabled(true);
    }
}

// White means on, grey means off. The colours follow SoundManager's state, so this must run again
// after each toggle.
void MenuScene::colourSwitches() {
    auto* sound = SoundManager::getInstance();
    if (auto* w = engine::ui::UIHelper::seekWidgetByNameOrNull(_layout, "bgMusicOn"))
        w->setColor(sound->getIsMusicOn() ? OverlayUI::kWhite : OverlayUI::kGrey);
    if (auto* w = engine::ui::UIHelper::seekWidgetByNameOrNull(_layout, "soundOn"))
        w->setColor(sound->getIsEffectsOn() ? OverlayUI::kWhite : OverlayUI::kGrey);
}

void MenuScene::updateMoney() {
    OverlayUI::setText(_layout, "moneyTxt",
                       FrontendRules::goldText(PlayerInfoMgr::getInstance()->getMoney()));
}

void MenuScene::openScreen(const char* name) {
    // The menu passes itself as hub: a layer screen becomes its child, while a scene screen
    // replaces the scene the menu is in.
    HubScreens::open(name, this);
}

// ---- buttons ----

void MenuScene::onClickBattle(Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::FIGHT);
    if (phase != Phase::ENDED) return;
    // Opening the stages may replace the running scene and drop the last reference to this menu;
    // hold keeps it alive until the handler returns. Unlike the other screen buttons, this one
    // takes the pointer away on release, not on touch down.
    engine::RefPtr<MenuScene> hold(this);
    removeNewHandGuide();
    openScreen(HubScreens::kStages);
}

void MenuScene::onClickStore(Phase phase) {
    if (phase == Phase::BEGAN) {
        OverlayUI::playCommon(SoundManager::CHANGE_SCENE);
        // When the touch came through the pointer's own button, this just hides it, so the release
        // still arrives and opens the screen below.
        removeNewHandGuide();
    }
    if (phase == Phase::ENDED) openScreen(HubScreens::kStore);
}

void MenuScene::onClickSetFighting(Phase phase) {
    if (phase == Phase::BEGAN) {
        OverlayUI::playCommon(SoundManager::CHANGE_SCENE);
        removeNewHandGuide();
    }
    if (phase == Phase::ENDED) openScreen(HubScreens::kFormation);
}

void MenuScene::onClickHeroHouse(Phase phase) {
    if (phase == Phase::BEGAN) {
        OverlayUI::playCommon(SoundManager::CHANGE_SCENE);
        removeNewHandGuide();
    }
    if (phase == Phase::ENDED) openScreen(HubScreens::kHeroHouse);
}

void MenuScene::onClickAchievement(Phase phase) {
    if (phase == Phase::BEGAN) {
        OverlayUI::playCommon(SoundManager::CHANGE_SCENE);
        removeNewHandGuide();
    }
    if (phase == Phase::ENDED) openScreen(HubScreens::kAchievements);
}

void MenuScene::onClickPartnerHouse(Phase phase) {
    if (phase == Phase::BEGAN) {
        OverlayUI::playCommon(SoundManager::CHANGE_SCENE);
        removeNewHandGuide();
    }
    if (phase == Phase::ENDED) openScreen(HubScreens::kPartnerHouse);
}

void MenuScene::onClickTaskUI(Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
    if (phase == Phase::ENDED) openScreen(HubScreens::kTasks);
}

void MenuScene::onClickLoginGift(Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
    if (phase != Phase::ENDED) return;
    // False means that no hook is set. A hook that ran but gave no gift still returns true.
    if (!HubScreens::runHook(HubScreens::kHookLoginGiftTaken, this))
        engine::log("MenuScene: the login gift has no handler");
}

void MenuScene::onClickBack(Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CHANGE_SCENE);
    if (phase == Phase::ENDED) openScreen(HubScreens::kStart);
}

void MenuScene::onClickBgMusic(Phase phase) {
    // Acting on touch down and ignoring the other phases makes one tap toggle once.
    if (phase != Phase::BEGAN) return;
    // The track passed here is the one init() started.
    SoundManager::getInstance()->toggleMusic(SoundManager::BGM_SCENE);
    colourSwitches();
}

void MenuScene::onClickSound(Phase phase) {
    if (phase != Phase::BEGAN) return;
    SoundManager::getInstance()->toggleEffects();
    colourSwitches();
}

// ---- tutorial ----

void MenuScene::showTutorial() {
    auto* profile = PlayerInfoMgr::getInstance();
    // Without a loaded slot the partners count as 0, and tutorialStep() gives 4.
    const int unlocked =
        profile->getIsSlotLoaded() ? PartnerInfoManager::getInstance()->getUnlockPartnerNum() : 0;
    const auto guide = FrontendRules::menuGuide(tutorialStep(), profile->getNowMaxFubenID(), unlocked);
    auto on = [this](void (MenuScene::*handler)(Phase)) {
        return [this, handler](Phase p) { (this->*handler)(p); };
    };
    using G = FrontendRules::MenuGuide;
    // The daily check runs for HeroHouse and None. The other three guides skip it together with
    // its raid refill, and leave the stored login time as it was.
    switch (guide) {
    case G::HeroHouse:
        showDailyAward();
        setNewHandGuide("newHand_heroHouseBtn", on(&MenuScene::onClickHeroHouse), widget("heroHouse"));
        break;
    case G::Fight:
        if (_guidePanel) _guidePanel->setVisible(false);
        setNewHandGuide("newHand_fightBtn1", on(&MenuScene::onClickBattle), widget("battle"));
        break;
    case G::Formation:
        setNewHandGuide("newHand_formationBtn", on(&MenuScene::onClickSetFighting), widget("setFighting"));
        break;
    case G::PartnerHouse:
        setNewHandGuide("newHand_OldHouseBtn", on(&MenuScene::onClickPartnerHouse), widget("partnerHouse"));
        break;
    case G::None:
        if (_guidePanel) _guidePanel->setVisible(false);
        showDailyAward();
        break;
    }
}

// Puts a pointer on target: a guide node at the target's place, holding a touchable frame and a
// finger above it. The callback receives the frame's touch phases, so a hub button's own handler
// can be passed in.
void MenuScene::setNewHandGuide(const std::string& name, GuideCallback callback, engine::Node* target) {
    // One pointer at a time: the tag is how getNewHandGuide() and removeNewHandGuide() find it.
    removeChildByTag(kGuideTag);
    const PointerLook look = lookOf(name);
    engine::Node* guide = engine::Node::create();
    guide->setName("newHandGuide");
    if (target) {
        // A position is given in the parent's space, so it goes to world space and from there into
        // the menu's. With plain offsets, a target at (20, 30) in a parent at (100, 50) is at
        // (120, 80) in the world, and at the same point in a menu at (0, 0).
        guide->setPosition(convertToNodeSpace(
            target->getParent() ? target->getParent()->convertToWorldSpace(target->getPosition())
                                : target->getPosition()));
    } else {
        // The pointer is still added, at the guide node's starting position.
        engine::log("MenuScene: pointer %s has no target", name.c_str());
    }
    // Holds a reference while the guide is being put together, until addChild() makes the menu its
    // owner.
    engine::RefPtr<engine::Node> keep(guide);
    auto* frame = NewHandPointer::createFrame(look.picture, look.anchor, look.scale, nullptr);
    frame->setName(name);
    // The pointer's touch is its own: its handler takes "Panel_1" away on touch down, and the
    // same touch must not go on to the hub button below and open the screen a second time.
    frame->setSwallowTouches(true);
    // guide is captured as a bare pointer on purpose. It owns the frame, which owns this listener,
    // so a counted reference here would close a circle and neither would be freed.
    frame->addTouchEventListener([this, callback, guide](engine::Ref*, Phase phase) {
        engine::RefPtr<MenuScene> hold(this);
        // The callback may take the pointer away (onClickBattle does on touch up): keep it until
        // this handler is done with it.
        engine::RefPtr<engine::Node> holdGuide(guide);
        if (callback) callback(phase);
        // A pointer taken away while its own button was held goes once the touch is over.
        if ((phase == Phase::ENDED || phase == Phase::CANCELLED) && !guide->isVisible() && guide->getParent())
            guide->removeFromParent();
    });
    guide->addChild(frame, 0);
    engine::Node* finger = NewHandPointer::createFinger();
    finger->setPosition(look.finger);
    // The finger's order 1 draws it over the frame's 0.
    guide->addChild(finger, 1);
    addChild(guide, kGuideZOrder, kGuideTag);
}

void MenuScene::setNewHandGuide(const std::string& name, engine::Node* target) {
    // For callers without a handler of their own: the pointer's name decides which screen opens.
    // The name is captured by value because the listener outlives this call.
    setNewHandGuide(
        name, [this, name](Phase p) { onClickNewHandGuide(name, p); }, target);
}

engine::Node* MenuScene::getNewHandGuide() const {
    engine::Node* g = getChildByTag(kGuideTag);
    // A guide hidden by removeNewHandGuide() and waiting for its touch to end already counts as
    // gone.
    return g && g->isVisible() ? g : nullptr;
}

// Takes the pointer away at once, or in two steps when its own button is being pressed. On touch
// down the guide is hidden; on release the callback opens the screen, and the listener from
// setNewHandGuide() then removes the guide. Removing it at touch down would take the button away
// before its release could be handled.
void MenuScene::removeNewHandGuide() {
    if (engine::Node* guide = getChildByTag(kGuideTag)) {
        bool held = false;
        for (engine::Node* c : guide->getChildren())
            if (auto* w = dynamic_cast<engine::ui::Widget*>(c)) held |= w->isHighlighted();
        // Its own button still held: hidden now, gone when the touch ends.
        if (held)
            guide->setVisible(false);
        else
            guide->removeFromParent();
    }
    // Runs with or without a pointer, so the panel stops taking touches in both cases.
    if (auto* panel = dynamic_cast<engine::ui::Widget*>(_guidePanel)) panel->setTouchEnabled(false);
}

// Removes the pointer on touch down and opens the screen on release. A name that matches none of
// those below opens nothing.
void MenuScene::onClickNewHandGuide(const std::string& name, Phase phase) {
    if (phase == Phase::BEGAN) {
        OverlayUI::playCommon(SoundManager::CLICK);
        removeNewHandGuide();
        return;
    }
    if (phase != Phase::ENDED) return;
    // The stages screen may replace the scene, so the menu is held here as in onClickBattle().
    engine::RefPtr<MenuScene> hold(this);
    if (name == "newHand_heroHouseBtn")
        openScreen(HubScreens::kHeroHouse);
    else if (name == "newHand_formationBtn")
        openScreen(HubScreens::kFormation);
    else if (name == "newHand_fightBtn1" || name == "newHand_fightBtnFromHouse")
        openScreen(HubScreens::kStages);
}

void MenuScene::newHandGuideForPartners() {
    // The observer goes first, so the notification is answered once for each menu.
    engine::NotificationCenter::getInstance()->removeObserver(this, "newHandGuideForPartners");
    if (auto* panel = dynamic_cast<engine::ui::Widget*>(_guidePanel)) {
        // init() may have hidden the panel, and removeNewHandGuide() may have switched off its
        // touches, so both are turned back on.
        panel->setTouchEnabled(true);
        panel->setVisible(true);
    }
    setNewHandGuide(
        "newHand_OldHouseBtn", [this](Phase p) { onClickPartnerHouse(p); }, widget("partnerHouse"));
}

// Shows the tutorial gift in a modal panel, once for each menu. The gift itself is handed over by
// onClickAcceptGift(); closing the panel gives nothing.
void MenuScene::newHandGuideForRewards() {
    engine::NotificationCenter::getInstance()->removeObserver(this, "newHandGuideForRewards");
    GiftPanel* panel = GiftPanel::create();
    if (!panel) return;
    panel->setName("New_hand_Gift");
    panel->setTouchEnabled(true);
    engine::Node* layout = engine::ui::LayoutReader::createNode("UI/New_hand_Gift");
    layout->setPosition(engine::Director::getInstance()->getVisibleOrigin());
    panel->addChild(layout);
    engine::ui::ActionTimeline* timeline = engine::ui::LayoutReader::createTimeline("UI/New_hand_Gift");
    layout->runAction(timeline);
    timeline->gotoFrameAndPlay(0, false);
    OverlayUI::bind(layout, "close_btn", [this](engine::Ref*, Phase p) {
        if (p == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
        if (p == Phase::ENDED) closeGift();
    });
    OverlayUI::bind(layout, "accept", [this](engine::Ref*, Phase p) { onClickAcceptGift(p); });
    // The panel gets focus targets of its own, so keys and controller work on its buttons:
    // "accept" by default, "close_btn" for back.
    engine::FocusNavigator::markScreen(panel);
    engine::FocusNavigator::setDefaultWidget(panel, OverlayUI::node(layout, "accept"));
    engine::FocusNavigator::setBackWidget(panel, OverlayUI::node(layout, "close_btn"));
    // closeGift() finds the panel by this tag.
    addChild(panel, kLayerZOrder, kGiftTag);
}

void MenuScene::closeGift() {
    // With no panel under the tag nothing happens, so a repeated close does no harm.
    if (engine::Node* gift = getChildByTag(kGiftTag)) gift->removeFromParent();
}

void MenuScene::onClickAcceptGift(Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::BUY_GOLD);
    if (phase != Phase::ENDED) return;
    engine::RefPtr<MenuScene> hold(this);
    auto* items = ItemMgr::getInstance();
    // Room is checked before anything is given. A full backpack shows the message and leaves the
    // panel open, so the player can still press accept again.
    if (items->chkCanGetItem(kTutorialGiftPack)) {
        items->gainItem(kTutorialGiftPack, 1, kGiftReason);
        closeGift();
    } else {
        CenterMsg::show(this, kStringBackpackFull);
    }
}

void MenuScene::checkTaskStatus() {
    // The result is not used: with no task hook set, the notification simply has no effect.
    HubScreens::runHook(HubScreens::kHookTaskStatus, this);
}

// ---- daily award ----

void MenuScene::showDailyAward() {
    auto* profile = PlayerInfoMgr::getInstance();
    if (!profile->getIsSlotLoaded()) return;
    auto* store = engine::UserDefault::getInstance();
    // The key belongs to the loaded slot, so each save keeps its own daily check.
    const std::string lastKey = profile->getSaveFileStr(kLastLoginKey);
    const std::time_t now = engine::Clock::now();
    const std::time_t last = store->getIntegerForKey(lastKey, 0);
    // The time seen and the raid refill are stored as one, like every other action's writes.
    engine::UserDefault::Transaction tx(*store);
    // On the same day the stored time is just brought up to date: 09:00 becomes 18:00, with no
    // refill and no award.
    if (!FrontendRules::isNewLocalDay(last, now)) {
        store->setIntegerForKey(lastKey, static_cast<int>(now));
        tx.commit();
        return;
    }
    // An earlier day also counts as a different one, so the order needs its own test. With the
    // 10th stored and the clock on the 9th, nothing is paid and the 10th stays; back on the 10th
    // it is the same day again.
    if (now < last) {
        // The clock went back to an earlier day: that day was paid already. The later time
        // stays, so going forward again does not pay twice either.
        engine::log("MenuScene: the clock is before the last daily check (%lld < %lld); no daily award",
                    static_cast<long long>(now), static_cast<long long>(last));
        // Leaving without commit() loses nothing, as no value has been written on this path.
        return;
    }
    // The refill comes before the award test, so a new day brings it even when no award panel
    // opens.
    profile->setRaidFubenTodayCount(0, true);
    const int claimed =
        QebSaveData::getInstance()->getIntegerForKey(profile->getSaveFileStr(kDailyAwardKey), 0);
    // Counts from 0 to 4 open the panel; from 5 on it stays shut. The registration test matters
    // because open() would otherwise put its "not yet" message over the menu unasked.
    if (claimed <= 4 && HubScreens::isRegistered(HubScreens::kDailyAward))
        HubScreens::open(HubScreens::kDailyAward, this);
    // Written whether or not the panel opened, so the next menu today takes the same-day path
    // above.
    store->setIntegerForKey(lastKey, static_cast<int>(now));
    tx.commit();
}

// ---- registration ----

void MenuScene::registerScreen() {
    HubScreens::Entry entry;
    entry.name = HubScreens::kMenu;
    // The factory builds a new menu on each opening, so init() reads the gold, tutorial step and
    // daily state afresh.
    entry.createScene = [] { return createScene(); };
    HubScreens::add(std::move(entry));
    // Makes layers opened over a fresh menu children of the MenuScene, just as openScreen() does,
    // and not of the bare scene around it.
    HubScreens::setHubOfScene([](engine::Scene* scene) -> engine::Node* { return menuOf(scene); });

    using D = BattleExits::Destination;
    // Each route holds just a name, looked up when the route is taken, so the screens it leads to
    // may be registered after this call.
    BattleExits::setRoute(D::MAIN_MENU, [] { HubScreens::openOverFreshHub(HubScreens::kMenu); });
    BattleExits::setRoute(D::HERO_HOUSE, [] { HubScreens::openOverFreshHub(HubScreens::kHeroHouse); });
    BattleExits::setRoute(D::PARTNER_HOUSE, [] { HubScreens::openOverFreshHub(HubScreens::kPartnerHouse); });
    BattleExits::setRoute(D::FORMATION, [] { HubScreens::openOverFreshHub(HubScreens::kFormation); });
    BattleExits::setRoute(D::STORE, [] { HubScreens::openOverFreshHub(HubScreens::kStore); });
}
