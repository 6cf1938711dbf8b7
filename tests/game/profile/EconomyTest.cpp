// What the player owns and has achieved: gold, items, backpack and equipment, stage and raid
// records, battle counters, and the analytics events the host receives for them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/ProfileFixture.h"

namespace {

using EconomyTest = ProfileFixture;
using Messages = std::vector<ProfileFixture::HostMessage>;

TEST_F(EconomyTest, GainingGoldStoresOnlyTheGoldAndTellsTheHost) {
    auto* p = newProfile();
    p->setPlayerLV(7); // a change in memory that gainMoney must not save
    EXPECT_EQ(p->gainMoney(250, 2), 250);
    EXPECT_EQ(p->getMoney(), 250);
    EXPECT_EQ(posts["updateMoney"], 1);
    EXPECT_EQ(slotInt("money"), 250);
    EXPECT_EQ(slotInt("historyMoney"), 250);
    // The slot still has level 1 while memory has 7, which shows that the gain wrote its own keys
    // and not the whole profile.
    EXPECT_EQ(slotInt("playerLV"), 1);
    // Message 5 reports gold gained, as the amount followed by the source passed to gainMoney.
    EXPECT_EQ(hostMessages(), (Messages{{5, "250;2"}}));
}

TEST_F(EconomyTest, TheLifetimeGoldTotalStopsGrowingPastTenMillion) {
    auto* p = newProfile();
    // The total is put into the store after the profile was created, so gainMoney has to read it
    // from there at the moment of the gain.
    store()->setIntegerForKey("Save1_historyMoney", 9999999);
    p->gainMoney(100, 2);
    // The limit is tested before adding: 9999999 is still below ten million, so the full 100 is
    // added and the total ends above it.
    EXPECT_EQ(slotInt("historyMoney"), 10000099);
    p->gainMoney(100, 2);
    // The total now starts above the limit and stays as it is, while the spendable gold below
    // still grows to 200.
    EXPECT_EQ(slotInt("historyMoney"), 10000099);
    EXPECT_EQ(p->getMoney(), 200);
}

TEST_F(EconomyTest, SpendingGold) {
    auto* p = newProfile();
    p->gainMoney(500, 2);
    // Clears the messages and notifications of the first gain, so that the refused payments can be
    // seen to cause none.
    forget();

    // One more than the player owns is refused whole; nothing is taken in part.
    EXPECT_FALSE(p->expendMoney(501, 3001));
    EXPECT_FALSE(p->expendMoney(-50, 3001)) << "a negative price would pay the player";
    EXPECT_EQ(p->getMoney(), 500);
    EXPECT_TRUE(hostMessages().empty());
    EXPECT_EQ(posts["updateMoney"], 0);

    // Spending exactly what is left is allowed and leaves 0.
    EXPECT_TRUE(p->expendMoney(500, 3001));
    EXPECT_EQ(p->getMoney(), 0);
    EXPECT_EQ(slotInt("money"), 0);
    EXPECT_EQ(posts["updateMoney"], 1);
    // The spending message names the source first.
    EXPECT_EQ(hostMessages(), (Messages{{6, "3001;500"}}));
}

TEST_F(EconomyTest, SellingEquipmentReportsItsSalePriceAsGoldGained) {
    auto* p = newProfile();
    ASSERT_TRUE(p->setEquipBackPack(12101, 0, true, 7)); // moved in from the armour place: no message
    EXPECT_TRUE(hostMessages().empty());

    const int price = std::atoi(EquipData::getInstance()->getEquipInfo(12101)["salePrice"].c_str());
    // Taking the piece out sends no message and pays nothing. A sale is therefore two calls, the
    // removal and then gainMoney with the price, both with source 5.
    ASSERT_TRUE(p->setEquipBackPack(12101, 0, false, 5));
    p->gainMoney(price, 5);
    EXPECT_TRUE(p->getBackPack().empty());
    EXPECT_EQ(p->getMoney(), 20);
    EXPECT_EQ(hostMessages(), (Messages{{5, "20;5"}}));
}

TEST_F(EconomyTest, AHostWithoutServicesHearsNothingButTheProfileStillChanges) {
    auto* p = newProfile();
    // Version text "0" marks a host without services. It is set after the profile exists, so the
    // calls below are what is being silenced.
    host->setVersionText("0");
    p->gainMoney(300, 2);
    p->gainItem(90001, 1, 2);
    p->setEquipBackPack(31201, 0, true, 2);
    EXPECT_EQ(p->getMoney(), 300);
    EXPECT_EQ(slotInt("money"), 300);
    EXPECT_EQ(p->getItemNum(90001), 3);
    // This looks at the raw calls to the host, so a message of any kind would fail it.
    EXPECT_TRUE(host->deliveredCalls("SendMessageToJava").empty());
}

TEST_F(EconomyTest, ItemsAreCountedUsedAndReported) {
    auto* p = newProfile();
    p->gainItem(90001, 3, 2);
    // A new profile starts with two healing bottles, so three more make 5.
    EXPECT_EQ(p->getItemNum(90001), 5);
    EXPECT_EQ(posts["updateAddHpItem"], 1);
    p->gainItem(90050, 1, 8);
    EXPECT_EQ(posts["updateAddHpItem"], 1) << "only the healing bottle refreshes the battle button";
    EXPECT_EQ(slotText("playerItems"), "90001|5;90050|1");

    EXPECT_TRUE(p->useItem(90001));
    EXPECT_EQ(p->getItemNum(90001), 4);
    // Using an item that is not owned returns false and adds no entry for it, as the saved text
    // below shows.
    EXPECT_FALSE(p->useItem(90002));
    EXPECT_EQ(p->getItemNum(90002), 0);
    EXPECT_EQ(slotText("playerItems"), "90001|4;90050|1");
    // Message 4 covers both directions: a gain sends the id, 0 and the source, while a use sends
    // the id, 1 and 0. The refused use of 90002 sends nothing.
    EXPECT_EQ(hostMessages(), (Messages{{4, "90001;0;2"}, {4, "90050;0;8"}, {4, "90001;1;0"}}));
}

TEST_F(EconomyTest, TheBackpackKeepsHigherTiersThenHigherQualitiesFirst) {
    // The digits of an id are tier, kind, quality and a two-digit level. In the first row 11401
    // has the highest quality but ends last, because tier 1 is below tiers 2 and 3.
    const struct {
        std::vector<int> held;
        int added;
        std::vector<int> expected;
    } cases[] = {
        {{11401, 21101}, 31201, {31201, 21101, 11401}},
        {{11101, 13101}, 14401, {14401, 11101, 13101}}, // same tier: quality decides, ties keep order
        {{53412, 21101}, 92201, {92201, 53412, 21101}}, // the special tier 9 leads
        {{}, 11101, {11101}},
    };
    for (const auto& c : cases) {
        auto* p = newProfile();
        for (int id : c.held)
            ASSERT_TRUE(p->setEquipBackPack(id, 0, true, 7));
        ASSERT_TRUE(p->setEquipBackPack(c.added, 0, true, 7));
        EXPECT_EQ(p->getBackPack(), c.expected) << "adding " << c.added;
        EXPECT_EQ(slotText("backPack"), Qeb_Utility::listToString_i(c.expected, ";"));
        // The fixture is taken down and set up by hand so that the next case does not start with
        // this one's pieces. The last SetUp is matched by the TearDown that gtest runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(EconomyTest, EquipmentAddedToTheBackpackIsReportedWithItsSalePrice) {
    auto* p = newProfile();
    ASSERT_TRUE(p->setEquipBackPack(31201, 0, true, 2));
    // For equipment the middle field is the sale price, 160 here, where an item has 0 or 1.
    EXPECT_EQ(hostMessages(), (Messages{{4, "31201;160;2"}}));
}

TEST_F(EconomyTest, AFullBackpackTakesNothingMore) {
    auto* p = newProfile();
    // The backpack has 64 places, so 63 pieces leave one. Source 7 is a move from an equipment
    // place.
    for (int i = 0; i < 63; ++i)
        ASSERT_TRUE(p->setEquipBackPack(11101, 0, true, 7));
    EXPECT_FALSE(p->checkBackPackFull());
    // getBackPackNum returns the free places, not the pieces held.
    EXPECT_EQ(p->getBackPackNum(), 1);
    ASSERT_TRUE(p->setEquipBackPack(21101, 0, true, 7));
    EXPECT_TRUE(p->checkBackPackFull());
    EXPECT_EQ(p->getBackPackNum(), 0);
    forget();

    // A refused piece is not added, and the host is not told of it.
    EXPECT_FALSE(p->setEquipBackPack(31201, 0, true, 2));
    EXPECT_EQ(p->getBackPack().size(), 64u);
    EXPECT_TRUE(hostMessages().empty());

    // An emptied place (0) is not counted.
    p->updateOneBackPack(0, 63);
    // The 0 stays in the list as an entry, so the list's length is no count of the pieces held;
    // fullness has to be asked through these two methods.
    EXPECT_FALSE(p->checkBackPackFull());
    EXPECT_EQ(p->getBackPackNum(), 1);
    ASSERT_TRUE(p->setEquipBackPack(31201, 0, true, 7));
    EXPECT_EQ(p->getBackPack().front(), 31201);
    EXPECT_EQ(p->getBackPack().back(), 0) << "empty places sort last";
}

TEST_F(EconomyTest, RemovingNeedsTheRightIdAtTheIndex) {
    auto* p = newProfile();
    p->setEquipBackPack(21101, 0, true, 7);
    p->setEquipBackPack(11101, 0, true, 7);
    // Sorting put 21101 at index 0 and 11101 at index 1. The three refused calls name another
    // piece's index, the index just past the end, and a negative one.
    EXPECT_FALSE(p->setEquipBackPack(11101, 0, false, 5));
    EXPECT_FALSE(p->setEquipBackPack(11101, 2, false, 5));
    EXPECT_FALSE(p->setEquipBackPack(11101, -1, false, 5));
    EXPECT_EQ(p->getBackPack(), (std::vector<int>{21101, 11101}));
    EXPECT_TRUE(p->setEquipBackPack(11101, 1, false, 5));
    // Removal takes the entry out and shortens the list; it does not leave a 0 behind as
    // updateOneBackPack can.
    EXPECT_EQ(p->getBackPack(), (std::vector<int>{21101}));
}

TEST_F(EconomyTest, EquippedPiecesGiveTheHeroItsLook) {
    auto* p = newProfile();
    EXPECT_EQ(p->getWeaponSet(), 1);
    EXPECT_EQ(p->getEquipSet(), 1);
    // Place 0 is the weapon and place 1 the armour. The look is the first digit of the id: 41205
    // gives 4 and 92201 gives 9.
    p->setEquip(41205, 0);
    p->setEquip(92201, 1);
    EXPECT_EQ(p->getWeaponSet(), 4);
    EXPECT_EQ(p->getEquipSet(), 9);
    EXPECT_EQ(slotText("equips"), "41205;92201;0;0");
    // Id 0 empties the place, and the weapon look becomes 0, not the starting look 1.
    p->setEquip(0, 0);
    EXPECT_EQ(p->getWeaponSet(), 0);
}

TEST_F(EconomyTest, IndexesOutsideTheirListsChangeNothing) {
    auto* p = newProfile();
    // Each call uses an index just outside its list: four equipment places, six skills, nine
    // formation places, an empty backpack and three raids. The argument order differs: setEquip
    // and updateOneBackPack take the value first, setSkillLV and setPartnerFormation the index.
    p->setEquip(11101, 4);
    p->setSkillLV(6, 3);
    p->unlockSkill(-1);
    p->setPartnerFormation(9, 11);
    p->updateOneBackPack(11101, 0);
    p->setRaidFubenTodayCount(3, false);
    EXPECT_EQ(p->getEquips(), (std::vector<int>{11101, 12101, 0, 0}));
    EXPECT_EQ(p->getSkillLVList(), (std::vector<int>{0, 0, 0, 0, -1, -1}));
    EXPECT_EQ(p->getPartnerFormation(), std::vector<int>(9, 0));
    EXPECT_TRUE(p->getBackPack().empty());
    EXPECT_EQ(p->getRaidFubenTodayCount(), (std::vector<int>{3, 3, 3}));
}

TEST_F(EconomyTest, StageRecordsKeepTheBetterResult) {
    auto* p = newProfile();
    p->setAllStageInfo(10100, 3);
    // The later, lower result is ignored; the 5 below replaces the 3 in the same entry, so the
    // slot holds one record for the stage.
    p->setAllStageInfo(10100, 1);
    // Chapter and stage make the id as chapter x 10000 + stage x 100, so (1, 1) reads 10100.
    EXPECT_EQ(p->chkStageIsFinish(1, 1), 3);
    p->setAllStageInfo(10100, 5);
    EXPECT_EQ(p->chkStageIsFinish(1, 1), 5);
    EXPECT_EQ(slotText("stageInfo"), "10100|5");
}

TEST_F(EconomyTest, StageQueries) {
    auto* p = newProfile();
    EXPECT_EQ(p->getNowMaxFubenID(), 90000);
    p->setAllStageInfo(90000, 2);
    // The prologue's id 90000 is larger than any chapter stage's here, so it must not take part in
    // the search for the highest; it is the answer only when no other stage is recorded.
    EXPECT_EQ(p->getNowMaxFubenID(), 90000) << "only the prologue";
    p->setAllStageInfo(10100, 3);
    p->setAllStageInfo(10200, 4);
    EXPECT_EQ(p->getNowMaxFubenID(), 10200);
    p->setAllStageInfo(20300, 1);
    // The highest recorded id counts even though 2-1 and 2-2 have no record.
    EXPECT_EQ(p->getNowMaxFubenID(), 20300);

    // -1 means the stage has no record, which keeps it apart from a low result such as the 1 of
    // stage 2-3.
    EXPECT_EQ(p->chkStageIsFinish(2, 4), -1);
    EXPECT_EQ(p->chkStageIsFinish(2, 3), 1);
    EXPECT_EQ(p->chkStageIsFinish(1, 3), -1);

    // Chapter 1 adds 3 + 4 = 7. Chapter 3 has no records and gives 0, and the prologue's 2 is
    // found under chapter 9.
    const struct {
        int chapter;
        int stars;
    } sums[] = {{1, 7}, {2, 1}, {3, 0}, {9, 2}};
    for (const auto& s : sums)
        EXPECT_EQ(p->getAllStageStar(s.chapter), s.stars) << "chapter " << s.chapter;
}

TEST_F(EconomyTest, RaidRecordsKeepTheBetterResultPerRaid) {
    auto* p = newProfile();
    p->setRaidFuben(2, 60300, 5);
    p->setRaidFuben(3, 60300, 2);
    p->setRaidFuben(3, 60300, 1);
    // Raids are numbered from 1 to 3 here, and each has its own records, so the same stage id
    // holds 2 in raid 3 and 5 in raid 2.
    EXPECT_EQ(p->getRaidFubenStageInfo(3), (std::map<int, int>{{60300, 2}}));
    EXPECT_EQ(p->getRaidFubenStageInfo(2), (std::map<int, int>{{60300, 5}}));
    EXPECT_TRUE(p->getRaidFubenStageInfo(1).empty());
    p->setRaidFuben(4, 60300, 5);
    p->setRaidFuben(0, 60300, 5);
    EXPECT_TRUE(p->getRaidFubenStageInfo(4).empty());
    // Raid 0 is dropped and not moved to the nearest valid raid, so raid 1 stays empty.
    EXPECT_TRUE(p->getRaidFubenStageInfo(1).empty());
    EXPECT_EQ(slotText("raidStageInfo_2"), "60300|5");
    EXPECT_EQ(slotText("raidStageInfo_3"), "60300|2");

    // The daily counts are indexed from 0, unlike the raids above. Each starts at 3: one call for
    // index 0 leaves 2, and two for index 2 leave 1.
    p->setRaidFubenTodayCount(0, false);
    p->setRaidFubenTodayCount(2, false);
    p->setRaidFubenTodayCount(2, false);
    EXPECT_EQ(slotText("raidFubenTodayCount"), "2;3;1");
    // With true, all three counts go back to 3, not only the one at the given index.
    p->setRaidFubenTodayCount(0, true);
    EXPECT_EQ(p->getRaidFubenTodayCount(), (std::vector<int>{3, 3, 3}));

    p->unLockRadiFuben(2);
    EXPECT_EQ(p->getRaidFubenFlag(), 2);
    EXPECT_EQ(slotInt("raidFuben"), 2);
}

TEST_F(EconomyTest, SkillsFormationAndStorePurchasesAreSaved) {
    auto* p = newProfile();
    // Skill and formation indexes start at 0, so the 7 lands in the third field and partner 31 in
    // the fourth. Each setter saves by itself; no saveToFile follows.
    p->setSkillLV(2, 7);
    p->setPartnerFormation(3, 31);
    p->storeBuyLimitedItem(90006);
    p->storeBuyLimitedItem(90007);
    EXPECT_EQ(slotText("skillLV"), "0;0;7;0;-1;-1");
    EXPECT_EQ(slotText("partnerFormation"), "0;0;0;31;0;0;0;0;0");
    EXPECT_EQ(slotText("storeBuyInfo"), "90006;90007");
}

TEST_F(EconomyTest, BattleCountersWaitForTheEndOfTheBattle) {
    auto* p = newProfile();
    p->setBossDeadTimes(1303);
    p->setBossDeadTimes(1303);
    p->setBossDeadTimes(2603);
    for (int i = 0; i < 3; ++i)
        p->addEnemyDeadNum();
    EXPECT_EQ(p->getBossDeadTimes(1303), 2);
    EXPECT_EQ(p->getBossDeadTimes(1603), 0);
    EXPECT_EQ(p->getEnemyDeadNum(), 3);
    // The counts so far exist only in memory; leaving the battle without saveBattleCounters would
    // lose them.
    EXPECT_EQ(slotText("bossDeadTimes"), "<absent>");
    p->saveBattleCounters();
    EXPECT_EQ(slotText("bossDeadTimes"), "1303|2;2603|1");
    EXPECT_EQ(slotInt("enemyDeadNum"), 3);

    // The kill counter stops once it is past 100000.
    store()->setIntegerForKey("Save1_enemyDeadNum", 100000);
    // Loading the slot again brings the stored 100000 into memory, where the counter is kept.
    p->init(1);
    p->addEnemyDeadNum();
    p->addEnemyDeadNum();
    // The first kill is still counted, from 100000 to 100001; the second finds the counter past
    // the limit and changes nothing.
    EXPECT_EQ(p->getEnemyDeadNum(), 100001);
}

TEST_F(EconomyTest, CloseLogCodesGoToTheHostLog) {
    auto* p = newProfile();
    p->sendCloseUILog(12);
    // These codes reach the host through a function of their own, so they are looked up by its
    // name and not through hostMessages.
    auto calls = host->deliveredCalls("SendMessageToJavaByLog");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<int>(calls[0].args.at(0)), 12);
}

} // namespace
