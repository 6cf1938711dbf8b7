// The stage catalogue's lookups, the current field and level, and entering a field: the raid
// attempt it uses, the message the host gets and the scene change it asks for.
#include "game/battle/MapInfoMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/host/TestHost.h"
#include "game/foundation/AndroidEventMgr.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/profile/PlayerInfoMgr.h"

namespace {

class MapInfoMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = new engine::TestHost;
        engine::HostBridge::setCurrent(std::unique_ptr<engine::HostBridge>(host));
        oldSink = engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
        map = MapInfoMgr::getInstance();
        map->init();
        map->setSceneChanger([this] { ++sceneChanges; });
    }
    void TearDown() override {
        engine::setLogSink(oldSink);
        MapInfoMgr::destroyInstance();
        PlayerInfoMgr::destroyInstance();
        AndroidEventMgr::destroyInstance();
        engine::HostBridge::setCurrent(nullptr);
    }
    // The texts of the stage-entry messages that reached the host, in order.
    std::vector<std::string> entryMessages() const {
        std::vector<std::string> out;
        for (const auto& call : host->deliveredCalls("SendMessageToJava"))
            if (std::get<int>(call.args.at(0)) == TO_ANDROID_ENTER_FB)
                out.push_back(std::get<std::string>(call.args.at(1)));
        return out;
    }

    engine::TestHost* host = nullptr;
    MapInfoMgr* map = nullptr;
    int sceneChanges = 0;
    std::vector<std::string> lines;
    engine::LogSink oldSink;
};

} // namespace

TEST_F(MapInfoMgrTest, UnknownIdsGiveEmptyRowsAndAreRemembered) {
    auto row = map->getMonsterData(4242);
    EXPECT_TRUE(row.empty());
    EXPECT_EQ(row["type"], "");
    EXPECT_TRUE(map->getFBData(12345).empty());
    EXPECT_TRUE(map->getMonsterGroup(999).empty());
    EXPECT_TRUE(map->getFBTrapData(10300).empty()); // the trap table is empty
    EXPECT_TRUE(map->getStoryConversation(10200).empty());
    EXPECT_TRUE(map->getStoryConversationAppearTime(10200).empty());
    // A lookup hands out a copy: changing it leaves the catalogue alone.
    auto stage = map->getFBData(10300);
    stage["stage1"] = "0";
    EXPECT_EQ(map->getFBData(10300)["stage1"], "124;136");
}

TEST_F(MapInfoMgrTest, StageKeys) {
    struct Case {
        int id;
        const char* key;
    } cases[] = {{10301, "10300"}, {30601, "30600"}, {90000, "90000"},
                 {50601, "50600"}, {20300, "20300"}, {60501, "60500"}};
    for (const auto& c : cases)
        EXPECT_EQ(MapInfoMgr::getStageKey(c.id), c.key) << c.id;
}

TEST_F(MapInfoMgrTest, LevelsTransferPointsAndNextFields) {
    struct Case {
        int field, levels;
        float x, y;
        int next;
    } cases[] = {
        {10300, 2, 660, 130, 10301}, {10301, 3, 0, 0, 0}, {50601, 4, 0, 0, 0},
        {90000, 1, 0, 0, 0},         {10100, 2, 0, 0, 0},
    };
    for (const auto& c : cases) {
        map->setCurFBID(c.field);
        EXPECT_EQ(map->getFubenMaxStage(), c.levels) << c.field;
        auto p = map->getTransPointPos();
        EXPECT_EQ(p.x, c.x) << c.field;
        EXPECT_EQ(p.y, c.y) << c.field;
        EXPECT_EQ(map->getNextFBID(), c.next) << c.field;
    }
}

TEST_F(MapInfoMgrTest, LevelsAreTheCellsThatAreNotZeroWhereverTheyStand) {
    MapInfoMgr::destroyInstance();
    map = MapInfoMgr::getInstance();
    MapInfoMgr::Tables t;
    t.stages = game::data::Table{
        {"111", "1", "101", "0", "102", "0", "12;34", "0", "", "0", "0", "0", "", "0"},
        {"222", "1", "101", "102"}, // a short row: the missing cells read as empty
    };
    map->initWithTables(t);
    map->setCurFBID(111);
    EXPECT_EQ(map->getFubenMaxStage(), 2);
    EXPECT_EQ(map->getTransPointPos().x, 12);
    EXPECT_EQ(map->getTransPointPos().y, 34);
    map->setCurFBID(222);
    EXPECT_EQ(map->getFubenMaxStage(), 4); // only "0" says "no level"; a field is checked on entry
    EXPECT_EQ(map->getFBData(222)["AdBox"], "");
    // The wave tables are taken only all together.
    EXPECT_TRUE(map->getMonsterGroup(101).empty());
}

TEST_F(MapInfoMgrTest, WavesNeedAllEightTables) {
    MapInfoMgr::destroyInstance();
    map = MapInfoMgr::getInstance();
    MapInfoMgr::Tables t;
    for (int i = 0; i < 8; ++i)
        t.waves.push_back(game::data::Table{{std::to_string(i * 100 + 101), "1101", "800;100"}});
    t.waves[3].reset();
    map->initWithTables(t);
    EXPECT_TRUE(map->getMonsterGroup(101).empty());

    MapInfoMgr::destroyInstance();
    map = MapInfoMgr::getInstance();
    t.waves[3] = game::data::Table{{"401", "4101|4102", "800;100|800;200"}};
    map->initWithTables(t);
    EXPECT_EQ(map->getMonsterGroup(101)["monsterID"], "1101");
    EXPECT_EQ(map->getMonsterGroup(401)["pos"], "800;100|800;200");
}

TEST_F(MapInfoMgrTest, ConversationsAreGroupedByFieldInTableOrder) {
    auto lines10301 = map->getStoryConversation(10301);
    ASSERT_GE(lines10301.size(), 3u);
    EXPECT_EQ(lines10301[0].appearTime, "3");
    EXPECT_EQ(lines10301[0].speaker, "01bosslion");
    EXPECT_EQ(lines10301[0].side, "1");
    EXPECT_EQ(lines10301[0].line, "吼！！！");
    EXPECT_EQ(lines10301[2].appearTime, "0");
    EXPECT_EQ(lines10301[2].speaker, "panda");
    EXPECT_EQ(lines10301[2].line, "狮王，你还好嘛？你还认得我吗？");
    EXPECT_EQ(map->getStoryConversationAppearTime(10301), (std::set<int>{0, 3}));
    EXPECT_EQ(map->getStoryConversation(10100).at(0).line, "大家最近都怪怪的，脾气好暴躁，还乱打人哩…");

    // Rows of one field need not stand together; a short row is skipped.
    MapInfoMgr::destroyInstance();
    map = MapInfoMgr::getInstance();
    MapInfoMgr::Tables t;
    t.conversations = game::data::Table{{"1", "500", "panda", "0", "1", "a"},
                                        {"2", "600", "panda", "0", "1", "b"},
                                        {"3", "500", "05bossgirl", "1", "4", "c"},
                                        {"4", "500", "panda"}};
    map->initWithTables(t);
    auto lines500 = map->getStoryConversation(500);
    ASSERT_EQ(lines500.size(), 2u);
    EXPECT_EQ(lines500[1].line, "c");
    EXPECT_EQ(map->getStoryConversationAppearTime(500), (std::set<int>{1, 4}));
}

TEST_F(MapInfoMgrTest, EnterFBSetsTheFieldTheRaidTypeAndTellsTheHost) {
    PartnerInfoManager::installProfilePartners();
    PlayerInfoMgr::getInstance()->init(1);
    // A second field entered directly shows its first field's background, as after a transfer.
    struct Case {
        int id;
        int raidType;
        std::vector<int> triesLeft;
        const char* message;
        int background;
    } cases[] = {
        {90000, 0, {3, 3, 3}, "90000", 90000}, {50601, 0, {3, 3, 3}, "50600", 50600},
        {30601, 0, {3, 3, 3}, "30600", 30600}, {60501, 1, {2, 3, 3}, "60500", 60500},
        {70400, 2, {2, 2, 3}, "70400", 70400}, {80601, 3, {2, 2, 2}, "80600", 80600},
        {60100, 1, {1, 2, 2}, "60100", 60100}, {10201, 0, {1, 2, 2}, "10200", 10200},
        {10100, 0, {1, 2, 2}, "10100", 10100},
    };
    int n = 0;
    for (const auto& c : cases) {
        map->setCurStage(2);
        map->enterFB(c.id);
        ++n;
        EXPECT_EQ(map->getCurFBID(), c.id);
        EXPECT_EQ(map->getBackgroundFBID(), c.background) << c.id;
        EXPECT_EQ(map->getTransFBID(), 0);
        EXPECT_EQ(map->getFubenType(), c.raidType) << c.id;
        EXPECT_EQ(PlayerInfoMgr::getInstance()->getRaidFubenTodayCount(), c.triesLeft) << c.id;
        ASSERT_EQ(entryMessages().size(), static_cast<size_t>(n));
        EXPECT_EQ(entryMessages().back(), c.message);
        EXPECT_EQ(sceneChanges, n);
    }
}

TEST_F(MapInfoMgrTest, TransferKeepsTheFirstFieldsBackground) {
    map->enterFB(10300);
    map->enterTransFB();
    EXPECT_EQ(map->getCurFBID(), 10301);
    EXPECT_EQ(map->getTransFBID(), 10301);
    EXPECT_EQ(map->getBackgroundFBID(), 10300);
    EXPECT_EQ(sceneChanges, 2);
    EXPECT_EQ(entryMessages().size(), 1u); // only entering a stage is reported

    // The last field leads nowhere: stepping on would build an empty battle, so nothing happens.
    map->enterTransFB();
    EXPECT_EQ(map->getCurFBID(), 10301);
    EXPECT_EQ(sceneChanges, 2);

    // A row that names another background shows that one.
    MapInfoMgr::destroyInstance();
    map = MapInfoMgr::getInstance();
    MapInfoMgr::Tables t;
    t.stages = game::data::Table{
        {"20100", "1", "201", "0", "0", "0", "660;130", "20101", "", "0", "0", "9", "10300", "0"},
        {"20101", "1", "202", "0", "0", "0", "0", "0", "", "0", "0", "0", "", "0"},
        {"20200", "1", "203", "0", "0", "0", "660;130", "20201", "", "0", "0", "9", "", "0"}};
    map->initWithTables(t);
    map->enterFB(20100);
    map->enterTransFB();
    EXPECT_EQ(map->getBackgroundFBID(), 10300);
    EXPECT_EQ(map->getCurFBID(), 20101);
    // A transfer to a field the table does not hold stays where it is.
    map->enterFB(20200);
    map->enterTransFB();
    EXPECT_EQ(map->getCurFBID(), 20200);
}

TEST_F(MapInfoMgrTest, AFieldWithoutLevelsIsNeverEntered) {
    // The tutorial's "next stage" key, a missing row, the second field of a one-field stage,
    // and a row whose levels are all "0": each is refused and leaves everything as it was.
    MapInfoMgr::Tables t; // one more row over the game's tables
    t.stages = game::data::Table{{"33333", "1", "0", "0", "0", "0", "0", "0", "", "0", "0", "0", "", "0"}};
    map->initWithTables(t);
    ASSERT_TRUE(map->enterFB(10300));
    for (int id : {90100, 77777, 10101, 33333, 0, -5}) {
        EXPECT_FALSE(map->isPlayableField(id)) << id;
        EXPECT_FALSE(map->enterFB(id)) << id;
        EXPECT_EQ(map->getCurFBID(), 10300) << id;
    }
    EXPECT_EQ(sceneChanges, 1);
    EXPECT_EQ(entryMessages().size(), 1u);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("enterFB: 90100 is not a field with levels") != std::string::npos;
    }));
    for (int id : {90000, 10100, 10301, 50601, 80601})
        EXPECT_TRUE(map->isPlayableField(id)) << id;
}

TEST_F(MapInfoMgrTest, WithoutASceneChangerEnteringOnlyLogs) {
    map->setSceneChanger(nullptr);
    map->enterFB(10100);
    EXPECT_EQ(map->getCurFBID(), 10100);
    bool logged = false;
    for (const auto& l : lines)
        logged = logged || l.find("enterFB") != std::string::npos;
    EXPECT_TRUE(logged);
}
