// The task chain, the login-gift treasures and the store's goods.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/FreeRewardData.h"
#include "game/frontend/StoreData.h"
#include "game/frontend/Task.h"

namespace {

TEST(TaskCatalogue, TenLevelGoalsInOrder) {
    auto* tasks = Task::getInstance();
    tasks->init();
    auto all = tasks->getTaskData();
    ASSERT_EQ(all.size(), 10u);
    for (int number = 1; number <= 10; ++number) {
        auto task = tasks->getTaskDataFromIndex(number);
        // Odd tasks give as many bottles as their number and a flat 5000 coins; even ones give no
        // bottles and number * 10000 coins. Task 3 is level 30 with 3 bottles and 5000 coins, task
        // 4 is level 40 with 40000 coins.
        const bool bottles = number % 2 == 1;
        EXPECT_EQ(task.at("lv"), std::to_string(number * 10));
        EXPECT_EQ(task.at("itemid"), std::to_string(90300 + number));
        EXPECT_EQ(task.at("items"), bottles ? std::to_string(number) : "0");
        EXPECT_EQ(task.at("coins"), bottles ? "5000" : std::to_string(number * 10000));
        EXPECT_EQ(task.at("description"), "达成等级" + std::to_string(number * 10) + "级");
    }
    // Tasks are numbered from 1 to 10, and a number just outside either end gives an empty record.
    EXPECT_TRUE(tasks->getTaskDataFromIndex(0).empty());
    EXPECT_TRUE(tasks->getTaskDataFromIndex(11).empty());
}

TEST(FreeRewardCatalogue, MostlyFiveHundredGold) {
    auto* rewards = FreeRewardData::getInstance();
    rewards->init();
    auto data = rewards->getData();
    ASSERT_EQ(data.size(), 20u);
    // Counts how many rows give each pack: 17 + 1 + 1 + 1 covers the 20 rows. The three special
    // packs sit in the last rows, 18 to 20, as the descriptions below confirm.
    std::map<std::string, int> byPack;
    for (const auto& [row, reward] : data)
        ++byPack[reward.at("itemID")];
    EXPECT_EQ(byPack, (std::map<std::string, int>{{"90200", 17}, {"90201", 1}, {"90204", 1}, {"90205", 1}}));
    EXPECT_EQ(data.at(1).at("desc"), "从宝藏中发现了:500金币");
    EXPECT_EQ(data.at(18).at("desc"), "从宝藏中发现了:1000金币");
    EXPECT_EQ(data.at(19).at("desc"), "从宝藏中发现了:1个血瓶");
    EXPECT_EQ(data.at(20).at("desc"), "从宝藏中发现了:2个血瓶");
}

class StoreCatalogue : public ::testing::Test {
protected:
    void SetUp() override { store->init(); }
    StoreData* store = StoreData::getInstance();
};

TEST_F(StoreCatalogue, TheTwoAssistsInTheFirstTab) {
    auto goods = store->getStoreLabelItemList(0);
    ASSERT_EQ(goods.size(), 2u);
    // Every field is kept as text, numbers included. The order of the goods matters, because
    // getStoreItemInfo finds them by tab and position, both counted from 0.
    const std::vector<StoreData::Record> expected = {
        {{"itemNum", "1"},
         {"itemID", "90006"},
         {"limited", "0"},
         {"price", "50000"},
         {"coinType", "0"},
         {"strID", "124"},
         {"img", "9005"}},
        {{"itemNum", "1"},
         {"itemID", "90007"},
         {"limited", "0"},
         {"price", "50000"},
         {"coinType", "0"},
         {"strID", "125"},
         {"img", "9006"}},
    };
    EXPECT_EQ(goods, expected);
    EXPECT_TRUE(store->getStoreLabelItemList(1).empty());
    EXPECT_TRUE(store->getStoreLabelItemList(2).empty());
    EXPECT_TRUE(store->getStoreLabelItemList(3).empty());
    EXPECT_TRUE(store->getStoreLabelItemList(-1).empty());

    EXPECT_EQ(store->getStoreItemInfo(0, 1), expected[1]);
    // A position past the end, an empty tab and a tab that does not exist all give an empty
    // record.
    EXPECT_TRUE(store->getStoreItemInfo(0, 2).empty());
    EXPECT_TRUE(store->getStoreItemInfo(1, 0).empty());
    EXPECT_TRUE(store->getStoreItemInfo(5, 0).empty());

    EXPECT_EQ(store->getStoreItemInfoByItemID(90007).at("strID"), "125");
    EXPECT_TRUE(store->getStoreItemInfoByItemID(90001).empty());
}

TEST_F(StoreCatalogue, GoodsKeepTheirFieldsByPositionAndStrayTabsAreSkipped) {
    // Tabs are numbered from 1 in the text and from 0 in the calls, so "2" fills tab 1, while "7"
    // has no tab and is skipped. Goods are split by "|" and their fields by ";" in the order
    // number, item, limit, price, coin type, text id, image.
    store->initStoreDict(R"([["2","3;90001;1;;0;151;9001|1;90003"],["7","1;90006;0;1;0;1;1;0"]])");
    auto goods = store->getStoreLabelItemList(1);
    ASSERT_EQ(goods.size(), 2u);
    EXPECT_EQ(goods[0].at("itemNum"), "3");
    // The empty price between two ";" keeps its place, so the coin type and image after it don't
    // shift. The second item stops after its id, and its remaining fields read as empty.
    EXPECT_EQ(goods[0].at("price"), "");
    EXPECT_EQ(goods[0].at("coinType"), "0");
    EXPECT_EQ(goods[0].at("img"), "9001");
    EXPECT_EQ(goods[1].at("itemID"), "90003");
    EXPECT_EQ(goods[1].at("img"), "");
    // The first tab is untouched and the later search still finds its goods first.
    EXPECT_EQ(store->getStoreLabelItemList(0).size(), 2u);
    // The skipped tab also listed 90006, at a price of 1. Finding 50000 shows that the search
    // reads the first tab's entry and that the stray one was not stored over it.
    EXPECT_EQ(store->getStoreItemInfoByItemID(90006).at("price"), "50000");
}

} // namespace
