// Rewards handed out as items, opened into a loaded profile: packs (nested too), gold, counted
// items, skill unlocks, equipment and partners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/profile/ProfileLink.h"
#include "support/ProfileFixture.h"

namespace {

using ItemPackProfileTest = ProfileFixture;
using Messages = std::vector<ProfileFixture::HostMessage>;

// The link exists only while a loaded PlayerInfoMgr does: loading a slot installs it, and
// destroying the manager removes it.
TEST_F(ItemPackProfileTest, LoadingASlotConnectsTheItemsToTheProfile) {
    EXPECT_EQ(ProfileLink::get(), nullptr);
    newProfile();
    EXPECT_NE(ProfileLink::get(), nullptr);
    PlayerInfoMgr::destroyInstance();
    EXPECT_EQ(ProfileLink::get(), nullptr);
}

TEST_F(ItemPackProfileTest, APackGivesEachOfItsItemsWithItsOwnReport) {
    auto* p = newProfile();
    EXPECT_TRUE(ItemMgr::getInstance()->gainItem(90301, 1, 3));
    // A new profile already holds two of these, and the pack adds one.
    EXPECT_EQ(p->getItemNum(90001), 3);
    EXPECT_EQ(p->getMoney(), 5000);
    EXPECT_EQ(slotText("playerItems"), "90001|3");
    EXPECT_EQ(slotInt("money"), 5000);
    // The source given to gainItem, 3 here, travels through the pack and ends each message.
    EXPECT_EQ(hostMessages(), (Messages{{4, "90001;0;3"}, {5, "5000;3"}}));
    EXPECT_EQ(posts["updateAddHpItem"], 1);
    EXPECT_EQ(posts["updateMoney"], 1);

    // Loose gold: the count is the amount.
    ItemMgr::getInstance()->gainItem(90003, 750, 2);
    EXPECT_EQ(p->getMoney(), 5750);
}

TEST_F(ItemPackProfileTest, PacksInsidePacksOpenToo) {
    auto* p = newProfile();
    // A pack of the two assists and a daily-award pack.
    ItemMgr::getInstance()->initItemDict(R"([["99001", "0", "90089|1;90094|1"]])");
    // Opens two packs deep: 99001 holds 90089, which gives 90006 and 90007, and 90094, which gives
    // the money and one more of item 90001.
    EXPECT_TRUE(ItemMgr::getInstance()->gainItem(99001, 1, 3));
    EXPECT_EQ(p->getSkillLV(4), 0);
    EXPECT_EQ(p->getSkillLV(5), 0);
    EXPECT_EQ(p->getStoreBuyInfo(), (std::vector<int>{90006, 90007}));
    EXPECT_EQ(p->getItemNum(90001), 3);
    EXPECT_EQ(p->getMoney(), 1000);
    auto info = p->getPlayerBattleInfo();
    // Both values come from the skills at index 4 and 5, so the unlocks must reach the derived
    // statistics as well as the saved list.
    EXPECT_EQ(info["skillCD"], 50);
    EXPECT_EQ(info["recoveryHP"], 5);
    EXPECT_EQ(slotText("skillLV"), "0;0;0;0;0;0");
}

TEST_F(ItemPackProfileTest, ASkillUnlockItemUnlocksThatSkillAndIsRecordedAsBought) {
    auto* p = newProfile();
    EXPECT_TRUE(ItemMgr::getInstance()->gainItem(90006, 1, 3));
    // The last skill stays locked at -1; only index 4 changed to 0. The same skill is number 5 for
    // getSkillItemID below, which counts from 1.
    EXPECT_EQ(p->getSkillLVList(), (std::vector<int>{0, 0, 0, 0, 0, -1}));
    EXPECT_EQ(slotText("storeBuyInfo"), "90006");
    EXPECT_EQ(p->getPlayerBattleInfo()["skillCD"], 50);
    EXPECT_EQ(ItemMgr::getInstance()->getSkillItemID(5), 90006);
}

TEST_F(ItemPackProfileTest, APartnerItemUnlocksItsPartnerOnce) {
    newProfile();
    auto* partners = PartnerInfoManager::getInstance();
    EXPECT_TRUE(ItemMgr::getInstance()->gainItem(90095, 1, 8));
    EXPECT_EQ(partners->getPartnerLv(41), 1);
    // Answers true without raising the level, so the single post counted below belongs to the
    // first gain.
    EXPECT_TRUE(ItemMgr::getInstance()->gainItem(90095, 1, 8));
    EXPECT_EQ(partners->getPartnerLv(41), 1);
    EXPECT_EQ(posts["partnerUnLock"], 1);
    EXPECT_EQ(slotText("partners"), "41|1");
}

TEST_F(ItemPackProfileTest, EquipmentGoesIntoTheBackpackUnlessItIsFull) {
    auto* p = newProfile();
    auto* items = ItemMgr::getInstance();
    EXPECT_TRUE(items->gainItem(90206, 1, 3));
    EXPECT_EQ(p->getBackPack(), (std::vector<int>{21201}));
    // Equipment is reported to the host with the same message number, 4, as a counted item.
    EXPECT_EQ(hostMessages().back().first, 4);

    // With the flag set to true the piece is added to the backpack, so the loop ends once all 64
    // places are taken.
    while (!p->checkBackPackFull())
        p->setEquipBackPack(11101, 0, true, 7);
    const auto full = p->getBackPack();
    EXPECT_FALSE(items->gainItem(90206, 1, 3));
    EXPECT_EQ(p->getBackPack(), full);
    // A refused piece must leave the stored text as well as the list in memory unchanged.
    EXPECT_EQ(slotText("backPack"), Qeb_Utility::listToString_i(full, ";"));

    // Only packs are examined, and a pack without equipment always fits.
    EXPECT_TRUE(items->chkCanGetItem(90301));
    EXPECT_TRUE(items->chkCanGetItem(90206));
    items->initItemDict(R"([["99002", "0", "90206|1;90207|1"]])");
    EXPECT_FALSE(items->chkCanGetItem(99002));
    // With the flag set to false the piece at the given index is taken out. Index 63 is the last
    // of 64; after that the list is one shorter, so the next removal uses 62.
    p->setEquipBackPack(11101, 63, false, 5);
    EXPECT_FALSE(items->chkCanGetItem(99002)) << "two pieces need two places";
    p->setEquipBackPack(11101, 62, false, 5);
    EXPECT_TRUE(items->chkCanGetItem(99002));
}

} // namespace
