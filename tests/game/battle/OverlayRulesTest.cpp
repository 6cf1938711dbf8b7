// The overlays' rules: the pause menu's greyed buttons and its music, the slot's revive counts,
// the story lines of a level and what closing them leads to.
#include "game/battle/OverlayRules.h"

#include <gtest/gtest.h>

#include "support/ProfileFixture.h"

// The first argument is the field and the second the raid type, 0 for a story stage. Bound,
// touchable and greyed are separate answers: stage 1-3 only loses replay, in both of its fields,
// while a raid has neither button bound.
TEST(OverlayRules, PauseButtonsGreyedOnStage13AndInRaids) {
    auto story = OverlayRules::pauseButtons(10201, 0);
    EXPECT_TRUE(story.replayBound && story.replayTouchable && story.selectBound);
    EXPECT_FALSE(story.replayGreyed || story.selectGreyed);
    for (int field : {10300, 10301}) {
        auto b = OverlayRules::pauseButtons(field, 0);
        EXPECT_TRUE(b.replayGreyed) << field;
        EXPECT_FALSE(b.replayTouchable) << field;
        EXPECT_TRUE(b.selectBound && !b.selectGreyed) << field;
    }
    auto raid = OverlayRules::pauseButtons(60200, 1);
    EXPECT_FALSE(raid.replayBound || raid.selectBound);
    EXPECT_TRUE(raid.replayGreyed && raid.selectGreyed);
    // Chapter 2 stage 3 is an ordinary stage.
    EXPECT_TRUE(OverlayRules::pauseButtons(20300, 0).replayTouchable);
}

// The music follows the range the field lies in: chapters 1 and 2 share 5, so 29999 still gives 5
// while 30100 already gives 3. A field outside the known ranges, such as 95000, gives -1.
TEST(OverlayRules, PauseMusicByStage) {
    const std::pair<int, int> cases[] = {{90000, 5}, {10100, 5}, {29999, 5}, {30100, 3},  {40601, 3},
                                         {50100, 4}, {60100, 8}, {70100, 9}, {80100, 10}, {95000, -1}};
    for (auto [stage, music] : cases)
        EXPECT_EQ(OverlayRules::pauseMusic(stage), music) << stage;
}

// The level whose lines were shown decides what follows: level 1 leads to the intro, 0 to the
// result, and a later level such as 3 back to the fight.
TEST(OverlayRules, DialogueCloseByLevel) {
    EXPECT_EQ(OverlayRules::dialogueCloseFor(1), OverlayRules::DialogueClose::INTRO);
    EXPECT_EQ(OverlayRules::dialogueCloseFor(0), OverlayRules::DialogueClose::RESULT);
    EXPECT_EQ(OverlayRules::dialogueCloseFor(3), OverlayRules::DialogueClose::FIGHT);
}

TEST(OverlayRules, DialogueLinesOfALevelInTableOrder) {
    MapInfoMgr::Tables tables;
    // The cells of a row are its number, the field, the speaker, the side, the level at which the
    // line appears, and the text. Level 1 of field 10100 thus picks "a" and "c", level 0 picks
    // "b", and "d" belongs to another field.
    tables.conversations =
        game::data::parseTable(R"([["1","10100","panda","0","1","a"],["2","10100","lion","1","0","b"],)"
                               R"(["3","10100","lion","1","1","c"],["4","10101","panda","0","1","d"]])",
                               "conversations");
    ASSERT_TRUE(tables.conversations.has_value());
    MapInfoMgr::getInstance()->initWithTables(tables);
    auto opening = OverlayRules::dialogueLines(10100, 1);
    ASSERT_EQ(opening.size(), 2u);
    EXPECT_EQ(opening[0].line, "a");
    EXPECT_EQ(opening[1].line, "c");
    EXPECT_EQ(OverlayRules::dialogueLines(10100, 0).size(), 1u);
    // A level without lines gives an empty list, not the lines of a neighbouring level.
    EXPECT_TRUE(OverlayRules::dialogueLines(10100, 2).empty());
    // The tables were put into the shared instance, so it is destroyed to keep them from reaching
    // later tests.
    MapInfoMgr::destroyInstance();
}

class OverlayRevivesTest : public ProfileFixture {};

// Follows the revive counts through two slots. Hero and partner are counted apart, so using up one
// offer leaves the other open.
TEST_F(OverlayRevivesTest, OneFreeReviveOfEachKindPerSlot) {
    // Without a slot nothing is counted or written.
    OverlayRules::countHeroRevive();
    EXPECT_EQ(OverlayRules::heroRevivesUsed(), 0);
    newProfile(1);
    EXPECT_TRUE(OverlayRules::offersHeroRevive());
    EXPECT_TRUE(OverlayRules::offersPartnerRevive());
    OverlayRules::countHeroRevive();
    EXPECT_FALSE(OverlayRules::offersHeroRevive());
    EXPECT_TRUE(OverlayRules::offersPartnerRevive());
    // The count is read back from the slot's stored data, which shows that it was written and not
    // merely kept in memory.
    EXPECT_EQ(slotInt("playerResurrectTimes"), 1);
    OverlayRules::countPartnerRevive();
    EXPECT_FALSE(OverlayRules::offersPartnerRevive());
    // The profile instance is dropped before slot 2 is started, so the new offer comes from that
    // slot's own count and not from the one used up in slot 1.
    PlayerInfoMgr::destroyInstance();
    newProfile(2);
    EXPECT_TRUE(OverlayRules::offersHeroRevive());
}
