#pragma once
// A battle test bed: the real catalogues and a fresh profile, the fighters' test armatures plus
// the battle's effect armatures and the monster bodies of the chapter-1 stages, a seeded random
// engine, a headless director, and helpers to build a field's battle scene and to step frames.

#include <gtest/gtest.h>

#include <string>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/LayoutReader.h"
#include "game/actors/ActorsTestSupport.h"
#include "game/actors/MonsterInfoMgr.h"
#include "game/battle/BattleInfoMgr.h"
#include "game/battle/BattleScene.h"
#include "game/battle/MapInfoMgr.h"
#include "game/foundation/StringTable.h"
#include "game/profile/SkillData.h"
#include "support/ProfileFixture.h"

class BattleSceneFixture : public ProfileFixture {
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
        }
        // A test run before in the same process may have left another stage catalogue.
        if (!MapInfoMgr::getInstance()->isPlayableField(90000)) MapInfoMgr::getInstance()->init();
        // No drawn layouts unless a test asks for them: the rules must hold whatever is drawn.
        savedAssetsRoot = engine::FileUtils::getInstance()->getAssetsRoot();
        engine::FileUtils::getInstance()->setAssetsRoot(PANDA_TEST_FIXTURES "/battle/no-assets");
        engine::ui::LayoutReader::clearCache();
        engine::Random::seed(20261222);
        director = engine::Director::getInstance();
        director->reset();
        director->setRenderer(&renderer);
        actors_test::registerTestArmatures();
        registerBattleArmatures();
        profile = newProfile();
        // The story dialogues wait for taps; the tests that want them open them themselves.
        BattleScene::overlays().conversation = [](BattleScene*, int, std::function<void()>) { return false; };
    }

    void TearDown() override {
        director->reset();
        director->setRenderer(nullptr);
        engine::ArmatureDataManager::getInstance()->clear();
        BattleScene::overlays() = BattleScene::Overlays{};
        MapInfoMgr::getInstance()->setSceneChanger(nullptr);
        BattleInfoMgr::destroyInstance();
        engine::FileUtils::getInstance()->setAssetsRoot(savedAssetsRoot);
        engine::ui::LayoutReader::clearCache();
        ProfileFixture::TearDown();
    }

    static void registerBattleArmatures() {
        using actors_test::Anim;
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skeleton name=\"battle\">\n";
        xml += actors_test::armatureXml("pandafire", {{"fire", 40, 1, {}}, {"fire3", 40, 1, {}}});
        xml += actors_test::armatureXml("smallpandarun", {{"pandarun", 50, 1, {}}});
        xml += actors_test::armatureXml("cri", {{"cri", 20, 1, {}}});
        const std::vector<Anim> fighter = {{"stand", 20, 0, {}},
                                           {"walk", 20, 0, {}},
                                           {"hit", 12, 1, {}},
                                           {"death", 30, 1, {}},
                                           {"act01", 30, 1, {{15, "attack1_1"}}},
                                           {"act02", 30, 1, {{10, "attack2_1"}, {20, "attack2_2"}}},
                                           {"act03", 30, 1, {{15, "attack3_1"}}}};
        for (const char* body : {"01sloth", "01rabbit"})
            xml += actors_test::armatureXml(body, fighter);
        xml += "</skeleton>\n";
        ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addSkeletonText(xml, "battle", "test"));
    }

    // Enters the field as stage selection does and runs its battle scene at once (no loading).
    BattleScene* startField(int stageId) {
        MapInfoMgr::getInstance()->enterFB(stageId);
        director->runWithScene(BattleScene::createScene());
        frames(1);
        return battle();
    }

    // The battle scene of the running scene, or null.
    BattleScene* battle() const {
        engine::Scene* scene = director->getRunningScene();
        if (!scene) return nullptr;
        for (auto* child : scene->getChildren())
            if (auto* b = dynamic_cast<BattleScene*>(child)) return b;
        return nullptr;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            director->mainLoop(kFrame);
    }

    engine::Director* director = nullptr;
    engine::NullRenderer renderer;
    PlayerInfoMgr* profile = nullptr;
    std::string savedAssetsRoot;
};
