// The hub's one place for screens: a registered layer lands on the hub at its z-order, a scene
// replaces the running one, an unknown name shows the "not yet" message, and a screen over a
// fresh hub goes on top of a new main menu.
#include "game/frontend/HubScreens.h"

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "game/battle/OverlayTestBed.h"
#include "game/ui/CenterMsg.h"

using namespace overlay_test;

class HubScreensTest : public OverlayTestBed {
protected:
    void SetUp() override {
        OverlayTestBed::SetUp();
        HubScreens::reset();
    }
    void TearDown() override {
        HubScreens::reset();
        OverlayTestBed::TearDown();
    }
};

TEST_F(HubScreensTest, LayersSceneAndTheNotYetMessage) {
    engine::Node* built = nullptr;
    HubScreens::add({HubScreens::kStore, [&] { return built = engine::Layer::create(); }, nullptr, 777});
    HubScreens::add({HubScreens::kStages, nullptr, [] { return engine::Scene::create(); }});
    EXPECT_EQ(HubScreens::names(), (std::vector<std::string>{"stages", "store"}));

    engine::Node* hub = engine::Layer::create();
    battle->addChild(hub);
    EXPECT_EQ(HubScreens::open(HubScreens::kStore, hub), built);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getParent(), hub);
    EXPECT_EQ(built->getLocalZOrder(), 777);

    // Nothing registered: a centre message on the hub, nothing opened.
    EXPECT_EQ(HubScreens::open("tasks", hub), nullptr);
    bool message = false;
    for (engine::Node* child : hub->getChildren())
        message |= dynamic_cast<CenterMsg*>(child) != nullptr;
    EXPECT_TRUE(message);

    engine::Node* scene = HubScreens::open(HubScreens::kStages, hub);
    ASSERT_NE(scene, nullptr);
    frames(2);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
}

TEST_F(HubScreensTest, OverAFreshHub) {
    engine::Node* menuLayer = nullptr;
    HubScreens::add({HubScreens::kMenu, nullptr, [&] {
                         engine::Scene* s = engine::Scene::create();
                         menuLayer = engine::Layer::create();
                         s->addChild(menuLayer);
                         return s;
                     }});
    HubScreens::setHubOfScene([&](engine::Scene*) { return menuLayer; });
    HubScreens::add({HubScreens::kHeroHouse, [] { return engine::Layer::create(); }, nullptr, 20000});
    engine::Node* house = HubScreens::openOverFreshHub(HubScreens::kHeroHouse);
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->getParent(), menuLayer);
    EXPECT_EQ(house->getLocalZOrder(), 20000);
    // No menu at all: nothing to open over, and no crash.
    HubScreens::reset();
    EXPECT_EQ(HubScreens::openOverFreshHub(HubScreens::kStore), nullptr);
}

TEST_F(HubScreensTest, HooksRunWhenSetAndQuietOtherwise) {
    engine::Node* seen = nullptr;
    EXPECT_FALSE(HubScreens::runHook(HubScreens::kHookMenuCreated, battle));
    HubScreens::setHook(HubScreens::kHookMenuCreated, [&](engine::Node* hub) { seen = hub; });
    EXPECT_TRUE(HubScreens::runHook(HubScreens::kHookMenuCreated, battle));
    EXPECT_EQ(seen, battle);
}
