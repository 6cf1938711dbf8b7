// The hero house's equipment and backpack: selecting, wearing, taking off, the tooltip's
// comparison, the pages, the glow, closing, and stored lists that hold what the catalogue lacks.
#include "HouseTestBed.h"

#include "engine/host/InputRouter.h"
#include "engine/ui/PageView.h"
#include "game/actors/Player.h"

using namespace house_test;

// Works the equipment places and the backpack as a player would, by tap, key and wheel, and
// compares the profile with what the house draws. Lists are set before open(); a tap selects and a
// second tap on the same widget wears or takes off. Backpack places count from 0 in the sorted
// order and run on across pages of 16, while equipment places count from 1 and sit one lower in
// getEquips(). Tests that go through several cases close the house between them, so each case
// opens a new one.
class HouseTest : public HouseTestBed {};

TEST_F(HouseTest, FirstTapSelectsSecondTapWearsAndAnotherTapMovesTheSelection) {
    setBackpack({13101, 12102, 11102});
    // The sound is checked at the end, so effects must be on; the call is a toggle and would
    // switch them off if they already were.
    if (!SoundManager::getInstance()->getIsEffectsOn()) SoundManager::getInstance()->toggleEffects();
    open();
    const std::vector<int> bag = profile->getBackPack();
    ASSERT_EQ(bag.size(), 3u);

    ASSERT_TRUE(tapBag(0));
    EXPECT_EQ(house->getSelectSource(), House::BACKPACK);
    EXPECT_EQ(house->getSelectIndex(), 0);
    EXPECT_TRUE(shown("btn_sale"));
    ASSERT_TRUE(tapBag(1)); // another item: the selection moves, nothing is worn
    EXPECT_EQ(house->getSelectIndex(), 1);
    EXPECT_EQ(profile->getEquips(), (std::vector<int>{11101, 12101, 0, 0}));

    ASSERT_EQ(bag[1], 12102); // same tier and quality keep the order they came in
    ASSERT_TRUE(tapBag(1));   // the same again: worn, and the old armour goes into the bag
    EXPECT_EQ(profile->getEquips(), (std::vector<int>{11101, 12102, 0, 0}));
    const std::vector<int> after = profile->getBackPack();
    // A swap: 12102 leaves the bag, 12101 enters it, and the size stays at 3.
    EXPECT_EQ(std::count(after.begin(), after.end(), 12102), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), 12101), 1);
    EXPECT_EQ(after.size(), 3u);
    EXPECT_EQ(house->getSelectIndex(), House::kSelectionUsed);
    ASSERT_FALSE(audio->playedEffects().empty());
    EXPECT_EQ(audio->playedEffects().back().path, "sounds/ogg/Common/sound_wear_equip.ogg");
}

TEST_F(HouseTest, EquipmentPlacesSelectTakeOffOnlyAccessoryAndRune) {
    struct Case {
        int place;
        bool takenOff;
    };
    // Places 1 and 2 can be exchanged but not emptied, so the second tap changes nothing there; at
    // 3 and 4 it puts 0 in the place and the piece in the bag. Both lists are set again in each
    // round because the last one may have moved a piece.
    for (const Case& c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{4, true}}) {
        SCOPED_TRACE(c.place);
        setEquips({11101, 12101, 13101, 14101});
        setBackpack({});
        open();
        ASSERT_TRUE(tapEquip(c.place));
        EXPECT_EQ(house->getSelectSource(), House::EQUIPMENT);
        EXPECT_FALSE(shown("btn_sale")); // worn pieces are not sold
        tapEquip(c.place);
        EXPECT_EQ(profile->getEquips()[c.place - 1] == 0, c.takenOff);
        EXPECT_EQ(profile->getBackPack().size(), c.takenOff ? 1u : 0u);
        house->closeHouse();
    }
}

TEST_F(HouseTest, TakingOffIntoAFullBackpackDoesNothing) {
    setEquips({11101, 12101, 13101, 0});
    // 64 entries fill the backpack's places exactly.
    std::vector<int> full(64, 11101);
    setBackpack(full);
    open();
    tapEquip(3);
    // Place 3 can normally be emptied, so only the full backpack holds this second tap back.
    tapEquip(3);
    EXPECT_EQ(profile->getEquips()[2], 13101);
    EXPECT_EQ(profile->getBackPack().size(), 64u);
}

TEST_F(HouseTest, TierThreeArmourDressesTheHeroAtOnce) {
    setBackpack({32101});
    open();
    ASSERT_NE(house->getFigure(), nullptr);
    EXPECT_NE(house->getFigure()->getArmourAtlasFile().find("texture1.xml"), std::string::npos);
    tapBag(0);
    tapBag(0);
    EXPECT_EQ(profile->getEquips()[1], 32101);
    // The atlas follows the first digit of the armour's id, 12101 giving texture1 and 32101
    // texture3, and it changes without the house being reopened.
    EXPECT_NE(house->getFigure()->getArmourAtlasFile().find("texture3.xml"), std::string::npos);
}

TEST_F(HouseTest, TooltipComparesWithThePieceWornInThatPlace) {
    // 12101: hp 340, defense 1; 92201: hp 420, defense 2 (both armour).
    struct Case {
        int worn, candidate;
        std::string hp, defense; // change texts; empty = hidden
        bool green;
    };
    // The change is candidate minus worn: 420 - 340 gives +80 and 2 - 1 gives +1%, and the other
    // way round both turn negative. A difference of 0 hides the text.
    for (const Case& c : {Case{12101, 12101, "", "", true}, Case{12101, 92201, "+80", "+1%", true},
                          Case{92201, 12101, "-80", "-1%", false}}) {
        SCOPED_TRACE(c.candidate);
        setEquips({11101, c.worn, 0, 0});
        setBackpack({c.candidate});
        open();
        tapBag(0);
        EXPECT_EQ(shown("hpChangeTxt"), !c.hp.empty());
        EXPECT_EQ(shown("defenesChangeTxt"), !c.defense.empty());
        EXPECT_FALSE(shown("attackChangeTxt"));
        if (!c.hp.empty()) {
            EXPECT_EQ(textOf("hpChangeTxt"), c.hp);
            EXPECT_EQ(textOf("defenesChangeTxt"), c.defense);
            auto* t = dynamic_cast<engine::ui::Text*>(nodeIn("hpChangeTxt"));
            // Compares the channels rather than an exact colour: a gain has more green than red, a
            // loss does not.
            EXPECT_EQ(t->getTextColor().g > t->getTextColor().r, c.green);
        }
        // The worn piece itself never shows a change.
        tapEquip(2);
        EXPECT_FALSE(shown("hpChangeTxt"));
        house->closeHouse();
    }
    setEquips({11101, 12101, 0, 0});
    open();
    tapEquip(2);
    EXPECT_EQ(textOf("CequipTipTxt_0"), "红犀大衣 LV 01");
    EXPECT_EQ(textOf("CequipTipTxt_1"), "生命+340 防御+1%");
}

TEST_F(HouseTest, LevelTwelveShowsTheMaxMarkInsteadOfStrengthening) {
    setBackpack({11112, 11111});
    open();
    for (int place = 0; place < 2; ++place) {
        tapBag(place);
        // Reads the id actually selected, so the test does not depend on which of the two pieces
        // sorts first.
        const bool top = profile->getBackPack()[house->getSelectIndex()] == 11112;
        EXPECT_EQ(shown("maxStrong"), top);
        EXPECT_EQ(shown("btn_strong"), !top);
        EXPECT_EQ(shown("strongMoney"), !top);
        EXPECT_EQ(shown("gold2"), !top);
    }
}

TEST_F(HouseTest, SeventeenthEntryIsOnTheSecondPageAndQualityFourGlows) {
    std::vector<int> bag(17, 11101);
    bag[3] = 11401;
    setBackpack(bag);
    setEquips({11401, 12101, 0, 0});
    open();
    // Sorted: the quality 4 piece first.
    EXPECT_EQ(profile->getBackPack()[0], 11401);
    // Places start at 0 and a page holds 16, so the seventeenth entry is place 16, the first on
    // page_1; place 17 has no button.
    engine::ui::Button* seventeenth = house->getBackpackButton(16);
    ASSERT_NE(seventeenth, nullptr);
    EXPECT_EQ(seventeenth->getParent()->getName(), "item_16");
    EXPECT_EQ(seventeenth->getParent()->getParent()->getName(), "page_1");
    EXPECT_EQ(house->getBackpackButton(17), nullptr);
    // The picture is named by the id without its two level digits: 11101 gives 111.
    EXPECT_EQ(seventeenth->getNormalFile(), "equip/111.png");
    EXPECT_NE(house->getBackpackButton(0)->getChildByName("glow"), nullptr);
    EXPECT_EQ(house->getBackpackButton(1)->getChildByName("glow"), nullptr);
    EXPECT_NE(house->getEquipButton(1)->getChildByName("glow"), nullptr);

    // Selecting on the second page puts that page's frame on it; turning updates the dots.
    house->turnToPage(1);
    // Half a second at 1/60 s a frame, for the page to turn before it is checked and tapped.
    frames(30);
    EXPECT_EQ(house->getCurrentPage(), 1);
    ASSERT_TRUE(tapBag(16));
    EXPECT_EQ(house->getSelectIndex(), 16);
}

TEST_F(HouseTest, StatisticsGoldAndClosing) {
    setMoney(1234);
    open();
    // A new hero with 11101 and 12101: hp 2840, damage 284, defense 11, fight point 678.
    EXPECT_EQ(textOf("hpTxt"), "2840");
    EXPECT_EQ(textOf("attTxt"), "284");
    EXPECT_EQ(textOf("defTxt"), "11%");
    EXPECT_EQ(textOf("combat_txt"), "678");
    EXPECT_EQ(textOf("moneyTxt"), "1234");
    EXPECT_EQ(textOf("expTxt"), "0/643");
    profile->gainMoney(66, 2); // any gold change redraws the gold
    EXPECT_EQ(textOf("moneyTxt"), "1300");
    EXPECT_FALSE(shown("Panel")); // no guide after the first visit

    // Closing takes the house off its parent; this reference keeps the object alive for the checks
    // that follow.
    engine::RefPtr<House> held(house);
    ASSERT_TRUE(tapIn("close_btn"));
    EXPECT_EQ(house->getParent(), nullptr);
    profile->gainMoney(1, 2); // the observer went with the house
}

TEST_F(HouseTest, StoredListsWithUnknownIdsOrTooManyEntriesShowTheKnownOnesAndKeepTheRest) {
    auto* save = QebSaveData::getInstance();
    std::string bag = "77777;11101";
    for (int i = 0; i < 65; ++i)
        bag += ";12101";
    save->setStringForKey(profile->getSaveFileStr("backPack"), bag);
    save->setStringForKey(profile->getSaveFileStr("equips"), "11101;12101;88888;0");
    // The lists were written straight into the slot, so the profile has to load them again.
    profile->init(1);
    const std::string storedBag = slotText("backPack");
    open();

    // 67 entries are stored: one unknown id leaves 66 known ones, 64 of them get a place and 2 are
    // left over.
    EXPECT_EQ(house->getBackpackView().indexOfPlace.size(), 64u);
    EXPECT_EQ(house->getBackpackView().unknown.size(), 1u);
    EXPECT_EQ(house->getBackpackView().overflow.size(), 2u);
    EXPECT_NE(house->getBackpackButton(63), nullptr);
    EXPECT_EQ(house->getEquipButton(3), nullptr);
    EXPECT_NE(house->getEquipButton(1), nullptr);
    EXPECT_TRUE(logged("77777"));
    EXPECT_TRUE(logged("88888"));
    EXPECT_TRUE(logged("no place left"));
    // Nothing was rewritten away.
    EXPECT_EQ(slotText("backPack"), storedBag);
    EXPECT_EQ(slotText("equips"), "11101;12101;88888;0");

    // Wearing from the over-full backpack swaps the worn piece in: nothing is lost.
    const size_t before = profile->getBackPack().size();
    tapBag(0);
    tapBag(0);
    EXPECT_EQ(profile->getBackPack().size(), before);
    const std::vector<int> after = profile->getBackPack();
    EXPECT_EQ(std::count(after.begin(), after.end(), 77777), 1);
}

TEST_F(HouseTest, WithoutAMouseTheArrowsWalkTheBackpackAndTheWheelTurnsItsPages) {
    std::vector<int> bag(20, 11101);
    bag[17] = 12102;
    setBackpack(bag);
    open();
    engine::InputRouter input;
    auto key = [&](const std::string& k) {
        // A key counts as pressed and released before one frame runs, so each call is a single
        // step.
        input.press(k);
        input.release(k);
        frames(1);
    };
    input.focus().setFocused(house->getBackpackButton(2));
    key("Right");
    EXPECT_EQ(input.focus().getFocused(), house->getBackpackButton(3));
    // A row holds four places, so Down adds 4: 3 becomes 7, and Up goes back to 3.
    key("Down");
    EXPECT_EQ(input.focus().getFocused(), house->getBackpackButton(7));
    key("Up");
    // Place 3 ends the top row of page 0; the top row of page 1 starts at 16.
    key("Right"); // past the page's right side: the same row of the next page
    EXPECT_EQ(house->getCurrentPage(), 1);
    EXPECT_EQ(input.focus().getFocused(), house->getBackpackButton(16));
    key("Right");
    ASSERT_EQ(input.focus().getFocused(), house->getBackpackButton(17));
    // Return acts as a tap on the focused button, so it takes two, as with the mouse.
    key("Return"); // selects
    EXPECT_EQ(house->getSelectIndex(), 17);
    key("Return"); // wears
    EXPECT_EQ(profile->getEquips()[1], 12102);
    // Wearing changed the backpack, so the focus is placed afresh rather than relied on.
    input.focus().setFocused(house->getBackpackButton(16));
    key("Left"); // back to the first page's right side
    EXPECT_EQ(house->getCurrentPage(), 0);
    EXPECT_EQ(input.focus().getFocused(), house->getBackpackButton(3));

    EXPECT_TRUE(input.wheel(-1)); // towards the user: the next page
    frames(30);
    EXPECT_EQ(house->getCurrentPage(), 1);
    input.wheel(1);
    frames(30);
    EXPECT_EQ(house->getCurrentPage(), 0);

    engine::RefPtr<House> held(house);
    key("Escape"); // closes the house
    EXPECT_EQ(house->getParent(), nullptr);
}
