// Stage ids: the parts of an id, raids and the tutorial, stage keys and their text.
#include "game/foundation/StageId.h"

#include <gtest/gtest.h>

TEST(StageId, DecodesItsParts) {
    struct Case {
        int id, chapter, stage, field, raid, key;
        bool firstField, stageKey;
    } cases[] = {
        {10300, 1, 3, 0, 0, 10300, true, true},   {10301, 1, 3, 1, 0, 10300, false, false},
        {50601, 5, 6, 1, 0, 50600, false, false}, {60100, 6, 1, 0, 1, 60100, true, true},
        {80601, 8, 6, 1, 3, 80600, false, false}, {90000, 9, 0, 0, 0, 90000, true, true},
        {90100, 9, 1, 0, 0, 90100, true, false},  {11300, 1, 3, 0, 0, 10300, true, false},
        {10700, 1, 7, 0, 0, 10700, true, false},  {0, 0, 0, 0, 0, 0, true, false},
    };
    for (const auto& c : cases) {
        const StageId id(c.id);
        SCOPED_TRACE(c.id);
        EXPECT_EQ(id.chapter(), c.chapter);
        EXPECT_EQ(id.stage(), c.stage);
        EXPECT_EQ(id.field(), c.field);
        EXPECT_EQ(id.raidIndex(), c.raid);
        EXPECT_EQ(id.isRaid(), c.raid != 0);
        EXPECT_EQ(id.key().value(), c.key);
        EXPECT_EQ(id.isFirstField(), c.firstField);
        EXPECT_EQ(id.isStageKey(), c.stageKey);
    }
    EXPECT_TRUE(StageId::tutorial().isTutorial());
    EXPECT_EQ(StageId::of(2, 6, 1).value(), 20601);
    // Raids 1 to 3 are chapters 6 to 8 and decode back to their number.
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(StageId::raid(n, 4).value(), (n + 5) * 10000 + 400);
        EXPECT_EQ(StageId::raid(n, 4).raidIndex(), n);
    }
}

TEST(StageId, KeyTextIsChapterZeroStageZeroZero) {
    EXPECT_EQ(StageId::keyText(1, 3), "10300");
    EXPECT_EQ(StageId::fromKeyText(7, 2).value(), 70200);
    // The text, not the arithmetic: a stage number of two digits reads as written.
    EXPECT_EQ(StageId::fromKeyText(1, 12).value(), 101200);
}
