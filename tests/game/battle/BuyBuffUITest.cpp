// The aid dialog: both aid skills for exactly 100000 gold, refused when short, and closing it
// lets the aid button open it again.
#include "game/battle/BuyBuffUI.h"

#include <gtest/gtest.h>

#include "BattleSceneFixture.h"

using TouchType = engine::ui::Widget::TouchEventType;

// Runs the dialog inside a real battle scene, with helpers that open it as the player does and set
// an exact purse.
class BuyBuffUITest : public BattleSceneFixture {
protected:
    // Presses the aid button, then searches the scene's children by type. It returns null if no
    // dialog is there; if one was already open, that same one is found.
    BuyBuffUI* openDialog(BattleScene* b) {
        b->onClickAidBtn(nullptr, TouchType::ENDED);
        for (auto* child : b->getChildren())
            if (auto* d = dynamic_cast<BuyBuffUI*>(child)) return d;
        return nullptr;
    }
    // Spends the surplus or gains the shortage, so the purse ends at exactly gold whatever it held
    // before.
    void setGold(int gold) {
        if (profile->getMoney() > gold) {
            ASSERT_TRUE(profile->expendMoney(profile->getMoney() - gold, 0));
        }
        if (profile->getMoney() < gold) profile->gainMoney(gold - profile->getMoney(), 0);
    }
};

TEST_F(BuyBuffUITest, BuyingTakesExactlyTheGoldAndUnlocksBothAids) {
    BattleScene* b = startField(10300);
    ASSERT_EQ(profile->getSkillLV(4), -1);
    setGold(99999);
    BuyBuffUI* dialog = openDialog(b);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(b->getShopUI(), 1);
    EXPECT_EQ(openDialog(b), dialog); // one at a time
    dialog->onClickAccept(nullptr, TouchType::ENDED);
    EXPECT_EQ(profile->getMoney(), 99999);
    EXPECT_EQ(profile->getSkillLV(4), -1);
    EXPECT_NE(dialog->getParent(), nullptr);
    setGold(100000);
    // Buying takes the dialog out of the scene. This extra reference keeps it alive, so that its
    // missing parent can still be checked afterwards.
    engine::RefPtr<BuyBuffUI> hold(dialog);
    dialog->onClickAccept(nullptr, TouchType::ENDED);
    EXPECT_EQ(profile->getMoney(), 0);
    EXPECT_GE(profile->getSkillLV(4), 0);
    EXPECT_GE(profile->getSkillLV(5), 0);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(b->getShopUI(), 0);
    EXPECT_TRUE(b->closeAidBtn()); // both aids owned: the button goes
}

TEST_F(BuyBuffUITest, ClosingWithoutBuyingLetsTheButtonOpenItAgain) {
    BattleScene* b = startField(10300);
    BuyBuffUI* dialog = openDialog(b);
    ASSERT_NE(dialog, nullptr);
    dialog->onClickClose(nullptr, TouchType::ENDED);
    EXPECT_EQ(b->getShopUI(), 0);
    EXPECT_NE(openDialog(b), nullptr);
    // The button stays because nothing was bought, unlike above, where owning both aids removes
    // it.
    EXPECT_FALSE(b->closeAidBtn()); // 10300 still offers the aids
}
