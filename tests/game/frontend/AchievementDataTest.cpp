/*
 * Checks the achievement rules without any screen: the catalogue of groups and levels, the claimed
 * level kept per group, the counters compared with the next level's condition, and the rewards. A
 * fake profile supplies the counters and the slot's stored values, and records what is paid. Most
 * tests set a claimed level or a counter and then ask whether the next level can be claimed.
 * Paying a reward and recording the claim are separate calls, so a full claim needs both.
 */
#include "game/frontend/AchievementData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/FakeProfileLink.h"

namespace {

class AchievementDataTest : public ::testing::Test {
protected:
    // The data object is a singleton that outlives each test. Reading the record again from the
    // new, empty fake profile puts the groups back to "nothing claimed".
    void SetUp() override {
        data->init();
        data->initRecord();
        data->sortAchievementData();
    }
    // Claims every level of a group.
    void complete(int group) {
        // The record holds one number per group, the highest claimed level, so saving the last
        // level marks the lower ones as claimed too.
        data->saveAchievementRecord(group, data->getAchievementSortDataByID(group).back());
    }

    FakeProfileLink profile;
    AchievementData* data = AchievementData::getInstance();
};

TEST_F(AchievementDataTest, ElevenGroupsOfGradedLevels) {
    const std::map<int, std::vector<int>> groups = {{11, {1, 2, 3, 4, 5}},
                                                    {12, {1, 2, 3, 4, 5}},
                                                    {13, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                                                    {14, {1, 2, 3, 4}},
                                                    {15, {1, 2}},
                                                    {16, {1, 2, 3}},
                                                    {17, {1, 2, 3, 4}},
                                                    {18, {1, 2, 3, 4, 5}},
                                                    {19, {1, 2}},
                                                    {20, {1, 2, 3, 4, 5, 6}},
                                                    {21, {1}}};
    // A row id is group * 100 + level: 1101 is level 1 of group 11 and 1310 is level 10 of group
    // 13. The levels add up to the 47 rows checked below.
    EXPECT_EQ(data->getAchievementSortData(), groups);
    EXPECT_EQ(data->getAchievementSortDataLength(), 11);
    EXPECT_EQ(data->getAchievementData().size(), 47u);
    EXPECT_TRUE(data->getAchievementSortDataByID(22).empty());

    auto first = data->getAchievementInfoFromID(1101);
    EXPECT_EQ(first.at("name"), "叮当作响");
    EXPECT_EQ(first.at("content"), "持有%s金币");
    EXPECT_EQ(first.at("condition"), "2000");
    EXPECT_EQ(data->getAchievementInfoFromID(2002).at("name"), "初试拳脚 ");
    EXPECT_EQ(data->getAchievementInfoFromID(2101).at("type"), "51401");
    // Group 11 ends at level 5, so 1106 has no row and the lookup gives an empty record.
    EXPECT_TRUE(data->getAchievementInfoFromID(1106).empty());

    EXPECT_EQ(data->getTitleArray(), (std::vector<int>{1104, 1105, 1205, 1404, 1502, 1603, 1704, 1902, 2002,
                                                       2003, 2004, 2005, 2006, 2101}));
}

TEST_F(AchievementDataTest, ANewSlotShowsEveryFirstLevelAndTheFirstVictoryIsClaimable) {
    for (const auto& [group, levels] : data->getAchievementSortData()) {
        EXPECT_EQ(data->getNextAchievement(group), 1) << group;
        EXPECT_EQ(data->getAchievementRecord(group), 0) << group;
    }
    // Level 1 hero, nothing gained yet: only the first victory is there to claim.
    std::vector<int> claimable;
    for (const auto& entry : data->getAchievementSortData()) {
        if (data->isMakeAchievement(entry.first)) claimable.push_back(entry.first);
    }
    // The counters of the other groups are still below their first condition, while level 1 of
    // group 20 asks for no stage progress.
    EXPECT_EQ(claimable, std::vector<int>{20});
}

TEST_F(AchievementDataTest, NextLevelFollowsTheClaimedOne) {
    EXPECT_EQ(data->getNextAchievement(11), 1);
    data->saveAchievementRecord(11, 1);
    EXPECT_EQ(data->getNextAchievement(11), 2);
    data->saveAchievementRecord(11, 4);
    EXPECT_EQ(data->getNextAchievement(11), 5);
    data->saveAchievementRecord(11, 5);
    // -1 means there is no next level. It stands for a finished group and, below, for an unknown
    // one, and neither can be claimed.
    EXPECT_EQ(data->getNextAchievement(11), -1);
    EXPECT_FALSE(data->isMakeAchievement(11));
    EXPECT_EQ(data->getNextAchievement(99), -1);
    EXPECT_FALSE(data->isMakeAchievement(99));
    EXPECT_EQ(profile.slotStrings["Achievement"], "11|5");
}

TEST_F(AchievementDataTest, TheProgressIsStoredInTheSlotAndReadBack) {
    data->saveAchievementRecord(13, 2);
    data->saveAchievementRecord(11, 1);
    // The stored text is "group|level" pairs joined by ";", in group order, although 13 was saved
    // before 11.
    EXPECT_EQ(profile.slotStrings["Achievement"], "11|1;13|2");

    profile.slotStrings["Achievement"] = "12|3;20|6";
    // Reading the slot replaces the levels held in memory: group 11 is not in the new text and
    // drops from 1 back to 0. Group 12 goes on at 4, and group 20 is complete at 6.
    data->initRecord();
    EXPECT_EQ(data->getAchievementRecord(11), 0);
    EXPECT_EQ(data->getNextAchievement(12), 4);
    EXPECT_EQ(data->getNextAchievement(20), -1);
}

TEST_F(AchievementDataTest, GoldClaimPaysAndMovesOn) {
    profile.slotIntegers["historyMoney"] = 1999;
    EXPECT_FALSE(data->isMakeAchievement(11));
    // The condition is inclusive: 1999 is not enough for level 1, and exactly 2000 is.
    profile.slotIntegers["historyMoney"] = 2000;
    EXPECT_TRUE(data->isMakeAchievement(11));
    EXPECT_EQ(data->achieveValue(11), 2000);

    auto row = data->getAchievementInfoFromID(1101);
    // The row's type picks the kind of reward and its reward column the amount, here 1000 gold.
    // This call does not touch the record, so the level is saved separately on the next line.
    data->getReward(std::atoi(row.at("type").c_str()), std::atoi(row.at("reward").c_str()));
    data->saveAchievementRecord(11, 1);
    EXPECT_EQ(profile.money, 1000);
    EXPECT_EQ(profile.calls, std::vector<std::string>{"gainMoney 1000 6"});
    EXPECT_EQ(data->getNextAchievement(11), 2);
    // The counter is still 2000, which met level 1 but does not reach the condition of level 2.
    EXPECT_FALSE(data->isMakeAchievement(11));
}

TEST_F(AchievementDataTest, RewardsOfEveryKind) {
    data->getReward(AchievementData::kRewardExp, 400);
    EXPECT_EQ(profile.exp, 400);
    data->getReward(13101, 1);
    EXPECT_EQ(profile.backPack, std::vector<int>{13101});
    // With room for one piece and one already held, the backpack is full. The second reward still
    // reaches the profile, as the last call shows, but the contents don't change.
    profile.backPackSize = 1;
    data->getReward(51401, 1);
    EXPECT_EQ(profile.backPack, std::vector<int>{13101});
    EXPECT_EQ(profile.calls.back(), "setEquipBackPack 51401 6");
}

TEST_F(AchievementDataTest, CountersOfTheGroups) {
    profile.enemyDeadNum = 50;
    profile.level = 25;
    profile.fightPoint = 5000;
    profile.slotIntegers = {
        {"upGradeSkillBigestLV", 5}, {"addPartnerBigestNum", 3}, {"playerResurrectTimes", 1}};
    EXPECT_EQ(data->achieveValue(12), 50);
    EXPECT_EQ(data->achieveValue(14), 25);
    EXPECT_EQ(data->achieveValue(16), 5);
    EXPECT_EQ(data->achieveValue(17), 5000);
    EXPECT_EQ(data->achieveValue(18), 3);
    EXPECT_EQ(data->achieveValue(19), 1);
    EXPECT_EQ(data->achieveValue(99), 0);
    EXPECT_TRUE(data->isMakeAchievement(14));
    // Hero level 25 meets level 3 of the group but not level 4, so the group stays claimable after
    // level 2 is saved and stops after level 3.
    data->saveAchievementRecord(14, 2);
    EXPECT_TRUE(data->isMakeAchievement(14));
    data->saveAchievementRecord(14, 3);
    EXPECT_FALSE(data->isMakeAchievement(14));
}

TEST_F(AchievementDataTest, BossKillsCountOnlyTheBossOfTheNextLevel) {
    data->saveAchievementRecord(13, 2);
    // With level 2 claimed, the next level is 3 and its boss is 2303. Nine kills of each of three
    // other bosses therefore count as 0, and level 3 needs three kills of its own boss.
    profile.bossDeadTimes = {{1303, 9}, {1603, 9}, {6303, 9}};
    EXPECT_EQ(data->achieveValue(13), 0);
    profile.bossDeadTimes[2303] = 2;
    EXPECT_FALSE(data->isMakeAchievement(13));
    profile.bossDeadTimes[2303] = 3;
    EXPECT_TRUE(data->isMakeAchievement(13));
    // A complete group keeps showing the counter of its last level.
    data->saveAchievementRecord(13, 10);
    profile.bossDeadTimes[5603] = 7;
    EXPECT_EQ(data->achieveValue(13), 7);
    EXPECT_FALSE(data->isMakeAchievement(13));
}

TEST_F(AchievementDataTest, EquipmentUpgradeSecondLevelNeedsAFullyUpgradedPiece) {
    profile.slotIntegers["upGradeEqiupBigestLV"] = 11;
    EXPECT_EQ(data->achieveValue(15), 11);
    data->saveAchievementRecord(15, 1);
    // The meaning of the counter changes with the next level. For level 1 it is the best upgrade
    // level itself, 11 here; for level 2 it is 0 or 1, and turns to 1 when the best upgrade
    // reaches 12.
    EXPECT_EQ(data->achieveValue(15), 0);
    profile.slotIntegers["upGradeEqiupBigestLV"] = 12;
    EXPECT_EQ(data->achieveValue(15), 1);
    EXPECT_TRUE(data->isMakeAchievement(15));
}

TEST_F(AchievementDataTest, ChaptersCountFromTheirSixthStage) {
    data->saveAchievementRecord(20, 1);
    // Level 2 of group 20 asks for chapter 1, which counts from 10600 on, at any field of that
    // stage or in a later chapter. 90000 is the largest number here but is no progress, so a plain
    // comparison of ids would be wrong.
    const std::vector<std::pair<int, bool>> cases = {{90000, false}, {10500, false}, {10501, false},
                                                     {10600, true},  {10601, true},  {20100, true}};
    for (auto [stage, done] : cases) {
        profile.nowMaxFubenID = stage;
        EXPECT_EQ(data->isMakeAchievement(20), done) << stage;
    }
    data->saveAchievementRecord(20, 5);
    // Level 6 asks for chapter 5 in the same way: stage 5 is too early and stage 6 is enough.
    profile.nowMaxFubenID = 50500;
    EXPECT_FALSE(data->isMakeAchievement(20));
    profile.nowMaxFubenID = 50600;
    EXPECT_TRUE(data->isMakeAchievement(20));
}

TEST_F(AchievementDataTest, EverythingCompleteOnlyWhenAllTenOtherGroupsAre) {
    for (int group = 11; group <= 19; ++group)
        complete(group);
    EXPECT_FALSE(data->isMakeAchievement(21));
    // Level 5 of 6 leaves group 20 unfinished, which is enough to hold group 21 back.
    data->saveAchievementRecord(20, 5);
    EXPECT_FALSE(data->isMakeAchievement(21));
    complete(20);
    EXPECT_TRUE(data->isMakeAchievement(21));
    complete(21);
    EXPECT_EQ(data->getNextAchievement(21), -1);
}

// This test has no fixture and so no fake profile. Counters read as 0, the first victory is not
// claimable and a reward goes nowhere, yet a saved level is still kept in memory.
TEST(AchievementDataWithoutProfile, NothingIsCountedOrPaid) {
    auto* data = AchievementData::getInstance();
    data->init();
    data->initRecord();
    EXPECT_EQ(data->getNextAchievement(11), 1);
    EXPECT_EQ(data->achieveValue(20), 0);
    EXPECT_FALSE(data->isMakeAchievement(20));
    data->getReward(0, 100);
    data->saveAchievementRecord(11, 1);
    EXPECT_EQ(data->getNextAchievement(11), 2);
}

} // namespace
