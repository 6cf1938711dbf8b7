// The store: tabs, the once-per-save goods, gold that is short, and a backpack that is full.
#include "game/frontend/Store.h"

#include "HubTestBed.h"
#include "engine/ui/PageView.h"
#include "game/ui/CenterMsg.h"

using namespace hub_test;

// Buys goods in the store and checks gold, owned items and the look of each slot after it. The
// store is opened through HubScreens over the menu, and goods are addressed by tab and item, both
// counted from 0. A purchase goes through the button or directly through onClickBuyBtn, which
// answers whether it went through. A refusal must leave the gold untouched, whether the cause is
// short gold, a good already bought or a full backpack.
class StoreTest : public HubTestBed {
protected:
    Store* openStore() {
        auto* store = dynamic_cast<Store*>(HubScreens::open(HubScreens::kStore, menu));
        EXPECT_NE(store, nullptr);
        return store;
    }
    // Spends all there is and then gains the wanted sum, so the result is exact whatever the
    // profile held before. Going through the profile also lets an open store update its money
    // text.
    void setGold(int gold) {
        profile->expendMoney(profile->getMoney(), 0);
        profile->gainMoney(gold, 0);
    }
    bool bought(int id) {
        auto list = profile->getStoreBuyInfo();
        return std::find(list.begin(), list.end(), id) != list.end();
    }
    // Looks at direct children only, so it must be given the node the message is attached to.
    static bool hasCentreMessage(engine::Node* parent) {
        for (engine::Node* child : parent->getChildren())
            if (dynamic_cast<CenterMsg*>(child)) return true;
        return false;
    }
};

TEST_F(StoreTest, AnAssistIsBoughtOnceForItsPriceAndShowsBoughtFromThenOn) {
    // One coin below the price of 50000, the closest case that must still be refused.
    setGold(49999);
    Store* store = openStore();
    EXPECT_EQ(store->getLocalZOrder(), 500);
    EXPECT_EQ(textOf(store, "moneyTxt"), "49999");
    engine::Node* slot = store->getItemSlot(0, 0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(textOf(slot, "buy_Txt"), "50000");
    EXPECT_EQ(textOf(slot, "descTxt"), "强力辅助，技能冷却缩短50%，施展技能畅快淋漓！");
    // Short of gold: nothing changes, no message.
    tap("btn_buy", slot);
    EXPECT_EQ(profile->getMoney(), 49999);
    // -1 means the skill is not owned. After the purchase the level is 0 or more.
    EXPECT_EQ(profile->getSkillLV(4), -1);
    EXPECT_FALSE(bought(90006));
    EXPECT_TRUE(shown(slot, "btn_buy"));
    EXPECT_FALSE(hasCentreMessage(store));

    setGold(50000);
    // The store was not opened again, so the text has to follow the profile while the store is up.
    EXPECT_EQ(textOf(store, "moneyTxt"), "50000");
    tap("btn_buy", slot);
    EXPECT_EQ(profile->getMoney(), 0);
    EXPECT_GE(profile->getSkillLV(4), 0);
    EXPECT_TRUE(bought(90006));
    EXPECT_FALSE(shown(slot, "btn_buy"));
    EXPECT_FALSE(shown(slot, "buy_Txt"));
    EXPECT_FALSE(shown(slot, "gold_img"));
    EXPECT_TRUE(shown(slot, "img_buy"));
    // Once per save, even when asked directly.
    setGold(60000);
    // The button is hidden by now, so the call goes round it: the rule must hold in the purchase
    // itself, even with gold enough for a second one.
    EXPECT_FALSE(store->onClickBuyBtn(0, 0));
    EXPECT_EQ(profile->getMoney(), 60000);
    const auto list = profile->getStoreBuyInfo();
    EXPECT_EQ(std::count(list.begin(), list.end(), 90006), 1);

    // A store opened again shows it bought, the other assist still for sale.
    tap("close_btn", store);
    // Closing takes the store off the menu, so the one opened next has to learn from the profile
    // what was bought.
    EXPECT_EQ(store->getParent(), nullptr);
    Store* again = openStore();
    EXPECT_TRUE(shown(again->getItemSlot(0, 0), "img_buy"));
    EXPECT_TRUE(shown(again->getItemSlot(0, 1), "btn_buy"));
    EXPECT_EQ(textOf(again, "moneyTxt"), "60000");
}

TEST_F(StoreTest, TabsShowTheirOwnPagesAndTheLaterTabsAreEmpty) {
    Store* store = openStore();
    EXPECT_EQ(store->getSelectedTab(), 0);
    EXPECT_TRUE(shown(store, "PageView_0"));
    EXPECT_FALSE(shown(store, "PageView_1"));
    tap("btn_strengthen", store);
    EXPECT_EQ(store->getSelectedTab(), 1);
    EXPECT_TRUE(shown(store, "btn_strengthen1"));
    EXPECT_FALSE(shown(store, "btn_gold1"));
    EXPECT_TRUE(shown(store, "PageView_1"));
    EXPECT_FALSE(shown(store, "PageView_0"));
    for (int tab : {1, 2})
        for (int item = 0; item < 4; ++item) {
            // The slots of these tabs exist but offer nothing, so they have neither a buy button
            // nor a gold icon.
            engine::Node* slot = store->getItemSlot(tab, item);
            ASSERT_NE(slot, nullptr);
            EXPECT_FALSE(shown(slot, "btn_buy")) << tab << " " << item;
            EXPECT_FALSE(shown(slot, "gold_img")) << tab << " " << item;
        }
    // One million is still written out. Above it the text counts in units of ten thousand, rounded
    // down: 1000001 / 10000 gives 100.
    EXPECT_EQ(Store::moneyText(1000000), "1000000");
    EXPECT_EQ(Store::moneyText(1000001), "100万");
}

TEST_F(StoreTest, GoodsSoldAgainAndAFullBackpackRefusingEquipment) {
    // Tab 2 of our own: a good sold any number of times, and a pack of equipment.
    StoreData::getInstance()->initStoreDict(
        R"([["2", "3;90001;1;100;0;124;9005;0|1;90015;1;100;0;125;9006;0"]])");
    // The goods are replaced before the store opens, so that its slots are built from them.
    setGold(1000);
    Store* store = openStore();
    const int bottles = profile->getItemNum(PlayerInfoMgr::kHealingBottle);
    EXPECT_TRUE(store->onClickBuyBtn(1, 0));
    EXPECT_TRUE(store->onClickBuyBtn(1, 0));
    // Each purchase brings 3 bottles for 100 gold, so two bring 6 and leave 800 of the 1000. The
    // button stays, as this good has no once-per-save limit.
    EXPECT_EQ(profile->getItemNum(PlayerInfoMgr::kHealingBottle), bottles + 6);
    EXPECT_EQ(profile->getMoney(), 800);
    EXPECT_TRUE(shown(store->getItemSlot(1, 0), "btn_buy"));

    // Fills up until the profile itself reports full, so the test does not depend on the size of
    // the backpack.
    while (!profile->checkBackPackFull())
        profile->setEquipBackPack(11101, 0, true, 0);
    EXPECT_FALSE(store->onClickBuyBtn(1, 1));
    EXPECT_EQ(profile->getMoney(), 800);
    // A full backpack is announced with a centre message, unlike short gold, which is refused
    // silently.
    EXPECT_TRUE(hasCentreMessage(store));
}
