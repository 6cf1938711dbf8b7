// The result's arithmetic: time, score and stars at their edges, card prices, the deal of the
// six cards, the quality draw, the next stage and its greying, the raid progress and the
// first-battle gift.
#include "game/battle/ResultRules.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "game/profile/SkillData.h"
#include "support/ProfileFixture.h"

TEST(ResultRules, TimeAndScoreEdges) {
    EXPECT_EQ(ResultRules::elapsedSeconds(299 * 60), 299);
    EXPECT_EQ(ResultRules::elapsedSeconds(299 * 60 + 59), 299);
    EXPECT_EQ(ResultRules::elapsedSeconds(300 * 60), 300);
    EXPECT_EQ(ResultRules::timeScore(299), 10);
    EXPECT_EQ(ResultRules::timeScore(300), 0);
    EXPECT_EQ(ResultRules::timeScore(0), 3000);
    EXPECT_EQ(ResultRules::twoDigits(7), "07");
    EXPECT_EQ(ResultRules::twoDigits(42), "42");

    struct Case {
        int bottles, health, maxHealth, score;
    };
    const Case cases[] = {
        {0, 1000, 1000, 2000},               // full health
        {0, 50, 1000, 200},                  // 5 % left: nine tenths lost
        {20, 1000, 1000, 0},                 // 20 bottles wipe the health part
        {15, 10, 1000, 0},                   // never negative
        {3, 1000, 1000, 1700}, {0, 0, 0, 0}, // no maximum measured: no health part, no division by zero
        {0, 2000, 1000, 2000},               // over the maximum earns nothing extra
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResultRules::healthScore(c.bottles, c.health, c.maxHealth), c.score)
            << c.bottles << " " << c.health << "/" << c.maxHealth;
}

TEST(ResultRules, StarsByScore) {
    const std::pair<int, int> cases[] = {{0, 1},    {1200, 1}, {1201, 2}, {1800, 2}, {1801, 3},
                                         {2400, 3}, {2401, 4}, {3000, 4}, {3001, 5}, {5000, 5}};
    for (auto [score, stars] : cases)
        EXPECT_EQ(ResultRules::starsForScore(score), stars) << score;
}

TEST(ResultRules, FlipPrices) {
    EXPECT_EQ(ResultRules::flipPrice(1000, 0), 0);
    EXPECT_EQ(ResultRules::flipPrice(1000, 1), 1400);
    EXPECT_EQ(ResultRules::flipPrice(1000, 2), 4000);
    EXPECT_EQ(ResultRules::flipPrice(333, 1), 466);
    EXPECT_EQ(ResultRules::flipPrice(1000, 3), -1);
}

TEST(ResultRules, DealGivesTheTouchedCardEquipmentAndShufflesTheRow) {
    engine::Random::seed(11);
    bool equipMoved = false;
    for (int touched = 0; touched < 6; ++touched) {
        for (int i = 0; i < 40; ++i) {
            auto cards = ResultRules::dealCards(10100, 1, touched);
            EXPECT_EQ(cards[touched], ResultRules::kCardEquip);
            // One star: four gold cards and one more equipment card among the other five.
            EXPECT_EQ(std::count(cards.begin(), cards.end(), ResultRules::kCardGold), 4);
            EXPECT_EQ(std::count(cards.begin(), cards.end(), ResultRules::kCardEquip), 2);
            int firstOther = touched == 0 ? 1 : 0;
            if (cards[firstOther] == ResultRules::kCardEquip) equipMoved = true;
        }
    }
    EXPECT_TRUE(equipMoved);
    // Five stars in chapter 3 and later: the row with the special draw; not in chapter 2 nor on
    // the tutorial stage.
    auto special = ResultRules::dealCards(30100, 5, 2);
    EXPECT_EQ(std::count(special.begin(), special.end(), ResultRules::kCardSpecial), 1);
    EXPECT_EQ(std::count(special.begin(), special.end(), ResultRules::kCardBottle), 1);
    auto chapter2 = ResultRules::dealCards(20100, 5, 2);
    EXPECT_EQ(std::count(chapter2.begin(), chapter2.end(), ResultRules::kCardSpecial), 0);
    EXPECT_EQ(std::count(chapter2.begin(), chapter2.end(), ResultRules::kCardBottle), 1);
    auto tutorial = ResultRules::dealCards(90000, 5, 0);
    EXPECT_EQ(std::count(tutorial.begin(), tutorial.end(), ResultRules::kCardSpecial), 0);
}

TEST(ResultRules, CardGoldAndQualityDraws) {
    engine::Random::seed(5);
    for (int i = 0; i < 500; ++i) {
        int g = ResultRules::cardGold(200, false);
        EXPECT_GE(g, 200);
        EXPECT_LE(g, 300);
        int t = ResultRules::cardGold(200, true);
        EXPECT_GE(t, 1500);
        EXPECT_LE(t, 2250);
    }
    int counts[5][5] = {};
    for (int stars = 1; stars <= 5; ++stars)
        for (int i = 0; i < 4000; ++i)
            ++counts[stars - 1][ResultRules::drawQuality(stars)];
    // One star: quality 1 or, rarely, no forced quality; never better.
    EXPECT_GT(counts[0][1], 3900);
    EXPECT_EQ(counts[0][2] + counts[0][3] + counts[0][4], 0);
    // Two stars: qualities 1 and 2 only.
    EXPECT_GT(counts[1][1], 1500);
    EXPECT_GT(counts[1][2], 1500);
    EXPECT_EQ(counts[1][3] + counts[1][4], 0);
    // Four and five stars: quality 3 or 4, the fourth more often with five.
    EXPECT_EQ(counts[3][1] + counts[3][2] + counts[4][1] + counts[4][2], 0);
    EXPECT_GT(counts[4][4], counts[3][4]);
}

TEST(ResultRules, NextStageGreyingAndRaidProgress) {
    struct Case {
        int stageId, raidType;
        bool greyed;
        int next, raidProgress;
    };
    const Case cases[] = {
        {10100, 0, true, 10200, 0},  {10201, 0, true, 10300, 0},  {10300, 0, false, 10400, 0},
        {10601, 0, false, 20100, 1}, {20600, 0, false, 30100, 2}, {40601, 0, false, 50100, 4},
        {50601, 0, true, 50600, 0},  {50300, 0, false, 50400, 0}, {60600, 1, true, 60600, 0},
        {70201, 2, true, 70300, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResultRules::isNextStageGreyed(c.stageId, c.raidType), c.greyed) << c.stageId;
        EXPECT_EQ(ResultRules::nextStageKey(ResultRules::stageKey(c.stageId)), c.next) << c.stageId;
        EXPECT_EQ(ResultRules::raidProgressFor(c.stageId, c.raidType), c.raidProgress) << c.stageId;
    }
    EXPECT_EQ(ResultRules::stageKey(10301), 10300);
    EXPECT_EQ(ResultRules::stageKey(90000), 90000);
    EXPECT_EQ(ResultRules::raidTypeOf(70301), 2);
    EXPECT_EQ(ResultRules::raidTypeOf(50301), 0);
    EXPECT_EQ(ResultRules::raidTypeOf(90000), 0);
}

class ResultGiftTest : public ProfileFixture {};

TEST_F(ResultGiftTest, FirstBattleGiftOncePerSlot) {
    SkillData::getInstance()->init();
    const int gift = ResultRules::firstBattleGiftGold();
    EXPECT_GT(gift, 50);
    auto* p = newProfile(1);
    const int before = p->getMoney();
    EXPECT_TRUE(ResultRules::grantFirstBattleGift());
    EXPECT_EQ(p->getMoney(), before + gift);
    EXPECT_EQ(slotText("FB_Stage"), "1");
    EXPECT_FALSE(ResultRules::grantFirstBattleGift());
    EXPECT_EQ(p->getMoney(), before + gift);
    // The other slot has its own gift.
    PlayerInfoMgr::destroyInstance();
    auto* p2 = newProfile(2);
    const int before2 = p2->getMoney();
    EXPECT_TRUE(ResultRules::grantFirstBattleGift());
    EXPECT_EQ(p2->getMoney(), before2 + gift);
}

TEST_F(ResultGiftTest, TheGiftsGoldAndItsFlagAreStoredTogetherOrNotAtAll) {
    SkillData::getInstance()->init();
    auto* p = newProfile(1);
    const int before = p->getMoney();
    // The store refuses the flag, written after the gold.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(engine::UserDefault::getInstance()->getPath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse_flag BEFORE INSERT ON entries "
                           "WHEN NEW.key = 'Save1_FB_Stage' BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ResultRules::grantFirstBattleGift();
    EXPECT_EQ(slotInt("money"), before);
    EXPECT_EQ(p->getMoney(), before) << "the profile ran ahead of the store";
    ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER refuse_flag;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // Still owed, and paid exactly once.
    EXPECT_TRUE(ResultRules::grantFirstBattleGift());
    EXPECT_FALSE(ResultRules::grantFirstBattleGift());
    EXPECT_EQ(slotInt("money"), before + ResultRules::firstBattleGiftGold());
}
