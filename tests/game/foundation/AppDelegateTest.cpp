/*
 * Launches the application inside the test process and checks what it leaves on the shared
 * Director: a titled view, a frame interval, a running scene and game tables that are already
 * filled. The background case turns mainLoop by hand, so the frame counter shows whether the loop
 * is paused.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/DisplayView.h"
#include "engine/core/Scene.h"
#include "game/actors/MonsterInfoMgr.h"
#include "game/battle/MapInfoMgr.h"
#include "game/foundation/AppDelegate.h"
#include "game/foundation/StringTable.h"
#include "game/profile/EquipData.h"

TEST(AppDelegate, LaunchSetsTheDisplayInitialisesInOrderAndRunsTheFirstScene) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    auto* director = engine::Director::getInstance();
    ASSERT_NE(director->getDisplayView(), nullptr);
    EXPECT_EQ(director->getDisplayView()->getTitle(), "My Game");
    EXPECT_EQ(director->getWinSize().width, 800.f);
    EXPECT_EQ(director->getWinSize().height, 480.f);
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 60);
    EXPECT_FALSE(director->isDisplayStats());
    ASSERT_NE(director->getRunningScene(), nullptr);

    const std::vector<std::string> order = {
        "AndroidEventMgr", "MapInfoMgr", "EquipData", "PartnerData", "MonsterInfoMgr", "BattleInfoMgr",
        "StringTable",     "SkillData",  "Task",      "StoreData",   "ItemMgr",        "FreeRewardData"};
    // The whole list is compared, so the order counts as well as the names: swapping two
    // singletons in the launch fails here even if both are still created.
    EXPECT_EQ(app.getInitialisedSingletons(), order);
    // Filled before the first frame.
    EXPECT_FALSE(EquipData::getInstance()->getEquipInfo(12101)["name"].empty());
    EXPECT_EQ(StringTable::getString(1014), "金钱不足");
    EXPECT_FALSE(MapInfoMgr::getInstance()->getFBData(10300).empty());
    EXPECT_FALSE(MonsterInfoMgr::getInstance()->getMosterStrengthLvDict(1).empty());
}

TEST(AppDelegate, BackgroundStopsTheFrameLoopAndForegroundResumesTheSameScene) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    auto* director = engine::Director::getInstance();
    // One frame is run before the scene and the counter are taken as the baseline.
    director->mainLoop(1.f / 60);
    auto* scene = director->getRunningScene();
    auto frames = director->getTotalFrames();
    app.applicationDidEnterBackground();
    for (int i = 0; i < 10; ++i)
        director->mainLoop(1.f / 60);
    EXPECT_EQ(director->getTotalFrames(), frames);
    app.applicationWillEnterForeground();
    director->mainLoop(1.f / 60);
    // Exactly one more frame: the ten calls made in the background are dropped, not caught up on
    // return.
    EXPECT_EQ(director->getTotalFrames(), frames + 1);
    EXPECT_EQ(director->getRunningScene(), scene);
}
