#pragma once
// The front-end test bed: the real catalogues and layouts, a headless director, the front-end
// screens registered with the hub (and nothing else, so other screens show "not yet"), a stage
// entry that only records its stage, taps by widget name and frames of 1/60 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/host/InputRouter.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UIHelper.h"
#include "game/actors/MonsterInfoMgr.h"
#include "game/battle/BattleExits.h"
#include "game/battle/BattleInfoMgr.h"
#include "game/battle/MapInfoMgr.h"
#include "game/foundation/SoundManager.h"
#include "game/foundation/StringTable.h"
#include "game/frontend/AchievementData.h"
#include "game/frontend/HubScreens.h"
#include "game/profile/SkillData.h"
#include "support/ProfileFixture.h"

class FrontendFixture : public ProfileFixture {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        ProfileFixture::SetUp();
        static bool loaded = false;
        if (!loaded) {
            loaded = true;
            SkillData::getInstance()->init();
            StringTable::getInstance()->init();
            MapInfoMgr::getInstance()->init();
            MonsterInfoMgr::getInstance()->init();
            AchievementData::getInstance()->init();
        }
        savedAssetsRoot = engine::FileUtils::getInstance()->getAssetsRoot();
        engine::FileUtils::getInstance()->setAssetsRoot(PANDA_ASSETS_DIR);
        engine::ui::LayoutReader::clearCache();
        director = engine::Director::getInstance();
        director->reset();
        director->setRenderer(&renderer);
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        engine::Clock::setNow(kNoon);
        HubScreens::reset();
        BattleExits::reset();
        registerHubScreens();
        MapInfoMgr::getInstance()->setSceneChanger(
            [this] { entered.push_back(MapInfoMgr::getInstance()->getCurFBID()); });
    }

    void TearDown() override {
        director->reset();
        director->setRenderer(nullptr);
        HubScreens::reset();
        BattleExits::reset();
        MapInfoMgr::getInstance()->setSceneChanger(nullptr);
        MapInfoMgr::getInstance()->setFubenType(0);
        BattleInfoMgr::destroyInstance();
        engine::Clock::useSystemTime();
        engine::FileUtils::getInstance()->setAssetsRoot(savedAssetsRoot);
        engine::ui::LayoutReader::clearCache();
        ProfileFixture::TearDown();
    }

    // Runs scene as the only scene.
    void run(engine::Scene* scene) {
        director->runWithScene(scene);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            director->mainLoop(kFrame);
    }
    engine::Scene* running() const { return director->getRunningScene(); }
    engine::Node* find(const std::string& name) const { return engine::InputRouter::findVisibleWidget(name); }
    // A finger tap at the centre of the first visible widget of that name; false when none.
    bool tap(const std::string& name) {
        engine::Node* w = find(name);
        if (!w) return false;
        director->getEventDispatcher()->dispatchTap(engine::InputRouter::widgetCentre(w));
        frames(1);
        return true;
    }
    // The text of the first node of that name below root.
    static std::string textOf(engine::Node* root, const std::string& name);

    // 24 December 2026, 12:00 UTC.
    static constexpr std::time_t kNoon = 1798113600;
    engine::Director* director = nullptr;
    engine::NullRenderer renderer;
    std::string savedAssetsRoot;
    std::vector<int> entered; // stage fields entered, in order
};

#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

inline std::string FrontendFixture::textOf(engine::Node* root, const std::string& name) {
    engine::Node* n = engine::ui::UIHelper::seekNodeByNameOrNull(root, name);
    if (auto* t = dynamic_cast<engine::ui::Text*>(n)) return t->getString();
    if (auto* b = dynamic_cast<engine::ui::TextBMFont*>(n)) return b->getString();
    return "<no text " + name + ">";
}
