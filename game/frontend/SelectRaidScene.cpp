/*
 * Runs the raid selection screen, from the list of raids to the combat panel. init binds the
 * buttons and fills _counts from the profile; a touch on a raid goes through onClickRaid to
 * moveToNowMaxStage, which shows the stages and preselects one through onSelectStage. That leaves
 * the stage's key in _selectedKey, the value onClickBattle works from. MapInfoMgr's fuben type
 * carries the raid across a battle, so init can reopen the same panel. Raids count from 1 in
 * onClickRaid and moveToNowMaxStage, but from 0 in onSelectStage and the layout's panel names.
 */
#include "game/frontend/SelectRaidScene.h"

#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/FocusNavigator.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UIHelper.h"
#include "game/battle/MapInfoMgr.h"
#include "game/foundation/SoundManager.h"
#include "game/foundation/StageId.h"
#include "game/frontend/CombatUI.h"
#include "game/frontend/FrontendRules.h"
#include "game/frontend/HubScreens.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/ui/OverlayUI.h"

namespace {
constexpr const char* kLayoutName = "SceneUI/SelectRaidScene";
constexpr const char* kLayerName = "SelectRaidScene";
} // namespace

engine::Scene* SelectRaidScene::createScene() {
    auto* scene = engine::Scene::create();
    // When create fails, the caller still gets a scene, only an empty one.
    if (auto* layer = create()) scene->addChild(layer, 0, kLayerName);
    return scene;
}

SelectRaidScene* SelectRaidScene::create() {
    auto* s = new SelectRaidScene();
    if (s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

void SelectRaidScene::registerScreen() {
    HubScreens::Entry entry;
    entry.name = HubScreens::kRaids;
    entry.createScene = [] { return createScene(); };
    HubScreens::add(std::move(entry));
}

// Panel names count from 0: raid 1 is "Panel_0", raid 3 is "Panel_2".
engine::Node* SelectRaidScene::panelOf(int raid) const {
    return OverlayUI::node(_layout, "Panel_" + std::to_string(raid - 1));
}

bool SelectRaidScene::init() {
    if (!Layer::init()) return false;
    setName(kLayerName);
    _layout = engine::ui::LayoutReader::createNode(kLayoutName);
    _layout->setPosition(engine::Director::getInstance()->getVisibleOrigin());
    addChild(_layout);
    initEvent();

    auto* profile = PlayerInfoMgr::getInstance();
    bool odd = false;
    const auto counts = FrontendRules::soundRaidCounts(profile->getRaidFubenTodayCount(), &odd);
    if (odd)
        engine::log("SelectRaidScene: the raid entries left today are not three values of 0 to 3; shown as "
                    "sound ones");
    // _counts is filled only here, so the numbers on the screen and the check in onClickRaid stay
    // as they were when the scene was made.
    for (int i = 0; i < kRaids; ++i)
        _counts[i] = counts[static_cast<size_t>(i)];

    for (int n = 1; n <= kRaids; ++n) {
        if (engine::Node* panel = panelOf(n)) {
            panel->setVisible(false);
            OverlayUI::setText(panel, "combatTxt", std::to_string(profile->getPlayerFightPoint()));
        }
    }
    const auto shown = FrontendRules::raidVisibility(profile->getRaidFubenFlag());
    for (int i = 0; i < kRaids; ++i) {
        OverlayUI::setVisible(_layout, "Lock_" + std::to_string(i + 1), shown.lock[i]);
        OverlayUI::setVisible(_layout, "Challenge_info" + std::to_string(i + 1), shown.info[i]);
    }
    // A story battle sets the type to 0, so no panel opens after one; types 1 to 3 are the raid
    // numbers panelOf expects.
    const int type = MapInfoMgr::getInstance()->getFubenType();
    if (type >= 1 && type <= kRaids) {
        // Back from a raid: its panel again.
        if (engine::Node* panel = panelOf(type)) {
            panel->setVisible(true);
            moveToNowMaxStage(type, panel);
            OverlayUI::setText(panel, "Challenge_num", std::to_string(_counts[type - 1]));
        }
    }
    // The name "Challenge_num" is used both in a raid's panel and in its info box, so each is
    // searched from its own parent.
    for (int n = 1; n <= kRaids; ++n) {
        if (engine::Node* info = OverlayUI::node(_layout, "Challenge_info" + std::to_string(n)))
            OverlayUI::setText(info, "Challenge_num", std::to_string(_counts[n - 1]));
    }
    OverlayUI::setText(_layout, "menoy_num", std::to_string(profile->getMoney()));
    return true;
}

void SelectRaidScene::initEvent() {
    OverlayUI::bind(_layout, "Button_2", [this](engine::Ref*, Phase p) { onClickBack(p); });
    for (int i = 0; i < kRaids; ++i) {
        // The widget names count from 0 and onClickRaid from 1, so "col_spec_in0" opens raid 1.
        OverlayUI::bind(_layout, "col_spec_in" + std::to_string(i), [this, i](engine::Ref*, Phase p) {
            if (p == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
            if (p == Phase::ENDED) onClickRaid(i + 1);
        });
        engine::Node* panel = panelOf(i + 1);
        if (!panel) continue;
        // An open raid panel is a screen of its own: its stages, its battle and back buttons.
        engine::FocusNavigator::markScreen(panel);
        engine::FocusNavigator::setDefaultWidget(
            panel, engine::ui::UIHelper::seekNodeByNameOrNull(panel, "battle_btn"));
        engine::FocusNavigator::setBackWidget(panel,
                                              engine::ui::UIHelper::seekNodeByNameOrNull(panel, "back_btn"));
        OverlayUI::bind(panel, "back_btn", [this](engine::Ref*, Phase p) { onClickBackPanel(p); });
        OverlayUI::bind(panel, "battle_btn", [this](engine::Ref*, Phase p) { onClickBattle(p); });
        for (int s = 1; s <= 6; ++s) {
            engine::Node* b = OverlayUI::node(panel, "special_stage" + std::to_string(s));
            // The phase is ignored: the stage is chosen on touch down already, and later phases of
            // the same touch choose it again with the same result.
            OverlayUI::bind(panel, "special_stage" + std::to_string(s),
                            [this, i, s, b](engine::Ref*, Phase) { onSelectStage(i, s, b); });
        }
    }
    engine::FocusNavigator::setDefaultWidget(this, OverlayUI::node(_layout, "col_spec_in0"));
    engine::FocusNavigator::setBackWidget(this, OverlayUI::node(_layout, "Button_2"));
    for (const char* name : {"Button_2", "col_spec_in0", "col_spec_in1", "col_spec_in2"})
        if (auto* w = engine::ui::UIHelper::seekWidgetByNameOrNull(_layout, name))
            w->setPressedActionEnabled(true);
}

void SelectRaidScene::onClickBack(Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CHANGE_SCENE);
    if (phase == Phase::ENDED) HubScreens::open(HubScreens::kStages, this);
}

bool SelectRaidScene::onClickRaid(int raid) {
    if (raid < 1 || raid > kRaids) return false;
    // The checks come before any panel is touched, so a refused raid leaves the screen and the
    // selection as they were.
    if (_counts[raid - 1] <= 0) {
        engine::log("SelectRaidScene: raid %d has no entries left today", raid);
        return false;
    }
    engine::Node* panel = panelOf(raid);
    if (!panel) return false;
    for (int n = 1; n <= kRaids; ++n)
        if (engine::Node* other = panelOf(n)) other->setVisible(n == raid);
    moveToNowMaxStage(raid, panel);
    OverlayUI::setText(panel, "Challenge_num", std::to_string(_counts[raid - 1]));
    return true;
}

void SelectRaidScene::onClickBackPanel(Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CHANGE_SCENE);
    if (phase != Phase::ENDED) return;
    // _selectedKey keeps its value, but opening a raid again picks a new one through
    // moveToNowMaxStage.
    for (int n = 1; n <= kRaids; ++n)
        if (engine::Node* panel = panelOf(n)) panel->setVisible(false);
}

void SelectRaidScene::moveToNowMaxStage(int raid, engine::Node* panel) {
    const auto records = PlayerInfoMgr::getInstance()->getRaidFubenStageInfo(raid);
    for (int s = 1; s <= 6; ++s) {
        engine::Node* button = OverlayUI::node(panel, "special_stage" + std::to_string(s));
        if (!button) continue;
        // A stage without a record counts as 0 stars and is hidden; with 3 stars, icons 1 to 3 are
        // shown and 4 and 5 hidden. Icons are set both ways because the panel can be filled more
        // than once.
        auto it = records.find(StageId::raid(raid, s).value());
        const int stars = it == records.end() ? 0 : it->second;
        button->setVisible(stars > 0);
        engine::Node* star = engine::ui::UIHelper::seekNodeByNameOrNull(button, "star");
        for (int k = 1; star && k <= 5; ++k)
            OverlayUI::setVisible(star, "getstar_icon" + std::to_string(k), k <= stars);
    }
    const int next = FrontendRules::nextRaidStage(raid, records);
    engine::Node* button = OverlayUI::node(panel, "special_stage" + std::to_string(next));
    // The next stage may have no stars yet, in which case the loop above has hidden it; showing it
    // must come after the loop.
    if (button) button->setVisible(true);
    onSelectStage(raid - 1, next, button);
}

void SelectRaidScene::onSelectStage(int raidIndex, int stage, engine::Node* button) {
    // Stored before the panel and button are looked at, so the key changes even when the marker
    // can't be moved.
    _selectedKey = StageId::raid(raidIndex + 1, stage).value();
    engine::Node* panel = panelOf(raidIndex + 1);
    if (!panel) return;
    if (engine::Node* marker = engine::ui::UIHelper::seekNodeByNameOrNull(panel, "selectItem");
        marker && button)
        marker->setPosition(button->getPosition());
    showEnemyPower(panel);
}

void SelectRaidScene::showEnemyPower(engine::Node* panel) {
    // atoi turns a text that doesn't start with a number, an empty one included, into 0.
    _enemyPower = std::atoi(MapInfoMgr::getInstance()->getFBData(_selectedKey)["battlepower"].c_str());
    OverlayUI::setText(panel, "enemy_combatTxt", std::to_string(_enemyPower));
}

void SelectRaidScene::onClickBattle(Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CHANGE_SCENE);
    // Key 0 means no stage has been chosen since the scene was made.
    if (phase != Phase::ENDED || _selectedKey == 0) return;
    const StageId selected(_selectedKey);
    auto* map = MapInfoMgr::getInstance();
    // Type, chapter, stage and key all come from the one selected key and are written before the
    // combat panel is created, so they agree when it is built.
    map->setFubenType(selected.raidIndex());
    auto* profile = PlayerInfoMgr::getInstance();
    profile->setCurrentChapter(selected.chapter());
    profile->setCurrentStage(selected.stage());
    map->setCurFBID(_selectedKey);
    if (CombatUI* panel = CombatUI::create(_selectedKey)) addChild(panel, kCombatUIZOrder);
}
