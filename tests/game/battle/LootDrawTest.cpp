// The loot draws: box chances and sides, the chapter tables (chapter 8 always tier 5, chapter 6
// always the bottle in battle), the forced-quality reward card, giving loot to the profile and
// the partner that may join.
#include "game/battle/LootDraw.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/Random.h"
#include "support/ProfileFixture.h"

// The box lies as its right variant at x 700 and left of it, but not at 720; the exact switch
// point between the two is not pinned here. boxX keeps the box within -10 to 800, so 830 becomes
// 800 while 420 passes unchanged.
TEST(LootDrawRules, BoxSidesAndPlaces) {
    EXPECT_FALSE(LootDraw::boxSideRight(720));
    EXPECT_TRUE(LootDraw::boxSideRight(700));
    EXPECT_TRUE(LootDraw::boxSideRight(-30));
    EXPECT_EQ(LootDraw::boxX(-30), -10);
    EXPECT_EQ(LootDraw::boxX(830), 800);
    EXPECT_EQ(LootDraw::boxX(420), 420);
}

TEST(LootDrawRules, DropChanceByChapter) {
    // Pairs of chapter and chance in percent. Chapters 9 and 0 have no chance of their own and
    // must give 0, not a neighbour's value.
    const std::pair<int, int> chances[] = {{1, 6}, {4, 6}, {5, 3}, {6, 7}, {7, 12}, {8, 100}, {9, 0}, {0, 0}};
    for (auto [chapter, chance] : chances)
        EXPECT_EQ(LootDraw::dropChance(chapter), chance) << chapter;
    // A fixed seed makes the counts below the same on each run, so the tolerances cannot fail by
    // bad luck.
    engine::Random::seed(3);
    int boxes1 = 0;
    for (int i = 0; i < 20000; ++i) {
        // Chances of 100 and 0 are certain, so each roll is checked; chapter 1 can only be judged
        // by its frequency.
        EXPECT_TRUE(LootDraw::rollItemDrop(8));
        EXPECT_FALSE(LootDraw::rollItemDrop(9));
        boxes1 += LootDraw::rollItemDrop(1) ? 1 : 0;
    }
    // 6 percent of 20000 rolls is about 1200 boxes; the tolerance accepts roughly 1000 to 1400.
    EXPECT_NEAR(boxes1 / 20000.0, 0.06, 0.01);
}

// Draws many items and takes their ids apart digit by digit. In 52301 the 5 is the tier, 2 the
// kind, 3 the quality, and the last two digits are 01. Bottles are skipped before the digits are
// read, because their id does not follow this pattern.
TEST(LootDrawRules, ChapterEightInBattleIsTierFiveArmourOrRunesOfHighQuality) {
    engine::Random::seed(11);
    std::map<int, int> kinds, qualities;
    int equipment = 0, n = 20000;
    for (int i = 0; i < n; ++i) {
        auto item = LootDraw::randItemID(8, false, false);
        if (item.id == LootDraw::kBottle) {
            EXPECT_EQ(item.icon, "battle_salve_1.png");
            continue;
        }
        ++equipment;
        ASSERT_EQ(item.id / 10000, 5) << item.id;
        ASSERT_EQ(item.id % 100, 1);
        ++kinds[item.id / 1000 % 10];
        ++qualities[item.id / 100 % 10];
        EXPECT_EQ(item.icon, "equip/" + std::to_string(item.id / 100) + ".png");
    }
    // The other 15 percent of the draws are bottles. The shares further down are taken of the
    // equipment alone, not of all n draws.
    EXPECT_NEAR(equipment / double(n), 0.85, 0.015);
    // The size is checked before the entries are read, since operator[] on a map adds a missing
    // key and would change the count.
    EXPECT_EQ(kinds.size(), 2u);
    EXPECT_NEAR(kinds[2] / double(equipment), 0.70, 0.015);
    EXPECT_NEAR(kinds[4] / double(equipment), 0.30, 0.015);
    EXPECT_EQ(qualities.size(), 2u);
    EXPECT_NEAR(qualities[3] / double(equipment), 0.93, 0.01);
    EXPECT_NEAR(qualities[4] / double(equipment), 0.07, 0.01);
}

// Only the second argument differs between the two loops: false draws a box in battle, true a card
// of the result, where the same chapter gives no bottle at all.
TEST(LootDrawRules, ChapterSixBoxesInBattleAreBottles) {
    engine::Random::seed(5);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(LootDraw::randItemID(6, false, false).id, LootDraw::kBottle);
    // The result's cards of chapter 6 are always equipment, tier 4.
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(LootDraw::randItemID(6, true, false).id / 10000, 4);
}

TEST(LootDrawRules, TiersAndKindsOfTheOtherCases) {
    // The tier is not simply the chapter: chapter 5 gives 4, and chapter 8 gives 5 in battle but 4
    // on the result's cards. With the third argument set, even chapter 2 gives 5.
    EXPECT_EQ(LootDraw::tierFor(3, false, false), 3);
    EXPECT_EQ(LootDraw::tierFor(5, false, false), 4);
    EXPECT_EQ(LootDraw::tierFor(8, true, false), 4);
    EXPECT_EQ(LootDraw::tierFor(8, false, false), 5);
    EXPECT_EQ(LootDraw::tierFor(2, true, true), 5);
    engine::Random::seed(9);
    std::map<int, int> kinds;
    for (int i = 0; i < 20000; ++i) {
        auto item = LootDraw::randItemID(1, false, true); // special draw: always equipment
        ASSERT_NE(item.id, LootDraw::kBottle);
        ++kinds[item.id / 1000 % 10];
    }
    // Kinds 1 and 4 make up 60 percent together; how the rest is shared out is not checked.
    EXPECT_NEAR(kinds[1] / 20000.0, 0.20, 0.015);
    EXPECT_NEAR(kinds[4] / 20000.0, 0.40, 0.015);
}

TEST(LootDrawRules, ForcedQualityCardNeverTheBottleWhenAskedNot) {
    engine::Random::seed(21);
    for (int i = 0; i < 3000; ++i) {
        auto item = LootDraw::endUIItem(2, 3, false);
        ASSERT_NE(item.id, LootDraw::kBottle);
        ASSERT_EQ(item.id / 10000, 2);
        // The last three digits 301 fix quality 3 and the ending 01, while the kind stays free:
        // 21301 and 24301 would both pass.
        ASSERT_EQ(item.id % 1000, 301) << item.id;
        ASSERT_EQ(item.icon, "equip/" + std::to_string(item.id / 100) + ".png");
    }
    // With quality 0 and the bottle allowed, a bottle must turn up within 3000 draws; the loop
    // ends at the first one.
    bool sawBottle = false;
    for (int i = 0; i < 3000 && !sawBottle; ++i)
        sawBottle = LootDraw::endUIItem(2, 0, true).id == LootDraw::kBottle;
    EXPECT_TRUE(sawBottle);
    // Chapters 9 and 0 have no cards, which is told by the id -1.
    EXPECT_EQ(LootDraw::endUIItem(9, 3, false).id, -1);
    EXPECT_EQ(LootDraw::endUIItem(0, 3, false).id, -1);
}

using LootDrawProfileTest = ProfileFixture;

TEST_F(LootDrawProfileTest, GainGivesBottlesAndEquipmentAndReportsAFullBackpack) {
    auto* p = newProfile();
    // Bottles are counted by item number and equipment by the backpack's size, so each kind of
    // loot is checked where it is kept.
    int bottles = p->getItemNum(LootDraw::kBottle);
    EXPECT_TRUE(LootDraw::gainLootItem(LootDraw::kBottle));
    EXPECT_EQ(p->getItemNum(LootDraw::kBottle), bottles + 1);
    size_t held = p->getBackPack().size();
    EXPECT_TRUE(LootDraw::gainLootItem(12101));
    EXPECT_EQ(p->getBackPack().size(), held + 1);
    // Fills the backpack until it has no room, so the same 12101 that was accepted above is now
    // refused.
    while (!p->checkBackPackFull())
        ASSERT_TRUE(p->setEquipBackPack(11101, 0, true, 2));
    EXPECT_FALSE(LootDraw::gainLootItem(12101));
    EXPECT_TRUE(LootDraw::gainLootItem(90099)); // nothing to give, nothing lost
}

// The text holds a partner's id and a chance, as in "11;100". A draw returns the id of the partner
// who joined, at level 1, or 0 when nobody did.
TEST_F(LootDrawProfileTest, PartnerJoinsByChanceAndNeverWhenOwned) {
    newProfile();
    auto* partners = PartnerInfoManager::getInstance();
    EXPECT_EQ(LootDraw::drawPartner(""), 0);
    EXPECT_EQ(LootDraw::drawPartner("11;100"), 11);
    EXPECT_EQ(partners->getPartnerLv(11), 1);
    engine::Random::seed(1);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(LootDraw::drawPartner("11;100"), 0); // owned now
    // A chance of 1 seldom hits, so the draw is repeated. The loop must stop at the first success,
    // because a later draw for an owned partner would overwrite joined with 0.
    int joined = 0;
    for (int i = 0; i < 3000 && joined == 0; ++i)
        joined = LootDraw::drawPartner("52;1");
    EXPECT_EQ(joined, 52);
    EXPECT_EQ(partners->getPartnerLv(52), 1);
}
