// Strengthening for gold, the free raise of the tutorial armour, the strengthening record, and
// selling backpack pieces (at once, or through the confirmation for quality 4).
#include "HouseTestBed.h"

using namespace house_test;

// Raises and sells pieces through the house's widgets and checks the ids, the gold, the
// strengthening record and what the screen offers next. The last two digits of an id are its
// level, so a raise shows as a changed id in the same place, 11101 becoming 11102. A piece has to
// be selected first, since the strengthen and sale buttons act on the selection. A sale uses that
// selection up, while a raise of a backpack piece keeps it.
class HouseStrengthenTest : public HouseTestBed {
protected:
    // Opens the strengthen panel for the selection and presses its strengthen button.
    void strengthen() {
        // The house and its panel each have a btn_strong: this one opens the panel, the one looked
        // up inside the panel pays. A failed ASSERT here leaves only this helper, and the calling
        // test runs on.
        ASSERT_TRUE(tapIn("btn_strong"));
        ASSERT_TRUE(house->getStrengthenPanel()->isVisible());
        ASSERT_TRUE(tap("btn_strong", house->getStrengthenPanel()));
    }
};

TEST_F(HouseStrengthenTest, OneLevelCostsItsPriceAndNothingHappensWhenGoldIsShort) {
    struct Case {
        int gold;
        int after;     // the backpack entry afterwards
        int goldAfter; // 11101 costs 80
    };
    // Gold equal to the price is enough, 100 leaves 20, and 79 is one short, so both piece and
    // gold stay as they were.
    for (const Case& c : {Case{80, 11102, 0}, Case{100, 11102, 20}, Case{79, 11101, 79}}) {
        SCOPED_TRACE(c.gold);
        // 21101 sorts ahead of 11101, which puts the piece under test at index 1 and shows that
        // the raise hits the selected entry, not the first.
        setBackpack({21101, 11101});
        setMoney(c.gold);
        open();
        tapBag(1);
        ASSERT_EQ(profile->getBackPack()[1], 11101);
        EXPECT_EQ(textOf("strongMoney"), "80");
        strengthen();
        EXPECT_EQ(profile->getBackPack(), (std::vector<int>{21101, c.after}));
        EXPECT_EQ(profile->getMoney(), c.goldAfter);
        EXPECT_EQ(house->getSelectIndex(), 1); // still selected: the panel stays for the next level
        if (c.after != 11101) {
            EXPECT_EQ(textOf("levelTxt", house->getStrengthenPanel()), "LV 02");
            EXPECT_EQ(textOf("CequipTipTxt_0"), "黑鹰之骨 LV 02");
            EXPECT_EQ(hostMessages().back(), (HostMessage{PlayerInfoMgr::kEventExpendMoney, "3001;80"}));
        }
        house->closeHouse();
    }
}

TEST_F(HouseStrengthenTest, EquippedElevenBecomesTwelveAndShowsTheMaxMark) {
    setEquips({11111, 12101, 0, 0});
    setMoney(50000);
    open();
    tapEquip(1);
    EXPECT_EQ(textOf("strongMoney"), "43089");
    // Kept from before the raise, because a worn piece counts towards the fight point and the text
    // must change with it.
    const std::string fightBefore = textOf("combat_txt");
    strengthen();
    EXPECT_EQ(profile->getEquips()[0], 11112);
    EXPECT_EQ(profile->getMoney(), 50000 - 43089);
    EXPECT_NE(textOf("combat_txt"), fightBefore);
    engine::Node* panel = house->getStrengthenPanel();
    EXPECT_TRUE(shown("maxStrong"));
    for (const char* name : {"btn_strong", "strongMoney", "gold2"})
        EXPECT_FALSE(shown(name)) << name;
    // The same button name again, now looked up in the panel: at level 12 neither place may offer
    // another raise.
    for (const char* name : {"btn_strong", "btn_strongMax", "gold_Node", "nextLVTxt"})
        EXPECT_FALSE(shown(name, panel)) << name;
    EXPECT_EQ(textOf("levelTxt", panel), "LV 12");
    EXPECT_EQ(slotInt("upGradeEqiupBigestLV"), 12);
}

TEST_F(HouseStrengthenTest, TheRecordKeepsTheHigherLevel) {
    // 11103 raised to level 4.
    struct Case {
        int stored, after;
    };
    // The result is the larger of the stored record and the new level 4, so 3 becomes 4 and 7
    // stays. A stored -1 is the exception and is left alone, though 4 is higher.
    for (const Case& c : {Case{0, 4}, Case{3, 4}, Case{2, 4}, Case{4, 4}, Case{7, 7}, Case{-1, -1}}) {
        SCOPED_TRACE(c.stored);
        QebSaveData::getInstance()->setIntegerForKey(profile->getSaveFileStr("upGradeEqiupBigestLV"),
                                                     c.stored);
        setBackpack({11103});
        setMoney(1000);
        open();
        tapBag(0);
        strengthen();
        EXPECT_EQ(profile->getBackPack()[0], 11104);
        EXPECT_EQ(slotInt("upGradeEqiupBigestLV"), c.after);
        house->closeHouse();
    }
}

TEST_F(HouseStrengthenTest, TheTutorialArmourIsRaisedToTwelveForFree) {
    setEquips({11101, 92201, 0, 0});
    setMoney(0);
    open();
    tapEquip(2);
    tapIn("btn_strong");
    ASSERT_TRUE(tap("btn_strongMax", house->getStrengthenPanel()));
    EXPECT_EQ(profile->getEquips()[1], 92212);
    EXPECT_EQ(profile->getMoney(), 0);
    // The free raise leaves 1 in the record although the piece is now at 12; the paid raise from
    // 11 to 12 stores 12.
    EXPECT_EQ(slotInt("upGradeEqiupBigestLV"), 1);
    EXPECT_TRUE(shown("maxStrong"));

    // Any other piece: the button does nothing.
    house->closeHouse();
    setEquips({11101, 12101, 0, 0});
    open();
    tapEquip(2);
    tapIn("btn_strong");
    tap("btn_strongMax", house->getStrengthenPanel());
    EXPECT_EQ(profile->getEquips()[1], 12101);
}

TEST_F(HouseStrengthenTest, SellingAtOnceOrAfterTheConfirmation) {
    setBackpack({12101, 12401});
    setMoney(0);
    open();
    // 12401 (quality 4) sorts first.
    ASSERT_EQ(profile->getBackPack(), (std::vector<int>{12401, 12101}));

    tapBag(1);
    EXPECT_EQ(textOf("saleMoney"), "20");
    ASSERT_TRUE(tap("btn_sale", house, Tap::DOWN)); // the touch itself sells
    EXPECT_EQ(profile->getBackPack(), (std::vector<int>{12401}));
    EXPECT_EQ(profile->getMoney(), 20);
    EXPECT_EQ(hostMessages().back(), (HostMessage{PlayerInfoMgr::kEventGainMoney, "20;5"}));
    // The sold entry is gone, so the index is set to a marker instead of pointing at whichever
    // piece moved into its place.
    EXPECT_EQ(house->getSelectIndex(), House::kSelectionUsed);
    EXPECT_FALSE(shown("btn_sale"));

    tapBag(0);
    tap("btn_sale", house);
    EXPECT_TRUE(house->getSalePanel()->isVisible()); // quality 4 asks first
    EXPECT_EQ(profile->getBackPack().size(), 1u);
    EXPECT_EQ(textOf("moneyTxt", house->getSalePanel()), "20");
    ASSERT_TRUE(tap("sell_btn", house->getSalePanel()));
    EXPECT_TRUE(profile->getBackPack().empty());
    // 20 from the first sale and 20 from this one; the gold comes only with the confirmation.
    EXPECT_EQ(profile->getMoney(), 40);
    EXPECT_FALSE(house->getSalePanel()->isVisible());
}

TEST_F(HouseStrengthenTest, PanelsCloseTogether) {
    setBackpack({11101});
    open();
    tapBag(0);
    tapIn("btn_strong");
    ASSERT_TRUE(house->getStrengthenPanel()->isVisible());
    ASSERT_TRUE(tap("Close_btn", house->getStrengthenPanel()));
    EXPECT_FALSE(house->getStrengthenPanel()->isVisible());
    // Nothing selected (the selection used up by a sale): the button opens nothing.
    tap("btn_sale", house, Tap::DOWN);
    house->onClickOpenStrengthen();
    EXPECT_FALSE(house->getStrengthenPanel()->isVisible());
}
