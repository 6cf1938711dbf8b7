// The daily award and the login gift over simulated days: five awards on five distinct days, the
// gift from noon once a day, and no day paid twice when the clock is set back.
#include "game/frontend/DailyAward.h"

#include "HubTestBed.h"
#include "engine/storage/UserDefault.h"
#include "game/frontend/DailyRules.h"
#include "game/frontend/LoginGift.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/ui/MessageBox.h"

using namespace hub_test;

TEST(DailyRules, NewDaysAndTheGiftsDayOfTheMonth) {
    struct Case {
        std::time_t last, now;
        bool newDay, giftChange;
    };
    const Case cases[] = {
        {at(2027, 1, 2, 9), at(2027, 1, 2, 23), false, false}, // same day
        {at(2027, 1, 2, 23), at(2027, 1, 3, 0), true, true},   // just after midnight
        {at(2027, 1, 3, 9), at(2027, 1, 2, 9), false, false},  // clock set back a day
        {at(2027, 2, 5, 9), at(2027, 3, 5, 9), true, false},   // the gift compares the day of the month only
        {at(2027, 1, 31, 9), at(2027, 2, 1, 9), true, true},
        {at(2027, 1, 2), at(2026, 12, 30), false, false}, // back over a year's end
        {0, at(2027, 1, 1, 13), true, false},             // nothing stored, on the 1st
        {0, at(2027, 1, 2, 13), true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DailyRules::isNewDay(c.last, c.now), c.newDay) << c.last << " -> " << c.now;
        EXPECT_EQ(DailyRules::isGiftDayChange(c.last, c.now), c.giftChange) << c.last << " -> " << c.now;
    }
    EXPECT_EQ(DailyRules::laterOf(at(2027, 1, 3), at(2027, 1, 2)), at(2027, 1, 3));
    EXPECT_FALSE(DailyRules::isGiftHour(at(2027, 1, 2, 11, 59)));
    EXPECT_TRUE(DailyRules::isGiftHour(at(2027, 1, 2, 12, 0)));
    EXPECT_EQ(DailyRules::awardPack(1), 90093);
    EXPECT_EQ(DailyRules::awardPack(5), 90097);
    EXPECT_EQ(DailyRules::awardPack(6), 0);
    EXPECT_EQ(DailyRules::giftRow(0, 20), 1);
    EXPECT_EQ(DailyRules::giftRow(39, 20), 20);
}

class DailyAwardTest : public HubTestBed {
protected:
    DailyAward* openPanel() {
        auto* panel = dynamic_cast<DailyAward*>(HubScreens::open(HubScreens::kDailyAward, menu));
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    int claims() { return save()->getIntegerForKey(key("daily_Award"), -1); }
    engine::Node* effect(int day) { return menu->getChildByName(std::to_string(day) + "day"); }
};

TEST_F(DailyAwardTest, FiveDaysFiveAwardsThenNone) {
    struct Day {
        int gold;
        int bottles;
        bool partner41;
    };
    const Day days[] = {{500, 0, false}, {1000, 1, false}, {0, 0, true}, {2000, 2, false}, {10000, 5, false}};
    for (int d = 1; d <= 5; ++d) {
        // Days need not follow each other.
        engine::Clock::setNow(at(2027, 1, 2 * d, 10));
        DailyAward* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getLocalZOrder(), 10000);
        EXPECT_EQ(textOf(panel, "dayTxt"), std::to_string(d));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(shown(panel, "hasAlready_" + std::to_string(i)), i < d - 1) << d << " " << i;
        const int gold = profile->getMoney();
        const int bottles = profile->getItemNum(PlayerInfoMgr::kHealingBottle);
        tap("chkBtn", panel);
        EXPECT_EQ(claims(), d);
        EXPECT_EQ(profile->getMoney() - gold, days[d - 1].gold) << d;
        EXPECT_EQ(profile->getItemNum(PlayerInfoMgr::kHealingBottle) - bottles, days[d - 1].bottles) << d;
        EXPECT_EQ(PartnerInfoManager::getInstance()->getPartnerLv(41) > 0, days[d - 1].partner41 || d > 3)
            << d;
        // The panel closed; the day's effect plays on the menu and goes at its last frame.
        EXPECT_EQ(panel->getParent(), nullptr);
        ASSERT_NE(effect(d), nullptr) << d;
        EXPECT_EQ(effect(d)->getLocalZOrder(), 10005);
        frames(200);
        EXPECT_EQ(effect(d), nullptr) << d;
    }
    engine::Clock::setNow(at(2027, 2, 1, 10));
    EXPECT_FALSE(DailyAward::isClaimableToday());
    const int gold = profile->getMoney();
    DailyAward* late = openPanel();
    EXPECT_EQ(late->autoGetAward(), 0);
    EXPECT_EQ(profile->getMoney(), gold);
    EXPECT_EQ(claims(), 5);
}

TEST_F(DailyAwardTest, ASecondPanelOnTheSameMenuLeaves) {
    DailyAward* first = openPanel();
    engine::RefPtr<DailyAward> second(openPanel());
    frames(2);
    EXPECT_EQ(first->getParent(), menu);
    EXPECT_EQ(second->getParent(), nullptr);
    // Both entering together with a menu that was not on the stage yet: the first one stays.
    engine::RefPtr<engine::Node> offstage(engine::Node::create());
    engine::RefPtr<DailyAward> a(DailyAward::create()), b(DailyAward::create());
    offstage->addChild(a.get(), DailyAward::kZOrder);
    offstage->addChild(b.get(), DailyAward::kZOrder);
    battle->addChild(offstage.get());
    frames(2);
    EXPECT_EQ(a->getParent(), offstage.get());
    EXPECT_EQ(b->getParent(), nullptr);
}

TEST_F(DailyAwardTest, ClosingKeepsTheDayAndNoDayIsPaidTwiceEvenWithTheClockSetBack) {
    engine::Clock::setNow(at(2027, 1, 3, 10));
    tap("Close_btn", openPanel());
    EXPECT_EQ(claims(), -1);
    EXPECT_TRUE(DailyAward::isClaimableToday());
    DailyAward* panel = openPanel();
    EXPECT_EQ(textOf(panel, "dayTxt"), "1");
    tap("chkBtn", panel);
    EXPECT_EQ(claims(), 1);

    // The same day again, an earlier day, and that day once more: nothing to claim, the button greyed.
    for (std::time_t t : {at(2027, 1, 3, 22), at(2027, 1, 2, 10), at(2027, 1, 3, 10)}) {
        engine::Clock::setNow(t);
        EXPECT_FALSE(DailyAward::isClaimableToday()) << t;
        DailyAward* again = openPanel();
        const int gold = profile->getMoney();
        tap("chkBtn", again);
        EXPECT_EQ(profile->getMoney(), gold) << t;
        EXPECT_EQ(claims(), 1) << t;
        again->removeFromParent();
    }
    engine::Clock::setNow(at(2027, 1, 4, 10));
    EXPECT_EQ(textOf(openPanel(), "dayTxt"), "2");
    EXPECT_TRUE(DailyAward::isClaimableToday());
}

class LoginGiftTest : public HubTestBed {
protected:
    bool taken() { return save()->getBoolForKey(key("LoginGift"), true); }
    MessageBox* messageBox() {
        for (engine::Node* child : menu->getChildren())
            if (auto* box = dynamic_cast<MessageBox*>(child)) return box;
        return nullptr;
    }
};

TEST_F(LoginGiftTest, TheButtonShowsFromNoonOnADayWhoseGiftIsNotTaken) {
    struct Case {
        std::time_t now;
        bool visible;
        bool taken;
    };
    // A new slot starts "taken" with no day seen: its first day (not the 1st) opens the gift.
    const Case cases[] = {
        {at(2027, 1, 2, 11), false, false}, // a new day, before noon: left hidden
        {at(2027, 1, 2, 12), true, false},  // noon: shown
        {at(2027, 1, 2, 18), true, false},
    };
    for (const Case& c : cases) {
        engine::Clock::setNow(c.now);
        LoginGift::chkOpenLoginGift(menu);
        EXPECT_EQ(shown(menu, "login_gift"), c.visible) << c.now;
        EXPECT_EQ(taken(), c.taken) << c.now;
    }
}

TEST_F(LoginGiftTest, TakenOnceADayFromNoonAndNotAgainWithTheClockSetBack) {
    engine::Clock::setNow(at(2027, 1, 2, 11));
    LoginGift::chkOpenLoginGift(menu);
    EXPECT_EQ(LoginGift::onClickLoginGift(menu), 0); // before noon nothing is given
    EXPECT_FALSE(taken());

    engine::Clock::setNow(at(2027, 1, 2, 13));
    LoginGift::chkOpenLoginGift(menu);
    const int gold = profile->getMoney();
    const int bottles = profile->getItemNum(PlayerInfoMgr::kHealingBottle);
    const int row = LoginGift::onClickLoginGift(menu);
    ASSERT_GE(row, 1);
    ASSERT_LE(row, 20);
    const auto record = FreeRewardData::getInstance()->getData().at(row);
    const int expectGold = row <= 17 ? 500 : row == 18 ? 1000 : 0;
    const int expectBottles = row == 19 ? 1 : row == 20 ? 2 : 0;
    EXPECT_EQ(profile->getMoney() - gold, expectGold);
    EXPECT_EQ(profile->getItemNum(PlayerInfoMgr::kHealingBottle) - bottles, expectBottles);
    EXPECT_TRUE(taken());
    EXPECT_FALSE(shown(menu, "login_gift"));
    MessageBox* box = messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLocalZOrder(), 500);
    EXPECT_EQ(textOf(box, "msgText"), record.at("desc"));
    EXPECT_EQ(LoginGift::onClickLoginGift(menu), 0);

    // Later that day, a day back, and the day again: the gift stays taken.
    for (std::time_t t : {at(2027, 1, 2, 20), at(2027, 1, 1, 13), at(2027, 1, 2, 14)}) {
        engine::Clock::setNow(t);
        LoginGift::chkOpenLoginGift(menu);
        EXPECT_FALSE(shown(menu, "login_gift")) << t;
        EXPECT_EQ(LoginGift::onClickLoginGift(menu), 0) << t;
    }
    // The next day it is back.
    engine::Clock::setNow(at(2027, 1, 3, 12));
    LoginGift::chkOpenLoginGift(menu);
    EXPECT_TRUE(shown(menu, "login_gift"));
    EXPECT_FALSE(taken());
}

TEST_F(LoginGiftTest, AGiftLeftUntakenYesterdayAndTakenTodayIsTheOnlyOneToday) {
    engine::Clock::setNow(at(2027, 1, 2, 13));
    LoginGift::chkOpenLoginGift(menu); // the gift of the 2nd is open, and left there
    engine::Clock::setNow(at(2027, 1, 3, 13));
    LoginGift::chkOpenLoginGift(menu);
    EXPECT_GT(LoginGift::onClickLoginGift(menu), 0);
    engine::Clock::setNow(at(2027, 1, 3, 20));
    LoginGift::chkOpenLoginGift(menu);
    EXPECT_FALSE(shown(menu, "login_gift"));
    EXPECT_EQ(LoginGift::onClickLoginGift(menu), 0);
    engine::Clock::setNow(at(2027, 1, 4, 12));
    LoginGift::chkOpenLoginGift(menu);
    EXPECT_TRUE(shown(menu, "login_gift"));
}

TEST_F(LoginGiftTest, TheSameDayOfALaterMonthIsNoNewDay) {
    engine::Clock::setNow(at(2027, 2, 5, 13));
    LoginGift::chkOpenLoginGift(menu);
    EXPECT_GT(LoginGift::onClickLoginGift(menu), 0);
    engine::Clock::setNow(at(2027, 3, 5, 13));
    LoginGift::chkOpenLoginGift(menu);
    EXPECT_FALSE(shown(menu, "login_gift"));
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(key("login_time"), 0),
              static_cast<int>(at(2027, 2, 5, 13)));
}
