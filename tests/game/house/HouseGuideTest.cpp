// The first visit's guide, tapped through on the widgets it points at: the tutorial armour worn
// and raised to level 12 for free, the tutorial step 1 stored, the fight pointer left on the hub.
#include "HouseTestBed.h"
#include "engine/ui/UIHelper.h"

using namespace house_test;

class HouseGuideTest : public HouseTestBed {
protected:
    // The guide's button: where it is, and that it sits over the widget it points at.
    engine::ui::Widget* guideButton() const {
        engine::Node* guide = house->getChildByTag(House::kGuideNodeTag);
        return guide ? dynamic_cast<engine::ui::Widget*>(guide->getChildByTag(House::kGuideButtonTag))
                     : nullptr;
    }
    void expectGuideOver(engine::Node* target) {
        engine::ui::Widget* b = guideButton();
        ASSERT_NE(b, nullptr);
        ASSERT_NE(target, nullptr);
        const engine::Vec2 at = target->convertToWorldSpaceAR(engine::Vec2());
        EXPECT_TRUE(b->hitTest(at)) << at.x << "," << at.y;
    }
};

TEST_F(HouseGuideTest, SevenStepsByTappingTheWidgets) {
    setBackpack({92201, 11102});
    setMoney(0);
    setGuideStep(0);
    open(true);
    ASSERT_TRUE(house->isGuideShowing());
    EXPECT_TRUE(shown("Panel"));
    // While the guide runs, the rest of the screen is held back.
    tapIn("close_btn");
    EXPECT_NE(house->getParent(), nullptr);

    expectGuideOver(house->getBackpackButton(0));
    ASSERT_TRUE(tapBag(0)); // 1: selects entry 0, the tutorial armour
    EXPECT_EQ(house->getSelectSource(), House::BACKPACK);
    EXPECT_EQ(house->getGuideStep(), 2);
    ASSERT_TRUE(tapBag(0)); // 2: wears it
    EXPECT_EQ(profile->getEquips()[1], 92201);

    expectGuideOver(house->getEquipButton(2));
    ASSERT_TRUE(tapEquip(2)); // 3
    EXPECT_EQ(house->getSelectSource(), House::EQUIPMENT);

    expectGuideOver(nodeIn("btn_strong"));
    ASSERT_TRUE(tapIn("btn_strong")); // 4: the panel, its close button off
    EXPECT_TRUE(house->getStrengthenPanel()->isVisible());
    EXPECT_FALSE(
        engine::ui::UIHelper::seekWidgetByName(house->getStrengthenPanel(), "Close_btn")->isEnabled());
    // The panel's own strengthen button is not what the guide wants now.
    house->onClickStrong();
    EXPECT_EQ(profile->getEquips()[1], 92201);

    expectGuideOver(nodeIn("btn_strongMax", house->getStrengthenPanel()));
    ASSERT_TRUE(tap("btn_strongMax", house->getStrengthenPanel())); // 5: level 12, free
    EXPECT_EQ(profile->getEquips()[1], 92212);
    EXPECT_EQ(profile->getMoney(), 0);

    expectGuideOver(nodeIn("Close_btn", house->getStrengthenPanel()));
    ASSERT_TRUE(tap("Close_btn", house->getStrengthenPanel())); // 6
    EXPECT_FALSE(house->getStrengthenPanel()->isVisible());

    expectGuideOver(nodeIn("close_btn"));
    engine::RefPtr<House> held(house);
    ASSERT_TRUE(tapIn("close_btn")); // 7
    EXPECT_EQ(house->getParent(), nullptr);
    EXPECT_EQ(slotInt("NewHandGuideStep"), 1);
    EXPECT_EQ(slotInt("upGradeEqiupBigestLV"), 1);
    EXPECT_EQ(slotText("equips"), "11101;92212;0;0");

    // The hub is left with the blinking pointer that leads on to the fight.
    engine::Node* pointer = engine::ui::UIHelper::seekNodeByNameOrNull(hub, House::kFightPointer);
    ASSERT_NE(pointer, nullptr);
    EXPECT_TRUE(pointer->isVisible());
    EXPECT_EQ(pointer->convertToWorldSpaceAR(engine::Vec2()), engine::Vec2(664.f, 36.f));
    frames(20);
    EXPECT_LT(pointer->getOpacity(), 255); // fading

    // The next visit runs no guide.
    open();
    EXPECT_FALSE(house->isGuideShowing());
    EXPECT_FALSE(shown("Panel"));
}

TEST_F(HouseGuideTest, TheSkillBranchJoinsTheMainLine) {
    setBackpack({92201});
    setMoney(1000);
    setGuideStep(0);
    open(true);
    house->onClickSkill(3); // a skill touched during the guide teaches skill 1
    EXPECT_EQ(house->getSelectIndex(), 1);
    EXPECT_EQ(house->getGuideStep(), 14);
    house->onClickGuide(); // the strengthen panel for skill 1
    EXPECT_EQ(house->getGuideStep(), 15);
    house->onClickStrongMax(); // ignored for a skill during the guide
    house->onClickGuide();     // raises skill 1 for 500
    EXPECT_EQ(profile->getSkillLV(0), 1);
    EXPECT_EQ(profile->getMoney(), 500);
    EXPECT_EQ(house->getGuideStep(), 6);
    house->onClickGuide();
    house->onClickGuide();
    EXPECT_EQ(slotInt("NewHandGuideStep"), 1);
}
