// The partner house on the generated layout: the list, the shown partner and its numbers, unlocking
// and levelling up for gold with their refusals and the hero's level as the cap, and the pointers
// of tutorial step 3 with the gift notification.
#include "game/partners/OldHouse_Partner.h"

#include <gtest/gtest.h>

#include "PartnerScreensFixture.h"
#include "engine/core/NotificationCenter.h"
#include "engine/host/InputRouter.h"
#include "engine/ui/Button.h"
#include "game/actors/Partner.h"
#include "game/partners/PartnerScreenGuide.h"

namespace {

// Drives the screen the way a player does, by touches on nodes found by name. The helpers look a
// node up afresh on each call, so no pointer into the layout is kept while the screen changes.
class OldHouse_PartnerTest : public PartnerScreensFixture {
protected:
    // The hub holds the screen once it is added, so the plain pointer is good while the screen
    // stays open. Tests that close the screen and then read it keep an engine::RefPtr instead.
    OldHouse_Partner* open() {
        OldHouse_Partner* h = OldHouse_Partner::create();
        EXPECT_NE(h, nullptr);
        hub->addChild(h, OldHouse_Partner::kZOrder);
        frames(1);
        return h;
    }
    // Sets an exact amount rather than adding to it: the whole purse is spent first, then the
    // wanted gold is gained. With 0 in the purse and setGold(59999), the purse ends at 59999.
    void setGold(int gold) {
        profile->expendMoney(profile->getMoney(), 0);
        profile->gainMoney(gold, 0);
    }
    void select(OldHouse_Partner* h, int id) { tap(find(h->getRoot(), "Button" + std::to_string(id))); }
    // Gives null both for a missing name and for a node that is not a Widget. The callers use the
    // result at once, so a renamed button crashes the test instead of failing an expectation.
    static engine::ui::Widget* widget(OldHouse_Partner* h, const std::string& name) {
        return dynamic_cast<engine::ui::Widget*>(find(h->getRoot(), name));
    }
    // Searches only below Lvup_info, so a label of the same name elsewhere on the screen cannot be
    // read by mistake.
    static std::string lvupText(OldHouse_Partner* h, const std::string& name) {
        return textOf(find(h->getRoot(), "Lvup_info"), name);
    }
};

// The fresh profile has no partner unlocked, which is why all ten locks must be visible and the
// level reads 0.
TEST_F(OldHouse_PartnerTest, ShowsTheLionFirstAndALockedPartnerWithItsPriceAndUnlockButton) {
    OldHouse_Partner* h = open();
    EXPECT_EQ(h->getSelectedId(), 11);
    ASSERT_NE(h->getShownPartner(), nullptr);
    EXPECT_EQ(h->getShownPartner()->getPartnerID(), 11);
    EXPECT_FALSE(h->getShownPartner()->getIsShowMode());
    for (int id : {11, 12, 21, 22, 31, 32, 41, 42, 51, 52})
        EXPECT_TRUE(find(h->getRoot(), "Lock" + std::to_string(id))->isVisible()) << id;

    select(h, 32);
    EXPECT_EQ(h->getShownPartner()->getPartnerID(), 32);
    // For a locked partner this label holds the catalogue price of 100000, not the level-up price,
    // which would be 100000 / 1500 × 100 = 6600.
    EXPECT_EQ(textOf(h->getRoot(), "Lvup_money"), "100000");
    EXPECT_TRUE(widget(h, "unlock_btn")->isVisible());
    EXPECT_FALSE(widget(h, "Lv_up_btn")->isVisible());
    EXPECT_FALSE(find(h->getRoot(), "Lvup_info")->isVisible());
    EXPECT_EQ(textOf(h->getRoot(), "LVtext"), "0");
    EXPECT_EQ(textOf(h->getRoot(), "introduction_text"),
              PartnerData::getInstance()->getPartnerInfo(32)["Intro"]);
    EXPECT_NE(h->getRoot()->getChildByTag(OldHouse_Partner::kNameTag), nullptr);

    // The skill buttons show the skills' descriptions.
    tap(find(h->getRoot(), "partnerSkillBtn_2"));
    EXPECT_EQ(textOf(h->getRoot(), "introduction_text"),
              PartnerData::getInstance()->getPartnerInfo(32)["SIntro2"]);
}

// The lion costs 60000, so 59999 tests the limit from below and 60000 from above. A refusal must
// leave level, gold and notification count as they were.
TEST_F(OldHouse_PartnerTest, UnlockingCostsThePriceAndIsRefusedOneGoldShort) {
    OldHouse_Partner* h = open();
    setGold(59999);
    tap(find(h->getRoot(), "unlock_btn"));
    EXPECT_EQ(PartnerInfoManager::getInstance()->getPartnerLv(11), 0);
    EXPECT_EQ(profile->getMoney(), 59999);
    EXPECT_EQ(posts["partnerUnLock"], 0);

    setGold(60000);
    // No frame runs between setGold and this read, so the label has to follow the purse at once
    // and not on the next update.
    EXPECT_EQ(textOf(h->getRoot(), "money_all"), "60000");
    tap(find(h->getRoot(), "unlock_btn"));
    EXPECT_EQ(PartnerInfoManager::getInstance()->getPartnerLv(11), 1);
    EXPECT_EQ(profile->getMoney(), 0);
    EXPECT_EQ(textOf(h->getRoot(), "money_all"), "0");
    EXPECT_EQ(posts["partnerUnLock"], 1);
    EXPECT_EQ(slotText("partners"), "11|1");
    EXPECT_FALSE(find(h->getRoot(), "Lock11")->isVisible());
    EXPECT_FALSE(widget(h, "unlock_btn")->isVisible());
    EXPECT_TRUE(widget(h, "Lv_up_btn")->isVisible());
    // Touching the hidden unlock button's place again unlocks nothing more.
    tap(find(h->getRoot(), "unlock_btn"));
    EXPECT_EQ(PartnerInfoManager::getInstance()->getPartnerLv(11), 1);
}

// The first partnerLvUp unlocks and the second raises to level 2. With the hero at level 3 exactly
// one more level is allowed, so the test meets the cap right after one purchase.
TEST_F(OldHouse_PartnerTest, LevellingUpCostsItsPriceUpToTheHeroLevel) {
    PartnerInfoManager::getInstance()->partnerLvUp(11);
    PartnerInfoManager::getInstance()->partnerLvUp(11); // level 2
    profile->setPlayerLV(3);
    setGold(10000);
    OldHouse_Partner* h = open();
    EXPECT_EQ(textOf(h->getRoot(), "LVtext"), "2");
    // The lion's base is 60000 / 1500 × 100 = 4000, and each level above 1 adds a fifth of it,
    // 800. Level 2 therefore costs 4800, which leaves 5200 of the 10000.
    EXPECT_EQ(textOf(h->getRoot(), "Lvup_money"), "4800");
    EXPECT_EQ(lvupText(h, "LVuptext"), "3");
    // One level adds 1000 × 85 / 100 = 850 hit points, whatever the level.
    EXPECT_EQ(lvupText(h, "hp_num"), "+850");
    // Both attack values are cut to whole numbers before the subtraction: 288 - 256 = 32. Taking
    // 90 × 35 / 100 directly would give 31, so the order of the divisions matters.
    EXPECT_EQ(lvupText(h, "attack_num"),
              "+" + std::to_string(90 * (3 * 35 + 215) / 100 - 90 * (2 * 35 + 215) / 100));
    // Defence comes from the partner alone and does not grow with the level, so the gain stays 0.
    EXPECT_EQ(lvupText(h, "def_num"), "+0");
    EXPECT_TRUE(widget(h, "Lv_up_btn")->isEnabled());

    tap(find(h->getRoot(), "Lv_up_btn"));
    EXPECT_EQ(PartnerInfoManager::getInstance()->getPartnerLv(11), 3);
    EXPECT_EQ(profile->getMoney(), 5200);
    EXPECT_EQ(textOf(h->getRoot(), "money_all"), "5200");
    EXPECT_EQ(textOf(h->getRoot(), "LVtext"), "3");
    EXPECT_EQ(lvupText(h, "def_num"), "+0");

    // At the hero's level the button is grey and does nothing.
    auto* button = widget(h, "Lv_up_btn");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->getColor().r, 100);
    // Calling the handler directly goes round the disabled button, so the handler itself must
    // refuse at the cap.
    h->onClickLevelUp(button, OldHouse_Partner::Phase::ENDED);
    EXPECT_EQ(PartnerInfoManager::getInstance()->getPartnerLv(11), 3);
    EXPECT_EQ(profile->getMoney(), 5200);

    // Without the gold for the next level nothing happens either.
    profile->setPlayerLV(10);
    // Picked again so that the button is judged against hero level 10 and not the earlier cap of
    // 3. That leaves the gold as the only obstacle.
    select(h, 11);
    // Level 3 costs 4000 + 2 × 800 = 5600, so this is one gold short.
    setGold(5599);
    tap(find(h->getRoot(), "Lv_up_btn"));
    EXPECT_EQ(PartnerInfoManager::getInstance()->getPartnerLv(11), 3);
    EXPECT_EQ(profile->getMoney(), 5599);
}

// The setup lets the tutorial's level-up succeed: the lion is at level 1 below a hero of level 2,
// and 5000 gold covers the price of 4000. The step must be stored before open(), since the screen
// shows its first pointer as soon as it is opened.
TEST_F(OldHouse_PartnerTest, TheSecondTutorialVisitRaisesTheFirstPartnerAndAsksForTheGiftOnce) {
    PartnerInfoManager::getInstance()->partnerLvUp(11);
    profile->setPlayerLV(2);
    setGold(5000);
    setStep(3);
    int gifts = 0;
    // The callback refers to the local counter, so the observer must be removed before this test
    // returns.
    engine::NotificationCenter::getInstance()->addObserver(this, "newHandGuideForRewards",
                                                           [&](engine::Ref*) { ++gifts; });
    // The reference keeps the screen alive after it leaves the hub, so getParent() can still be
    // read once it has closed.
    engine::RefPtr<OldHouse_Partner> h(open());
    engine::Node* guide = PartnerScreenGuide::find(h.get());
    ASSERT_NE(guide, nullptr);
    // The first pointer frames the lion's list button.
    engine::Node* lionButton = find(h->getRoot(), "Button11");
    EXPECT_TRUE(dynamic_cast<engine::ui::Widget*>(lionButton)
                    ->hitTest(centreOf(guide->getChildByTag(PartnerScreenGuide::kButtonTag))));

    select(h.get(), 32); // another partner's button picks the lion while the pointer is shown
    EXPECT_EQ(h->getSelectedId(), 11);
    guide = PartnerScreenGuide::find(h.get());
    ASSERT_NE(guide, nullptr); // now on the level-up button
    EXPECT_TRUE(widget(h.get(), "Lv_up_btn")
                    ->hitTest(centreOf(guide->getChildByTag(PartnerScreenGuide::kButtonTag))));

    tap(guide->getChildByTag(PartnerScreenGuide::kButtonTag));
    EXPECT_EQ(PartnerInfoManager::getInstance()->getPartnerLv(11), 2);
    EXPECT_EQ(profile->getMoney(), 5000 - 4000);
    // The pointer for closing has its own tag. The default lookup must therefore find nothing
    // while the lookup by kCloseTag finds the new pointer.
    EXPECT_EQ(PartnerScreenGuide::find(h.get()), nullptr);
    engine::Node* closeGuide = PartnerScreenGuide::find(h.get(), PartnerScreenGuide::kCloseTag);
    ASSERT_NE(closeGuide, nullptr);
    frames(1);

    tap(closeGuide->getChildByTag(PartnerScreenGuide::kButtonTag));
    // Closing through the pointer does three things together: it stores step 4, posts the gift
    // notification once and takes the screen off the hub.
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(gifts, 1);
    EXPECT_EQ(h->getParent(), nullptr);

    // A later visit points at nothing and closing asks for no gift.
    engine::RefPtr<OldHouse_Partner> again(open());
    EXPECT_EQ(PartnerScreenGuide::find(again.get()), nullptr);
    // The stored step is now 4, so the same way out leaves both the step and the gift count alone.
    tap(find(again->getRoot(), "Close_btn"));
    EXPECT_EQ(gifts, 1);
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(again->getParent(), nullptr);
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(OldHouse_PartnerTest, WithoutAMouseTheArrowsPickAPartnerAndEscapeCloses) {
    engine::RefPtr<OldHouse_Partner> h(open());
    engine::InputRouter input;
    // Press and release each get a frame of their own, so the router sees a complete key stroke
    // before the next one begins.
    auto key = [&](const std::string& k) {
        input.press(k);
        frames(1);
        input.release(k);
        frames(1);
    };
    key("Down"); // the first press focuses the screen's first partner
    EXPECT_EQ(input.focus().getFocused(), find(h->getRoot(), "Button11"));
    key("Down");
    // Down from 11 lands on 21 and not on 12, so the focus does not simply follow ascending ids.
    EXPECT_EQ(input.focus().getFocused(), find(h->getRoot(), "Button21"));
    key("Return");
    EXPECT_EQ(h->getSelectedId(), 21);
    key("Escape");
    EXPECT_EQ(h->getParent(), nullptr);
}

} // namespace
