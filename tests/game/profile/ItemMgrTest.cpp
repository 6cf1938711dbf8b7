/*
 * Checks how ItemMgr turns an item id, a count and a source into gains on a profile. The fixture's
 * FakeProfileLink stands in for the profile: it records the calls and keeps the resulting money,
 * items, skills, partners and backpack for the tests to read. Packs open into their contents,
 * which are then gained as single items. Some tests add rows of their own through initItemDict,
 * using ids apart from those of the other tests. The last test runs without a link, when gaining
 * must fail.
 */
#include "game/profile/ItemMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FakeProfileLink.h"

namespace {

class ItemMgrTest : public ::testing::Test {
protected:
    void SetUp() override { ItemMgr::getInstance()->init(); }
    // Never handed to ItemMgr directly: gains find it through ProfileLink. A new one is built for
    // each test, while ItemMgr is shared.
    FakeProfileLink profile;
    ItemMgr* items = ItemMgr::getInstance();
};

TEST_F(ItemMgrTest, APackOpensIntoEachOfItsItemsWithTheSameSource) {
    EXPECT_TRUE(items->gainItem(90301, 1, 3));
    EXPECT_EQ(profile.calls, (std::vector<std::string>{"gainItem 90001 1 3", "gainMoney 5000 3"}));
    EXPECT_EQ(profile.items[90001], 1);
    EXPECT_EQ(profile.money, 5000);
    // Every non-pack gain saves the profile.
    EXPECT_EQ(profile.saves, 2);
}

TEST_F(ItemMgrTest, APackOpensOncePerCallWhateverTheCount) {
    // The 3 is ignored for a pack; three openings would have given 30000 money and 15 of item
    // 90001.
    EXPECT_TRUE(items->gainItem(90097, 3, 4));
    EXPECT_EQ(profile.money, 10000);
    EXPECT_EQ(profile.items[90001], 5);
}

TEST_F(ItemMgrTest, GoldAndCountedItemsUseTheCount) {
    EXPECT_TRUE(items->gainItem(90003, 750, 2));
    EXPECT_EQ(profile.money, 750);
    EXPECT_TRUE(items->gainItem(90001, 4, 2));
    EXPECT_EQ(profile.items[90001], 4);
}

TEST_F(ItemMgrTest, SkillUnlocksAndTheirItems) {
    EXPECT_TRUE(items->gainItem(90006, 1, 3));
    // Skills are counted from 0 in this list but from 1 in getSkillItemID, so index 4 is skill 5.
    // Locked is -1 and unlocked is 0.
    EXPECT_EQ(profile.skills[4], 0);
    EXPECT_EQ(profile.skills[5], -1);
    EXPECT_EQ(profile.storeBuyInfo, std::vector<int>{90006});

    EXPECT_TRUE(items->gainItem(90089, 1, 3));
    EXPECT_EQ(profile.skills[5], 0);
    // Pack 90089 holds both skill items, so 90006 is recorded a second time although its skill was
    // already open.
    EXPECT_EQ(profile.storeBuyInfo, (std::vector<int>{90006, 90006, 90007}));

    EXPECT_EQ(items->getSkillItemID(5), 90006);
    EXPECT_EQ(items->getSkillItemID(6), 90007);
    EXPECT_EQ(items->getSkillItemID(4), 0);
    EXPECT_EQ(items->getSkillItemID(0), 0);
}

TEST_F(ItemMgrTest, APartnerIsUnlockedOnlyOnce) {
    EXPECT_TRUE(items->gainItem(90095, 1, 4));
    // The repeat still answers true, but makes no second partnerLvUp call.
    EXPECT_TRUE(items->gainItem(90095, 1, 4));
    EXPECT_EQ(profile.partners[41], 1);
    EXPECT_EQ(profile.calls, std::vector<std::string>{"partnerLvUp 41"});
    profile.partners[21] = 3;
    EXPECT_TRUE(items->gainItem(90091, 1, 4));
    EXPECT_EQ(profile.partners[21], 3);
}

TEST_F(ItemMgrTest, EquipmentNeedsAFreeBackpackPlace) {
    EXPECT_TRUE(items->gainItem(90015, 1, 3));
    EXPECT_EQ(profile.backPack, std::vector<int>{33301});

    profile.backPackSize = 1;
    // Only packs are examined: a single piece of equipment always says yes.
    EXPECT_TRUE(items->chkCanGetItem(90206));
    EXPECT_TRUE(items->chkCanGetItem(90301));
    EXPECT_FALSE(items->gainItem(90206, 1, 3));
    EXPECT_EQ(profile.backPack, std::vector<int>{33301});
}

TEST_F(ItemMgrTest, APackWithEquipmentCountsEachPieceOnce) {
    items->initItemDict(R"([["99001","0","90003|10;90206|1;90207|2"]])");
    profile.backPackSize = 1;
    EXPECT_FALSE(items->chkCanGetItem(99001));
    // Two different pieces need two places. The count of 2 on 90207 does not raise that to three,
    // as the check with a size of 2 shows.
    EXPECT_FALSE(items->chkCanGetItem(99001, 1));
    profile.backPackSize = 2;
    EXPECT_TRUE(items->chkCanGetItem(99001));

    // Opening it anyway gives what fits; the pack itself answers true.
    profile.backPackSize = 1;
    EXPECT_TRUE(items->gainItem(99001, 1, 5));
    EXPECT_EQ(profile.money, 10);
    // Contents are handled in their listed order: the gold, then 90206 into the last place, then
    // 90207, which no longer fits.
    EXPECT_EQ(profile.backPack, std::vector<int>{21201});
}

TEST_F(ItemMgrTest, UnknownIdsAndBrokenPacksGiveNothing) {
    EXPECT_TRUE(items->gainItem(12345, 1, 0));
    EXPECT_TRUE(items->chkCanGetItem(12345));
    EXPECT_TRUE(items->getItemInfo(12345).empty());
    EXPECT_TRUE(profile.calls.empty());

    // A pack that holds itself opens a bounded number of times.
    items->initItemDict(R"([["99002","0","90003|1;99002|1"],["99003","4","9"]])");
    EXPECT_TRUE(items->gainItem(99002, 1, 0));
    // Each opening gives 1 gold before opening itself again, so the money shows how many times it
    // opened.
    EXPECT_GT(profile.money, 0);
    EXPECT_LT(profile.money, 20);
    // A skill number outside 1 to 6 unlocks nothing.
    EXPECT_TRUE(items->gainItem(99003, 1, 0));
    EXPECT_EQ(profile.skills, (std::vector<int>{0, 0, 0, 0, -1, -1}));
}

TEST_F(ItemMgrTest, TheLaterRowOfAnIdWins) {
    items->initItemDict(R"([["99004","1","1"],["99004","2","1"]])");
    EXPECT_EQ(items->getItemInfo(99004).at("type"), "2");
}

// A plain TEST, because the fixture would create a profile link.
TEST(ItemMgrWithoutProfile, GainingNeedsALoadedProfile) {
    ItemMgr::getInstance()->init();
    ASSERT_EQ(ProfileLink::get(), nullptr);
    EXPECT_FALSE(ItemMgr::getInstance()->gainItem(90003, 10, 0));
    EXPECT_TRUE(ItemMgr::getInstance()->chkCanGetItem(90301));
}

} // namespace
