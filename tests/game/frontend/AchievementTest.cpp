// The achievement screen: a row per group, claims level by level, the equipment rewards refused
// on a full backpack, and a complete group showing its mark.
#include "game/frontend/Achievement.h"

#include "HubTestBed.h"
#include "engine/ui/ScrollView.h"
#include "game/ui/CenterMsg.h"

using namespace hub_test;

class AchievementTest : public HubTestBed {
protected:
    // Goes through the hub's own opening path rather than creating the screen directly. The cast
    // also checks that this path yields the achievement screen.
    Achievement* openScreen() {
        auto* screen = dynamic_cast<Achievement*>(HubScreens::open(HubScreens::kAchievements, menu));
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // The button's name carries its group number, the same name that onClickGetAward takes to know
    // which group is claimed.
    engine::ui::Widget* button(Achievement* screen, int group) {
        return engine::ui::UIHelper::seekWidgetByNameOrNull(screen->getRow(group),
                                                            "get_btn" + std::to_string(group));
    }
    // Writes the record directly and pays nothing. A screen that is already open is not told, so
    // tests open another one to see the result.
    void claimAll(int group) {
        auto* data = AchievementData::getInstance();
        data->saveAchievementRecord(group, data->getAchievementSortDataByID(group).back());
    }
};

TEST_F(AchievementTest, ANewSlotShowsEveryFirstLevelAndOnlyTheFirstVictoryIsClaimable) {
    Achievement* screen = openScreen();
    EXPECT_EQ(screen->getLocalZOrder(), 500);
    for (int group = 11; group <= 21; ++group) {
        engine::Node* row = screen->getRow(group);
        ASSERT_NE(row, nullptr) << group;
        // The first level of a group has the row id group * 100 + 1, for example 1101 for group
        // 11.
        const auto first = AchievementData::getInstance()->getAchievementInfoFromID(group * 100 + 1);
        EXPECT_EQ(textOf(row, "Achievement_title"), first.at("name")) << group;
        EXPECT_EQ(textOf(row, "condition"), first.at("condition")) << group;
        ASSERT_NE(button(screen, group), nullptr) << group;
        EXPECT_EQ(button(screen, group)->isEnabled(), group == 20) << group;
        EXPECT_FALSE(shown(row, "Achievement_get")) << group;
    }
    // The explanation is the row's content "持有%s金币" with its condition 2000 put in place of "%s".
    // The reward text adds a word for gold or experience to the amount, while equipment shows its
    // name.
    EXPECT_EQ(textOf(screen->getRow(11), "explain"), "持有2000金币");
    EXPECT_EQ(textOf(screen->getRow(11), "reward"), "1000金币");
    EXPECT_EQ(textOf(screen->getRow(12), "reward"), "100经验");
    EXPECT_EQ(textOf(screen->getRow(13), "reward"), "奇洛萨葫芦(普)");

    // The first victory is the tenth row: scrolled to, then touched.
    auto* list = dynamic_cast<engine::ui::ScrollView*>(
        engine::ui::UIHelper::seekNodeByNameOrNull(screen, "ScrollView_1"));
    ASSERT_NE(list, nullptr);
    list->jumpToBottom();
    const int gold = profile->getMoney();
    tap("get_btn20", screen, Tap::DOWN);
    EXPECT_EQ(profile->getMoney(), gold + 300);
    EXPECT_EQ(AchievementData::getInstance()->getAchievementRecord(20), 1);
    // The row has moved on to level 2, whose condition is not met yet, so the button is disabled
    // straight after the claim.
    EXPECT_EQ(textOf(screen->getRow(20), "Achievement_title"), "初试拳脚 ");
    EXPECT_FALSE(button(screen, 20)->isEnabled());
    EXPECT_NE(screen->getChildByName("Achievementreward"), nullptr);
    frames(240);
    // The reward effect removes itself; 240 frames are enough for it to finish.
    EXPECT_EQ(screen->getChildByName("Achievementreward"), nullptr);
}

TEST_F(AchievementTest, AGoldClaimMovesToTheNextLevelWithItsCounter) {
    profile->gainMoney(2000, 0);
    Achievement* screen = openScreen();
    EXPECT_TRUE(button(screen, 11)->isEnabled());
    EXPECT_EQ(textOf(screen->getRow(11), "complete"), "2000");
    const int gold = profile->getMoney();
    EXPECT_TRUE(screen->onClickGetAward("get_btn11"));
    EXPECT_EQ(profile->getMoney(), gold + 1000);
    EXPECT_EQ(textOf(screen->getRow(11), "Achievement_title"), "装满钱袋");
    // The reward counts as money gained: 2000 + 1000 makes 3000. That is still short of level 2,
    // so one claim does not open the next here.
    EXPECT_EQ(textOf(screen->getRow(11), "complete"), "3000");
    EXPECT_FALSE(button(screen, 11)->isEnabled());
    // Nothing more to claim there now.
    EXPECT_FALSE(screen->onClickGetAward("get_btn11"));
    EXPECT_EQ(profile->getMoney(), gold + 1000);
}

TEST_F(AchievementTest, AFullBackpackRefusesOnlyEquipmentAndACompleteGroupShowsItsMark) {
    // One kill of boss 1303 makes level 1 of group 13 claimable, so the refusal below can only
    // come from the full backpack.
    profile->setBossDeadTimes(1303);
    while (!profile->checkBackPackFull())
        profile->setEquipBackPack(11101, 0, true, 0);
    Achievement* screen = openScreen();
    EXPECT_FALSE(screen->onClickGetAward("get_btn13"));
    // A refused claim leaves the record alone, so the level can still be claimed once there is
    // room.
    EXPECT_EQ(AchievementData::getInstance()->getAchievementRecord(13), 0);
    bool message = false;
    for (engine::Node* child : screen->getChildren())
        message |= dynamic_cast<CenterMsg*>(child) != nullptr;
    EXPECT_TRUE(message);
    // Gold is paid into a full backpack's owner all the same.
    EXPECT_TRUE(screen->onClickGetAward("get_btn20"));

    // Group 19's last level (10 revives) claimed: the mark and no button.
    save()->setIntegerForKey(key("playerResurrectTimes"), 10);
    // Level 1 is marked as claimed so that the next claim is the group's last. The screen is
    // opened again after this to build its rows from the new record.
    AchievementData::getInstance()->saveAchievementRecord(19, 1);
    Achievement* again = openScreen();
    // Experience may start over when the hero gains a level. Adding the level times 1000000 makes
    // the sum change even if the reward causes a level up.
    const int before = profile->getExp() + profile->getPlayerLV() * 1000000;
    EXPECT_TRUE(again->onClickGetAward("get_btn19"));
    EXPECT_NE(profile->getExp() + profile->getPlayerLV() * 1000000, before);
    EXPECT_FALSE(button(again, 19)->isVisible());
    EXPECT_TRUE(shown(again->getRow(19), "Achievement_get"));
    // A complete group has no next level, so its row keeps the title of the last one.
    EXPECT_EQ(textOf(again->getRow(19), "Achievement_title"), "不死之身");
}

TEST_F(AchievementTest, EverythingIsClaimableOnlyOnceTheTenOtherGroupsAreComplete) {
    for (int group = 11; group <= 19; ++group)
        claimAll(group);
    Achievement* screen = openScreen();
    EXPECT_FALSE(button(screen, 21)->isEnabled());
    claimAll(20);
    // The first screen was built while group 20 was unfinished, so a new one is opened to show the
    // button enabled.
    Achievement* again = openScreen();
    EXPECT_TRUE(button(again, 21)->isEnabled());
    EXPECT_EQ(textOf(again->getRow(21), "reward"), "火神之角(传)");
}

TEST(AchievementTexts, FormatsAndRewardWords) {
    // "%s" takes the value, a text without "%s" ignores it, and "%%" becomes a single "%". An
    // unknown item id gives an empty reward text.
    EXPECT_EQ(Achievement::getString("打败%s个敌人", "50"), "打败50个敌人");
    EXPECT_EQ(Achievement::getString("第一次胜利", "1"), "第一次胜利");
    EXPECT_EQ(Achievement::getString("100%%", "x"), "100%");
    EXPECT_EQ(Achievement::getAchieveTypeToWord(5, 99999), "");
}
