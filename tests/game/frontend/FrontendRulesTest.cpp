// The front end's decisions on their own: slot listing, highest stage, gold text, tutorial
// pointers, the next story and raid stages, raid locks, the day change and sound raid counts.
#include "game/frontend/FrontendRules.h"

#include <gtest/gtest.h>

#include "game/foundation/Qeb_Utility.h"

using R = FrontendRules;

// A record holds stage|value pairs joined by semicolons, and the answer is the largest story stage
// key wherever it stands: 10300 wins although 10200 comes last and has the higher value.
TEST(FrontendRulesTest, HighestStageOfASlotRecord) {
    struct Case {
        const char* record;
        int highest;
    };
    // 90000 is numerically above every story key, so a plain maximum would return it; it must be
    // passed over, which leaves the floor of 10000 when it stands alone.
    for (const Case& c : {Case{"", 10000}, Case{"90000|3", 10000}, Case{"90000|3;10100|2", 10100},
                          Case{"90000|3;10100|2;10300|1;10200|5", 10300}, Case{"20600|1;90000|3", 20600},
                          // Damaged texts read as no progress, never as a stage that does not exist.
                          Case{"abc", 10000}, Case{"90000|3;7|7", 10000}, Case{"|;|;;", 10000}}) {
        EXPECT_EQ(R::highestStageOf(c.record), c.highest) << c.record;
    }
}

// Both "0" and "1" stand for a slot without a save. The shifted new-game entry appears when both
// slots are empty, not when slot 2 alone holds a game.
TEST(FrontendRulesTest, SlotListing) {
    auto none = R::listSlots("0", "1");
    EXPECT_TRUE(none.newGame1 && none.shiftNewGame1);
    EXPECT_FALSE(none.newGame2 || none.continue1 || none.continue2);

    auto second = R::listSlots("0", "90000|3");
    EXPECT_TRUE(second.newGame1 && second.continue2);
    EXPECT_FALSE(second.shiftNewGame1 || second.newGame2 || second.continue1);

    auto first = R::listSlots("90000|3", "0");
    EXPECT_TRUE(first.continue1 && first.newGame2);
    EXPECT_FALSE(first.newGame1 || first.continue2 || first.shiftNewGame1);

    auto both = R::listSlots("90000|3", "90000|1;10100|2");
    EXPECT_TRUE(both.continue1 && both.continue2);
    EXPECT_FALSE(both.newGame1 || both.newGame2);
}

// The short form starts strictly above 1000000 and drops the remainder of the division by 10000,
// so 12345678 shows 1234.
TEST(FrontendRulesTest, GoldText) {
    EXPECT_EQ(R::goldText(0), "0");
    EXPECT_EQ(R::goldText(1000000), "1000000");
    EXPECT_EQ(R::goldText(1000001), "100" + Qeb_Utility::G2U("万"));
    EXPECT_EQ(R::goldText(12345678), "1234" + Qeb_Utility::G2U("万"));
}

TEST(FrontendRulesTest, MenuTutorialPointer) {
    using G = R::MenuGuide;
    struct Case {
        int step, highest, partners;
        G guide;
    };
    // Step 1 points at the fight up to 10200 and stops at 10300. Step 2 needs exactly 10300 and a
    // partner, so having no partner or having reached 10400 gives no pointer.
    for (const Case& c :
         {Case{0, 90000, 0, G::HeroHouse}, Case{1, 90000, 0, G::Fight}, Case{1, 10200, 0, G::Fight},
          Case{1, 10300, 1, G::None}, Case{2, 10300, 1, G::Formation}, Case{2, 10300, 0, G::None},
          Case{2, 10400, 1, G::None}, Case{3, 10300, 1, G::PartnerHouse}, Case{4, 10300, 1, G::None}}) {
        EXPECT_EQ(R::menuGuide(c.step, c.highest, c.partners), c.guide) << c.step << " " << c.highest;
    }
    EXPECT_TRUE(R::dailyAwardWithGuide(G::HeroHouse));
    EXPECT_TRUE(R::dailyAwardWithGuide(G::None));
    EXPECT_FALSE(R::dailyAwardWithGuide(G::Fight));
}

TEST(FrontendRulesTest, NextStoryStage) {
    struct Case {
        int highest, chapter, stage;
        bool opens;
    };
    // Stage 6 ends a chapter, so 10600 leads to chapter 2 stage 1. After 50600 nothing follows:
    // the pick stays on 5-6 and opensNext is false. The unknown key 12345 falls back to 1-1.
    for (const Case& c :
         {Case{90000, 1, 1, true}, Case{10100, 1, 2, true}, Case{10500, 1, 6, true}, Case{10600, 2, 1, true},
          Case{20600, 3, 1, true}, Case{50600, 5, 6, false}, Case{12345, 1, 1, true}}) {
        auto pick = R::nextStoryStage(c.highest);
        EXPECT_EQ(pick.chapter, c.chapter) << c.highest;
        EXPECT_EQ(pick.stage, c.stage) << c.highest;
        EXPECT_EQ(pick.opensNext, c.opens) << c.highest;
    }
    // The key is chapter * 10000 + stage * 100, here 20000 + 300.
    EXPECT_EQ(R::stageKey(2, 3), 20300);
    EXPECT_EQ(R::previewEquipId(3, 2), 32401);
}

TEST(FrontendRulesTest, RaidsOpenAfterTheirChaptersAndOfferTheNextStage) {
    auto p0 = R::raidVisibility(0);
    auto p2 = R::raidVisibility(2);
    auto p3 = R::raidVisibility(3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(p0.lock[i]);
        EXPECT_FALSE(p0.info[i]);
        EXPECT_FALSE(p3.lock[i]);
        EXPECT_TRUE(p3.info[i]);
    }
    // With 2 passed in, raids 0 and 1 are open and raid 2 is still locked.
    EXPECT_FALSE(p2.lock[0] || p2.lock[1]);
    EXPECT_TRUE(p2.lock[2]);
    EXPECT_FALSE(p2.info[2]);

    // Raid 1 reads the 60x00 keys and raid 2 the 70x00 keys. Three cleared stages offer the
    // fourth, and a fully cleared raid keeps offering stage 6, not a seventh.
    EXPECT_EQ(R::nextRaidStage(1, {}), 1);
    EXPECT_EQ(R::nextRaidStage(2, {{70100, 2}, {70200, 1}, {70300, 3}}), 4);
    EXPECT_EQ(R::nextRaidStage(1, {{60100, 1}, {60200, 1}, {60300, 1}, {60400, 1}, {60500, 1}, {60600, 1}}),
              6);
    EXPECT_EQ(R::nextRaidStage(1, {{70100, 3}}), 1); // another raid's record counts for nothing
}

// The result has three counts from 0 to 3. Missing or out-of-range entries become a full 3, so -4
// is not clamped to 0, and extra entries are dropped.
TEST(FrontendRulesTest, RaidCountsAreMadeSound) {
    bool changed = false;
    EXPECT_EQ(R::soundRaidCounts({3, 1, 0}, &changed), (std::vector<int>{3, 1, 0}));
    EXPECT_FALSE(changed);
    EXPECT_EQ(R::soundRaidCounts({1, 2}, &changed), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(changed);
    EXPECT_EQ(R::soundRaidCounts({1, 2, 3, 0}, &changed), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(changed);
    EXPECT_EQ(R::soundRaidCounts({-4, 99, 2}, &changed), (std::vector<int>{3, 3, 2}));
    EXPECT_TRUE(changed);
}

TEST(FrontendRulesTest, DayChangeAndFightPointer) {
    // Days are compared in local time, so the zone is pinned to UTC: 11 hours later is 23:00 the
    // same day, 12 hours later is midnight and already the next.
    const std::time_t noon = 1798113600; // 24 December 2026, 12:00 UTC
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_TRUE(R::isNewLocalDay(0, noon));
    EXPECT_FALSE(R::isNewLocalDay(noon, noon + 11 * 3600));
    EXPECT_TRUE(R::isNewLocalDay(noon, noon + 12 * 3600));
    EXPECT_TRUE(R::isNewLocalDay(noon, noon - 13 * 3600)); // backwards: another day all the same

    // This pointer is gone at 10200, while menuGuide still answers Fight there.
    EXPECT_TRUE(R::showsFightPointer(1, 90000));
    EXPECT_TRUE(R::showsFightPointer(1, 10100));
    EXPECT_FALSE(R::showsFightPointer(1, 10200));
    EXPECT_FALSE(R::showsFightPointer(0, 90000));
}
