/*
 * Runs story stage selection: a page per chapter, a marker on the chosen stage, and the way into
 * battle. init shows the stages that have a result, then setNowStageItem preselects the one to
 * play next; both it and onClickStage write _chapter and _stage, which the battle button reads.
 * Turning a page goes through changePagePoint, which refreshes arrows, dots, stars and equipment
 * previews but leaves the chosen stage alone. _markers and _pageDots must be filled before
 * setNowStageItem runs, because it uses both.
 */
#include "game/frontend/SelectStageScene.h"

#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/FocusNavigator.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/PageView.h"
#include "engine/ui/UIHelper.h"
#include "game/battle/BattleExits.h"
#include "game/battle/MapInfoMgr.h"
#include "game/foundation/QebSaveData.h"
#include "game/foundation/SoundManager.h"
#include "game/frontend/CombatUI.h"
#include "game/frontend/FrontendRules.h"
#include "game/frontend/HubScreens.h"
#include "game/frontend/NewHandPointer.h"
#include "game/profile/EquipData.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/ui/OverlayUI.h"

namespace {

constexpr const char* kLayoutName = "SceneUI/SelectStageScene";
constexpr const char* kLayerName = "SelectStageScene";
constexpr int kChapters = 5;
constexpr int kStages = 6;

// Without a loaded slot there is no save to ask, so a fixed step 4 is returned; with a slot, a
// step not stored yet reads as 0.
int tutorialStep() {
    auto* profile = PlayerInfoMgr::getInstance();
    if (!profile->getIsSlotLoaded()) return 4;
    return QebSaveData::getInstance()->getIntegerForKey(profile->getSaveFileStr("NewHandGuideStep"), 0);
}

// Uses the first three digits of the id, so 12345 and 12399 share "equip/123.png"; a shorter id is
// used whole.
std::string pictureOf(int equipId) {
    return "equip/" + std::to_string(equipId).substr(0, 3) + ".png";
}

} // namespace

engine::Scene* SelectStageScene::createScene() {
    auto* scene = engine::Scene::create();
    if (auto* layer = create()) scene->addChild(layer, 0, kLayerName);
    return scene;
}

SelectStageScene* SelectStageScene::create() {
    auto* s = new SelectStageScene();
    if (s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

void SelectStageScene::registerScreen() {
    HubScreens::Entry entry;
    entry.name = HubScreens::kStages;
    entry.createScene = [] { return createScene(); };
    HubScreens::add(std::move(entry));
    // Also makes this screen the battle's STAGE_SELECT exit; the route passes null where the
    // buttons pass this.
    BattleExits::setRoute(BattleExits::Destination::STAGE_SELECT,
                          [] { HubScreens::open(HubScreens::kStages, nullptr); });
}

bool SelectStageScene::init() {
    if (!Layer::init()) return false;
    setName(kLayerName);
    _layout = engine::ui::LayoutReader::createNode(kLayoutName);
    _layout->setPosition(engine::Director::getInstance()->getVisibleOrigin());
    addChild(_layout);
    _pageView = engine::ui::UIHelper::seekByNameOrNull<engine::ui::PageView>(_layout, "PageView");
    if (!_pageView) engine::log("SelectStageScene: the layout has no PageView");
    bindWidgets();
    engine::FocusNavigator::setDefaultWidget(this, OverlayUI::node(_layout, "battle_btn"));
    engine::FocusNavigator::setBackWidget(this, OverlayUI::node(_layout, "back_btn"));

    auto* profile = PlayerInfoMgr::getInstance();
    for (int c = 1; c <= kChapters; ++c) {
        engine::Node* page = OverlayUI::node(_layout, "Panel_" + std::to_string(c));
        engine::Node* marker =
            page ? engine::ui::UIHelper::seekNodeByNameOrNull(page, "selectItem") : nullptr;
        if (marker) marker->setVisible(false);
        // A missing marker is stored as null rather than left out, so index chapter - 1 stays
        // right for the others.
        _markers.push_back(marker);
        for (int s = 1; s <= kStages; ++s) {
            auto* button = dynamic_cast<engine::ui::Widget*>(stageButton(c, s));
            if (!button) continue;
            // A negative result hides the stage and skips its listener; setNowStageItem later
            // brings back the one to play next. Zero or more is a star count, with at most five
            // icons.
            const int stars = profile->chkStageIsFinish(c, s);
            if (stars < 0) {
                button->setVisible(false);
                continue;
            }
            bindStage(button);
            engine::Node* star = engine::ui::UIHelper::seekNodeByNameOrNull(button, "star");
            for (int n = 1; star && n <= stars && n <= 5; ++n)
                OverlayUI::setVisible(star, "getstar_icon" + std::to_string(n), true);
        }
    }
    for (int i = 0; i < kChapters; ++i)
        _pageDots.push_back(OverlayUI::node(_layout, "pageItem_" + std::to_string(i)));
    OverlayUI::setText(_layout, "menoyTxt", std::to_string(profile->getMoney()));
    OverlayUI::setVisible(_layout, "left_btn", false);
    if (_pageView) {
        _pageView->addEventListener([this](engine::Ref*, engine::ui::PageView::EventType) {
            changePagePoint(_pageView->getCurrentPageIndex());
        });
    }
    setNowStageItem();
    OverlayUI::setText(_layout, "combatTxt", std::to_string(profile->getPlayerFightPoint()));
    if (FrontendRules::showsFightPointer(tutorialStep(), profile->getNowMaxFubenID())) addTutorialPointer();
    // Set after setNowStageItem has chosen the chapter and not changed again, so later taps on
    // older stages don't move the lock.
    _progressChapter = _chapter;
    // changePagePoint already ran this inside setNowStageItem, before _progressChapter had its
    // value; the second call shows the right lock and previews.
    setGoodEquipItem(_chapter);
    return true;
}

engine::Node* SelectStageScene::stageButton(int chapter, int stage) const {
    engine::Node* page = OverlayUI::node(_layout, "Panel_" + std::to_string(chapter));
    if (!page) return nullptr;
    const std::string name = "stage" + std::to_string(chapter) + "_" + std::to_string(stage);
    engine::Node* b = engine::ui::UIHelper::seekNodeByNameOrNull(page, name);
    if (!b) engine::log("SelectStageScene: no stage button %s", name.c_str());
    return b;
}

void SelectStageScene::bindWidgets() {
    auto bindTo = [this](const char* name, void (SelectStageScene::*handler)(Phase)) {
        OverlayUI::bind(_layout, name, [this, handler](engine::Ref*, Phase p) { (this->*handler)(p); });
        if (auto* w = engine::ui::UIHelper::seekWidgetByNameOrNull(_layout, name))
            w->setPressedActionEnabled(true);
    };
    bindTo("battle_btn", &SelectStageScene::onClickBattle);
    bindTo("back_btn", &SelectStageScene::onClickBack);
    bindTo("left_btn", &SelectStageScene::onClickLeft);
    bindTo("right_btn", &SelectStageScene::onClickRight);
    bindTo("specialstage_btn", &SelectStageScene::onClickRaidScene);
    engine::Node* desc = OverlayUI::node(_layout, "equipDesc");
    if (desc) {
        engine::FocusNavigator::markScreen(desc);
        engine::FocusNavigator::setBackWidget(desc,
                                              engine::ui::UIHelper::seekNodeByNameOrNull(desc, "Close_btn"));
        OverlayUI::bind(desc, "Close_btn", [this](engine::Ref*, Phase p) {
            // The description closes on touch down, unlike the screen's other buttons, which act
            // on touch up.
            if (p == Phase::BEGAN) onClickEquipDescClose();
        });
    }
}

void SelectStageScene::bindStage(engine::ui::Widget* button) {
    button->setVisible(true);
    button->setTouchEnabled(true);
    button->setPressedActionEnabled(true);
    button->addTouchEventListener([this, button](engine::Ref*, Phase p) { onClickStage(button, p); });
}

void SelectStageScene::onClickStage(engine::Node* button, Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
    if (phase != Phase::ENDED || !button) return;
    const std::string& name = button->getName();
    // The stage is the last digit of the name and the chapter is the open page: "stage2_3" on page
    // index 1 gives stage 3 and chapter 2. An empty name, or a last character outside 1 to 6, is
    // dropped before the selection changes.
    const int stage = name.empty() ? 0 : name.back() - '0';
    const int chapter = (_pageView ? _pageView->getCurrentPageIndex() : 0) + 1;
    if (stage < 1 || stage > kStages) return;
    // There is one marker per page but only one selection, so the other chapters' markers go off;
    // setStageItem moves and shows this one.
    for (int c = 1; c <= kChapters; ++c)
        if (c != chapter && _markers[static_cast<size_t>(c - 1)])
            _markers[static_cast<size_t>(c - 1)]->setVisible(false);
    _chapter = chapter;
    _stage = stage;
    _selection = std::to_string(chapter) + "_" + std::to_string(stage);
    setStageItem(chapter, button);
    setNowFubenStageTxt();
}

void SelectStageScene::setStageItem(int chapter, engine::Node* button) {
    // chapter must be 1 to 5, as _markers is indexed without a check. With no marker or no button,
    // nothing moves.
    engine::Node* marker = _markers[static_cast<size_t>(chapter - 1)];
    if (!marker || !button) return;
    marker->setPosition(button->getPosition());
    marker->setVisible(true);
}

void SelectStageScene::setNowFubenStageTxt() {
    OverlayUI::setText(_layout, "col_1", std::to_string(_chapter));
    OverlayUI::setText(_layout, "col_2", std::to_string(_stage));
    setEnemyCombat(_chapter, _stage);
}

void SelectStageScene::setEnemyCombat(int chapter, int stage) {
    _enemyPower = std::atoi(
        MapInfoMgr::getInstance()->getFBData(FrontendRules::stageKey(chapter, stage))["battlepower"].c_str());
    OverlayUI::setText(_layout, "enemy_combatTxt", std::to_string(_enemyPower));
}

void SelectStageScene::setNowStageItem() {
    const auto pick = FrontendRules::nextStoryStage(PlayerInfoMgr::getInstance()->getNowMaxFubenID());
    _chapter = pick.chapter;
    _stage = pick.stage;
    _selection = std::to_string(_chapter) + "_" + std::to_string(_stage);
    // init hides a stage that has no result yet, so the next one to play must be shown and bound
    // here or it couldn't be tapped.
    if (pick.opensNext) openNextStage(_chapter, _stage);
    if (_pageView) _pageView->setCurrentPageIndex(_chapter - 1);
    changePagePoint(_chapter - 1);
    setStageItem(_chapter, stageButton(_chapter, _stage));
    setNowFubenStageTxt();
}

void SelectStageScene::openNextStage(int chapter, int stage) {
    if (auto* b = dynamic_cast<engine::ui::Widget*>(stageButton(chapter, stage))) bindStage(b);
}

// page counts from 0: page 0 hides the left arrow, page 4 the right one, and the stars and
// previews are those of chapter page + 1. _chapter and _stage don't change, so the battle button
// still starts the stage chosen before the page was turned.
void SelectStageScene::changePagePoint(int page) {
    for (int i = 0; i < static_cast<int>(_pageDots.size()); ++i)
        if (_pageDots[static_cast<size_t>(i)]) _pageDots[static_cast<size_t>(i)]->setVisible(i == page);
    OverlayUI::setVisible(_layout, "left_btn", page != 0);
    OverlayUI::setVisible(_layout, "right_btn", page != kChapters - 1);
    OverlayUI::setText(_layout, "nowStartTxt",
                       std::to_string(PlayerInfoMgr::getInstance()->getAllStageStar(page + 1)));
    setGoodEquipItem(page + 1);
}

void SelectStageScene::setGoodEquipItem(int chapter) {
    // With _progressChapter at 2, chapters 1 and 2 show previews and chapter 3 shows Node_42
    // instead. A locked chapter returns before the slots are rebuilt, so their old buttons stay
    // until an open chapter is shown.
    const bool locked = chapter > _progressChapter;
    OverlayUI::setVisible(_layout, "Node_42", locked);
    OverlayUI::setVisible(_layout, "Node_41", !locked);
    if (locked) return;
    for (int p = 1; p <= 4; ++p) {
        engine::Node* slot = OverlayUI::node(_layout, "gooditem" + std::to_string(p));
        if (!slot) continue;
        // The slots are refilled on page changes, so the old button goes first or they would pile
        // up.
        slot->removeChildByName("preview");
        const int id = FrontendRules::previewEquipId(chapter, p);
        const std::string picture = pictureOf(id);
        auto* b = engine::ui::Button::create(picture);
        b->setName("preview");
        const engine::Size& own = b->getContentSize();
        const engine::Size& room = slot->getContentSize();
        // Fits the picture to 90% of the slot by its tighter side: 200x100 in a 100x100 slot gives
        // min(0.5, 1) * 0.9 = 0.45. The check keeps a picture without size from dividing by zero.
        if (own.width > 0 && own.height > 0)
            b->setScale(std::min(room.width / own.width, room.height / own.height) * 0.9f);
        b->setPosition(engine::Vec2(room.width / 2, room.height / 2));
        b->setTouchEnabled(true);
        b->addTouchEventListener([this, id, picture](engine::Ref*, Phase ph) {
            if (ph == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
            if (ph == Phase::ENDED) onClickGoodItem(id, picture);
        });
        slot->addChild(b);
    }
}

void SelectStageScene::onClickGoodItem(int equipId, const std::string& picture) {
    engine::Node* desc = OverlayUI::node(_layout, "equipDesc");
    if (!desc) return;
    // info is a copy, so reading a missing field with [] adds an empty entry to the copy alone. An
    // unknown id is logged and the panel still opens.
    auto info = EquipData::getInstance()->getEquipInfo(equipId);
    if (info.empty()) engine::log("SelectStageScene: equipment %d is not in the catalogue", equipId);
    OverlayUI::setText(desc, "descTxt", G2U(info["tooltip1"]));
    OverlayUI::setText(desc, "nameTxt", G2U(info["name"]));
    OverlayUI::setText(desc, "levelTxt", "LV " + info["level"]);
    OverlayUI::setPicture(desc, "item", picture);
    desc->setVisible(true);
}

void SelectStageScene::onClickEquipDescClose() {
    OverlayUI::setVisible(_layout, "equipDesc", false);
}

void SelectStageScene::addTutorialPointer() {
    auto* frame = NewHandPointer::createFrame("newHandGuide_frame6.png", engine::Vec2(0, 0),
                                              engine::Vec2(0.8f, 0.7f), nullptr);
    frame->setName("newHand_fightBtn");
    // Only a picture: the battle button below takes the touch.
    frame->setTouchEnabled(false);
    // With its anchor at (0, 0) the frame's lower left corner sits at this point; the finger goes
    // 20 right and 100 below it, at (675, -69).
    frame->setPosition(engine::Vec2(655, 31));
    addChild(frame, 10, kPointerTag);
    engine::Node* finger = NewHandPointer::createFinger();
    finger->setPosition(engine::Vec2(655 + 20, 31 - 100));
    addChild(finger, 100, kFingerTag);
}

void SelectStageScene::onClickBattle(Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CHANGE_SCENE);
    if (phase != Phase::ENDED) return;
    const int key = FrontendRules::stageKey(_chapter, _stage);
    auto* profile = PlayerInfoMgr::getInstance();
    // The selection is written before the combat panel is created, so the panel is built with it
    // in place. Type 0 marks a story stage: SelectRaidScene reopens a panel only for 1 to 3.
    profile->setCurrentChapter(_chapter);
    profile->setCurrentStage(_stage);
    auto* map = MapInfoMgr::getInstance();
    map->setFubenType(0);
    map->setCurFBID(key);
    removeChildByTag(kPointerTag);
    removeChildByTag(kFingerTag);
    if (CombatUI* panel = CombatUI::create(key)) addChild(panel, kCombatUIZOrder);
}

void SelectStageScene::onClickBack(Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
    if (phase == Phase::ENDED) HubScreens::open(HubScreens::kMenu, this);
}

void SelectStageScene::onClickLeft(Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
    if (phase != Phase::ENDED || !_pageView) return;
    const int page = _pageView->getCurrentPageIndex();
    // Pages 1 to 4 have one to their left. The limits are literals, as in onClickRight, so they
    // must change along with kChapters.
    if (page >= 1 && page <= 4) _pageView->scrollToPage(page - 1);
}

void SelectStageScene::onClickRight(Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
    if (phase != Phase::ENDED || !_pageView) return;
    const int page = _pageView->getCurrentPageIndex();
    // Only the page is moved here; arrows, dots and previews follow through the page listener set
    // in init.
    if (page >= 0 && page <= 3) _pageView->scrollToPage(page + 1);
}

void SelectStageScene::onClickRaidScene(Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
    if (phase == Phase::ENDED) HubScreens::open(HubScreens::kRaids, this);
}
