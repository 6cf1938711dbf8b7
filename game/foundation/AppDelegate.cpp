#include "game/foundation/AppDelegate.h"

#include "engine/core/Director.h"
#include "engine/core/DisplayView.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/actors/MonsterInfoMgr.h"
#include "game/battle/BattleInfoMgr.h"
#include "game/battle/LoadBattleScene.h"
#include "game/battle/MapInfoMgr.h"
#include "game/foundation/AndroidEventMgr.h"
#include "game/foundation/StringTable.h"
#include "game/frontend/FreeRewardData.h"
#include "game/frontend/HubScreens.h"
#include "game/frontend/StoreData.h"
#include "game/frontend/Task.h"
#include "game/partners/PartnerData.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/profile/EquipData.h"
#include "game/profile/ItemMgr.h"
#include "game/profile/SkillData.h"
#include "game/ui/MessageBox.h"

namespace {
constexpr float kDesignWidth = 800.f;
constexpr float kDesignHeight = 480.f;
} // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    // Desktop builds have no display view of the platform's yet: make one.
    if (director->getDisplayView() == nullptr) {
        director->setDisplayView(
            engine::DisplayView::create("My Game", engine::Rect(0.f, 0.f, kDesignWidth, kDesignHeight)));
    }
    // The whole 800 x 480 design area, scaled uniformly, with bars where the aspect differs.
    director->getDisplayView()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                        engine::ResolutionPolicy::SHOW_ALL);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 60);

    initSingletons();
    // The profile counts the slot's partners through what the partners hand it.
    PartnerInfoManager::installProfilePartners();
    // Every screen the hub, the battle's exits and the shell can open.
    registerHubScreens();
    // A damaged save is shown to the player in a message box from now on.
    MessageBox::installSaveDataErrorReporter();
    // Entering a stage field shows the loading scene, which builds the battle.
    LoadBattleScene::installSceneChanger();

    // The start screen unless the caller asked for another first scene.
    engine::Scene* first = nullptr;
    if (_firstScene)
        first = _firstScene();
    else if (const HubScreens::Entry* start = HubScreens::find(HubScreens::kStart);
             start && start->createScene)
        first = start->createScene();
    if (first == nullptr) first = engine::Scene::create();
    director->runWithScene(first);
    return true;
}

void AppDelegate::initSingletons() {
    _initialised.clear();
    auto step = [this](const char* name, auto&& init) {
        init();
        _initialised.emplace_back(name);
    };
    // The order is fixed: the host channel first, then the catalogues.
    step("AndroidEventMgr", [] { AndroidEventMgr::getInstance()->init(); });
    step("MapInfoMgr", [] { MapInfoMgr::getInstance()->init(); });
    step("EquipData", [] { EquipData::getInstance()->init(); });
    step("PartnerData", [] { PartnerData::getInstance()->init(); });
    step("MonsterInfoMgr", [] { MonsterInfoMgr::getInstance()->init(); });
    step("BattleInfoMgr", [] { BattleInfoMgr::getInstance()->init(); });
    step("StringTable", [] { StringTable::getInstance()->init(); });
    step("SkillData", [] { SkillData::getInstance()->init(); });
    step("Task", [] { Task::getInstance()->init(); });
    step("StoreData", [] { StoreData::getInstance()->init(); });
    step("ItemMgr", [] { ItemMgr::getInstance()->init(); });
    step("FreeRewardData", [] { FreeRewardData::getInstance()->init(); });
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
}
