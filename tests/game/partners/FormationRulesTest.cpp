// The formation's rules on their own: the capacity by level, the next capacity step, placing and
// removing, and how a stored formation is trusted only within the rules.
#include "game/partners/FormationRules.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(FormationRulesTest, CapacityByLevelPlusTheBoughtPlacesAndTheNextStep) {
    struct Case {
        int level, capacity;
        bool nextShown;
        int nextLevel, nextCapacity;
    };
    for (const Case& c : {Case{1, 3, true, 3, 4}, Case{2, 3, true, 3, 4}, Case{3, 4, true, 20, 5},
                          Case{19, 4, true, 20, 5}, Case{20, 5, false, 0, 0}, Case{45, 5, false, 0, 0}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(FormationRules::capacity(FormationRules::placesForLevel(c.level), 2), c.capacity);
        const auto next = FormationRules::nextStep(c.level, 2);
        EXPECT_EQ(next.shown, c.nextShown);
        EXPECT_EQ(next.level, c.nextLevel);
        EXPECT_EQ(next.capacity, c.nextCapacity);
    }
    // A damaged count of places never gives more than nine or fewer than none.
    EXPECT_EQ(FormationRules::capacity(3, 1000), 9);
    EXPECT_EQ(FormationRules::capacity(1, -5), 0);
}

TEST(FormationRulesTest, TouchingAPlaceMovesRemovesAndReplaces) {
    std::vector<int> places = {0, 11, 0, 0, 0, 0, 0, 0, 0};
    // The partner standing in place 2 goes to place 5: place 2 empties.
    auto written = FormationRules::touchPlace(places, 4, 11);
    EXPECT_EQ(places, (std::vector<int>{0, 0, 0, 0, 11, 0, 0, 0, 0}));
    EXPECT_EQ(std::set<int>(written.begin(), written.end()), (std::set<int>{1, 4}));
    // Another partner on a filled place takes it; the first leaves the formation.
    FormationRules::touchPlace(places, 4, 21);
    EXPECT_EQ(places, (std::vector<int>{0, 0, 0, 0, 21, 0, 0, 0, 0}));
    // Nothing picked: the place empties.
    written = FormationRules::touchPlace(places, 4, 0);
    EXPECT_EQ(FormationRules::filled(places), 0);
    EXPECT_EQ(written, (std::vector<int>{4}));
    // Outside the nine places nothing changes.
    EXPECT_TRUE(FormationRules::touchPlace(places, 9, 11).empty());
    EXPECT_TRUE(FormationRules::touchPlace(places, -1, 11).empty());
    EXPECT_EQ(FormationRules::filled(places), 0);
}

TEST(FormationRulesTest, AFullFormationCannotPickOneMore) {
    const std::vector<int> full = {11, 12, 21, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(FormationRules::canPick(full, 3));
    EXPECT_TRUE(FormationRules::canPick(full, 4));
}

TEST(FormationRulesTest, AStoredFormationKeepsOnlyUnlockedPartnersOncePerPlaceWithinTheCapacity) {
    const std::set<int> unlocked = {11, 12, 21, 22};
    auto isUnlocked = [&](int id) { return unlocked.count(id) != 0; };
    // 31 is locked, 99 is no partner, 11 stands twice, 22 comes after the capacity of 3 is full,
    // and a tenth place does not exist.
    const std::vector<int> stored = {11, 31, 99, 11, 12, 21, 22, 0, 0, 12};
    const auto checked = FormationRules::checked(stored, isUnlocked, 3);
    EXPECT_EQ(checked.places, (std::vector<int>{11, 0, 0, 0, 12, 21, 0, 0, 0}));
    ASSERT_EQ(checked.dropped.size(), 5u);
    EXPECT_NE(checked.dropped[0].find("place 2 holds 31: not an unlocked partner"), std::string::npos);
    EXPECT_NE(checked.dropped[1].find("place 3 holds 99"), std::string::npos);
    EXPECT_NE(checked.dropped[2].find("already in place 1"), std::string::npos);
    EXPECT_NE(checked.dropped[3].find("over the capacity of 3"), std::string::npos);
    EXPECT_NE(checked.dropped[4].find("only 9 places"), std::string::npos);
    EXPECT_TRUE(checked.changed());

    // A sound formation passes as it is.
    const auto sound = FormationRules::checked({0, 11, 0, 0, 12, 0, 0, 0, 0}, isUnlocked, 3);
    EXPECT_FALSE(sound.changed());
    EXPECT_EQ(sound.places, (std::vector<int>{0, 11, 0, 0, 12, 0, 0, 0, 0}));
    // A short list reads as nine places.
    EXPECT_EQ(FormationRules::checked({11}, isUnlocked, 3).places.size(), 9u);
}

} // namespace
