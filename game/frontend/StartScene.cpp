/*
 * Builds the title layout, binds its buttons, and swaps the start node for the list of save slots
 * once start is touched. findSave reads both slots from the store and decides which slot buttons
 * show, so it runs again after a deletion. onStart loads the chosen slot into the shared profile
 * manager and leaves for the tutorial battle or the menu. A deletion takes a detour through a
 * message box, whose confirmation comes back as a notification to deleteSave.
 */
#include "game/frontend/StartScene.h"

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/host/FocusNavigator.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UIHelper.h"
#include "game/battle/BattleEntry.h"
#include "game/battle/BattleInfoMgr.h"
#include "game/battle/MapInfoMgr.h"
#include "game/foundation/AndroidEventMgr.h"
#include "game/foundation/QebSaveData.h"
#include "game/foundation/SoundManager.h"
#include "game/foundation/StageId.h"
#include "game/foundation/StringTable.h"
#include "game/frontend/AchievementData.h"
#include "game/frontend/FrontendRules.h"
#include "game/frontend/HubScreens.h"
#include "game/frontend/InfoPanel.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/ui/MessageBox.h"
#include "game/ui/OverlayUI.h"

namespace {

constexpr const char* kLayoutName = "SceneUI/StartScene";
constexpr const char* kDeleteSave = "deleteSave";
constexpr float kSingleSlotShift = 40.f;

// Builds the store key of one slot entry: slot 2 with "stageInfo" gives "Save2_stageInfo".
// deleteSave spells the same "Save2" prefix by hand, so the two must change together.
std::string slotKey(int slot, const char* entry) {
    return "Save" + std::to_string(slot) + "_" + entry;
}

} // namespace

engine::Scene* StartScene::createScene() {
    auto* scene = engine::Scene::create();
    if (StartScene* start = create()) scene->addChild(start, 0, "StartScene");
    return scene;
}

// Only a scene whose init succeeded goes to the autorelease pool. A failed one is deleted here and
// null returned, which createScene answers with a scene that has no start layer.
StartScene* StartScene::create() {
    auto* s = new StartScene();
    if (s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

StartScene::~StartScene() {
    // The observers are filed under this pointer and their lambdas capture it. A delete request
    // that was never confirmed is still registered at this point and must not outlive the object.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

void StartScene::registerScreen() {
    HubScreens::Entry entry;
    entry.name = HubScreens::kStart;
    entry.createScene = [] { return createScene(); };
    HubScreens::add(std::move(entry));
}

bool StartScene::init() {
    if (!Layer::init()) return false;
    setName("StartScene");
    // Every fighter's skeleton, in the order the battle expects them.
    BattleEntry::preloadArmatures();
    auto* sound = SoundManager::getInstance();
    sound->init();
    sound->playBGM(SoundManager::BGM_SCENE);

    _layout = engine::ui::LayoutReader::createNode(kLayoutName);
    _layout->setPosition(engine::Director::getInstance()->getVisibleOrigin());
    addChild(_layout);
    // Needs the finished layout, and the colouring further down needs the sound manager
    // initialised above, since it reads the switch states from there.
    bindWidgets();
    if (auto* out = engine::ui::UIHelper::seekWidgetByNameOrNull(_layout, "outBtn"))
        out->setColor(OverlayUI::kGrey);
    colourSwitches();

    OverlayUI::setText(_layout, "verText", AndroidEventMgr::getInstance()->GetVerStr());
    auto* more = engine::ui::Button::create("moregame.png", "moregame.png");
    more->setName("moregameBtn");
    more->setScale(0.7f);
    more->setTitleFontSize(25);
    more->setPosition(engine::Vec2(740, 440));
    more->setPressedActionEnabled(true);
    more->setTouchEnabled(true);
    more->addTouchEventListener([](engine::Ref*, Phase phase) {
        if (phase != Phase::ENDED) return;
        OverlayUI::playCommon(SoundManager::START_GAME);
        AndroidEventMgr::getInstance()->viewMoreGames();
    });
    _layout->addChild(more);
    // Keys start on the start button.
    engine::FocusNavigator::setDefaultWidget(this, OverlayUI::node(_layout, "startBtn"));
    return true;
}

void StartScene::bindWidgets() {
    // Acts at touch down and plays no sound itself, as openUI does that. The handler is captured
    // by value because this helper is gone by the time a touch arrives.
    auto down = [this](const char* name, auto handler) {
        OverlayUI::bind(_layout, name, [handler](engine::Ref*, Phase p) {
            if (p == Phase::BEGAN) handler();
        });
    };
    OverlayUI::bind(_layout, "startBtn", [this](engine::Ref*, Phase p) { startGame(p); });
    OverlayUI::bind(_layout, "outBtn", [this](engine::Ref*, Phase p) { exitGame(p); });
    down("help_btn", [this] { openUI("UI/help_UI"); });
    down("about_btn", [this] { openUI("UI/about_UI"); });
    OverlayUI::bind(_layout, "bgMusicOn", [this](engine::Ref*, Phase p) { onClickBgMusic(p); });
    OverlayUI::bind(_layout, "soundOn", [this](engine::Ref*, Phase p) { onClickSound(p); });

    // Slot buttons sound at touch down but act on release, unlike the help and about buttons
    // above.
    auto onUp = [this](const char* name, auto handler) {
        OverlayUI::bind(_layout, name, [handler](engine::Ref*, Phase p) {
            if (p == Phase::BEGAN) OverlayUI::playCommon(SoundManager::START_GAME);
            if (p == Phase::ENDED) handler();
        });
    };
    onUp("savebtn01", [this] { chooseNewSave(1); });
    onUp("savebtn02", [this] { chooseNewSave(2); });
    onUp("savespe01", [this] { chooseSave(1); });
    onUp("savespe02", [this] { chooseSave(2); });
    for (int slot = 1; slot <= 2; ++slot) {
        const std::string panel = slot == 1 ? "savespe01" : "savespe02";
        engine::Node* p = engine::ui::UIHelper::seekNodeByNameOrNull(_layout, panel);
        // Both slot panels have a child named "savedel", so the search starts at the panel. A
        // search from the layout could not tell the two apart.
        auto* del = p ? engine::ui::UIHelper::seekWidgetByNameOrNull(p, "savedel") : nullptr;
        if (!del) {
            engine::log("StartScene: %s has no savedel", panel.c_str());
            continue;
        }
        del->setTouchEnabled(true);
        del->setPressedActionEnabled(true);
        del->addTouchEventListener([this, slot](engine::Ref*, Phase p) {
            if (p == Phase::BEGAN) OverlayUI::playCommon(SoundManager::START_GAME);
            if (p == Phase::ENDED) delSave(slot);
        });
        // Stays hidden until fillSlot shows it for a slot that holds a save.
        del->setVisible(false);
    }
    for (const char* name : {"startBtn", "outBtn", "help_btn", "about_btn", "savebtn01", "savebtn02"})
        if (auto* w = engine::ui::UIHelper::seekWidgetByNameOrNull(_layout, name))
            w->setPressedActionEnabled(true);
    // The slot buttons appear only when findSave lists the slots after the start button.
    for (const char* name : {"savebtn01", "savebtn02", "savespe01", "savespe02"})
        OverlayUI::setVisible(_layout, name, false);
}

// Tints each switch white when on and grey when off, reading the state from the sound manager. It
// has to run after every toggle, as nothing else refreshes the colours.
void StartScene::colourSwitches() {
    auto* sound = SoundManager::getInstance();
    if (auto* w = engine::ui::UIHelper::seekWidgetByNameOrNull(_layout, "bgMusicOn"))
        w->setColor(sound->getIsMusicOn() ? OverlayUI::kWhite : OverlayUI::kGrey);
    if (auto* w = engine::ui::UIHelper::seekWidgetByNameOrNull(_layout, "soundOn"))
        w->setColor(sound->getIsEffectsOn() ? OverlayUI::kWhite : OverlayUI::kGrey);
}

void StartScene::startGame(Phase phase) {
    // The achievement catalogue is read afresh on every touch of the start button.
    AchievementData::getInstance()->init();
    if (phase != Phase::BEGAN) return;
    OverlayUI::playCommon(SoundManager::START_GAME);
    OverlayUI::setVisible(_layout, "startNode", false);
    findSave();
}

void StartScene::exitGame(Phase phase) {
    if (phase != Phase::ENDED) return;
    OverlayUI::playCommon(SoundManager::START_GAME);
    AndroidEventMgr::getInstance()->ExitGame();
}

void StartScene::openUI(const std::string& layout) {
    OverlayUI::playCommon(SoundManager::CLICK);
    if (InfoPanel* panel = InfoPanel::create(layout)) addChild(panel, kPanelZOrder);
}

// Searches inside the given panel because both panels use the same label names. The chapter and
// stage of the highest stage in the record go to separate labels with a dash between them, so
// chapter 2, stage 3 reads "2", "-", "3". A missing panel is skipped.
void StartScene::fillSlot(const char* panelName, const std::string& record, int level) {
    engine::Node* panel = engine::ui::UIHelper::seekNodeByNameOrNull(_layout, panelName);
    if (!panel) return;
    const StageId highest(FrontendRules::highestStageOf(record));
    OverlayUI::setText(panel, "saveLV", std::to_string(level));
    OverlayUI::setText(panel, "saveFB", std::to_string(highest.chapter()));
    OverlayUI::setText(panel, "save_", "-");
    OverlayUI::setText(panel, "saveStage", std::to_string(highest.stage()));
    OverlayUI::setVisible(panel, "savedel", true);
}

void StartScene::findSave() {
    auto* store = QebSaveData::getInstance();
    // A slot with no entries yields the record "0" and level 0. Only the two records decide what
    // is listed; the levels are just shown.
    _record1 = store->getStringForKey(slotKey(1, "stageInfo"), "0");
    _level1 = store->getIntegerForKey(slotKey(1, "playerLV"), 0);
    _record2 = store->getStringForKey(slotKey(2, "stageInfo"), "0");
    _level2 = store->getIntegerForKey(slotKey(2, "playerLV"), 0);
    const auto listing = FrontendRules::listSlots(_record1, _record2);
    OverlayUI::setVisible(_layout, "savebtn01", listing.newGame1);
    OverlayUI::setVisible(_layout, "savespe01", listing.continue1);
    OverlayUI::setVisible(_layout, "savebtn02", listing.newGame2);
    OverlayUI::setVisible(_layout, "savespe02", listing.continue2);
    // Key focus moves on from the start button to slot 1: its continue panel if it holds a save,
    // otherwise its new-game button.
    engine::FocusNavigator::setDefaultWidget(
        this, OverlayUI::node(_layout, listing.continue1 ? "savespe01" : "savebtn01"));
    if (listing.continue1) fillSlot("savespe01", _record1, _level1);
    if (listing.continue2) fillSlot("savespe02", _record2, _level2);
    // One new-game button only: it moves 40 to the left, once however often the list is redone.
    if (listing.shiftNewGame1 != _shifted) {
        // The move is relative, so the flag must change together with the position. From x = 300
        // the first shift gives 260, a second listing with the same result is skipped, and a later
        // one without the shift returns to 300. If the button is not found the flag stays as it
        // was and the next listing tries again.
        if (engine::Node* b = OverlayUI::node(_layout, "savebtn01")) {
            b->setPositionX(b->getPositionX() +
                            (listing.shiftNewGame1 ? -kSingleSlotShift : kSingleSlotShift));
            _shifted = listing.shiftNewGame1;
        }
    }
}

// A new game takes the same path as a continued one: onStart recognises a fresh slot by its
// missing "FB_Stage" entry.
void StartScene::chooseNewSave(int slot) {
    onStart(slot);
}

void StartScene::chooseSave(int slot) {
    onStart(slot);
}

void StartScene::delSave(int slot) {
    MessageBox* box = MessageBox::create();
    if (!box) return;
    box->setString(G2U(StringTable::getString(kStringDeleteSave)));
    // This name is also the notification observed below, which is how the confirmation finds its
    // way back.
    box->setCallBack(kDeleteSave);
    engine::Node* panel = OverlayUI::node(_layout, slot == 1 ? "savespe01" : "savespe02");
    engine::Node* del = panel ? engine::ui::UIHelper::seekNodeByNameOrNull(panel, "savedel") : nullptr;
    auto* centre = engine::NotificationCenter::getInstance();
    // Drops the request left by a box that was closed without confirming. Without this, asking for
    // slot 1, cancelling and then confirming slot 2 would run both deletions.
    centre->removeObserver(this, kDeleteSave);
    centre->addObserver(this, kDeleteSave, [this, del](engine::Ref*) { deleteSave(del); });
    // Closing the box without confirming forgets the request.
    addChild(box, kMessageBoxZOrder);
}

void StartScene::deleteSave(engine::Node* deleteButton) {
    // A request is good for one confirmation only; the next deletion registers its own observer in
    // delSave.
    engine::NotificationCenter::getInstance()->removeObserver(this, kDeleteSave);
    engine::Node* parent = deleteButton ? deleteButton->getParent() : nullptr;
    const std::string name = parent ? parent->getName() : "";
    // The prefix stays empty unless the parent is one of the two known panels, which also covers a
    // null button or parent. An empty prefix must not reach removeSave, so it ends in the log
    // line.
    std::string prefix;
    if (name == "savespe01") prefix = "Save1";
    if (name == "savespe02") prefix = "Save2";
    if (prefix.empty()) {
        engine::log("StartScene: delete confirmed for no slot ('%s'); nothing deleted", name.c_str());
        return;
    }
    QebSaveData::getInstance()->removeSave(prefix);
    engine::log("StartScene: %s deleted", prefix.c_str());
    // Lists the slots again from the store, so buttons, labels and the shift follow what is left
    // there.
    findSave();
}

bool StartScene::onStart(int slot) {
    // Clears the result of an earlier attempt, which would otherwise make a sound slot fail too.
    _saveError = false;
    auto* centre = engine::NotificationCenter::getInstance();
    // Registered before the load because the error is reported while init runs, and removed right
    // after it so that later store errors are not counted against this start.
    centre->addObserver(this, QebSaveData::kErrorNotification, [this](engine::Ref*) { _saveError = true; });
    auto* profile = PlayerInfoMgr::getInstance();
    profile->init(slot);
    centre->removeObserver(this, QebSaveData::kErrorNotification);
    if (_saveError || !profile->getIsSlotLoaded()) {
        engine::log("StartScene: slot %d did not start", slot);
        return false;
    }
    // Comes after the failure check, so a slot that did not load leaves the partner data alone.
    PartnerInfoManager::getInstance()->init();
    const std::string fbStage = QebSaveData::getInstance()->getStringForKey(slotKey(slot, "FB_Stage"), "0");
    if (fbStage != "0" && fbStage != "1")
        engine::log("StartScene: Save%d_FB_Stage holds '%s'; the first battle counts as left", slot,
                    fbStage.c_str());
    // "0", also the default for a missing entry, leads to the tutorial stage. "1" leads to the
    // menu, and so does an unexpected value such as "7", after the log line above.
    if (fbStage == "0") {
        auto* map = MapInfoMgr::getInstance();
        // The battle state is reset and the stage type set before enterFB, which starts the stage.
        BattleInfoMgr::getInstance()->startWithClean();
        map->setFubenType(0);
        map->enterFB(FrontendRules::kTutorialStage);
    } else {
        HubScreens::open(HubScreens::kMenu, this);
    }
    // Reached on both ways out, tutorial and menu; a failed load has returned earlier and sets no
    // start time.
    profile->setStartTime(static_cast<long long>(engine::Clock::now()));
    return true;
}

void StartScene::onClickBgMusic(Phase phase) {
    if (phase != Phase::BEGAN) return;
    SoundManager::getInstance()->toggleMusic(SoundManager::BGM_SCENE);
    colourSwitches();
}

void StartScene::onClickSound(Phase phase) {
    if (phase != Phase::BEGAN) return;
    SoundManager::getInstance()->toggleEffects();
    colourSwitches();
}
