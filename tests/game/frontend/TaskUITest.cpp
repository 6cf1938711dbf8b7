// The task box and panel: the chain of level goals claimed strictly in order, each claim paying
// its pack once and the box following the progress.
#include "game/frontend/TaskUI.h"

#include "HubTestBed.h"
#include "game/profile/PlayerInfoMgr.h"

using namespace hub_test;

// Checks the chain of level goals against two inputs: the player's level and the stored number of
// tasks already claimed. The next task is that number plus one, and it can be claimed once the
// level reaches its goal. checkTaskStatus updates the box and its mark on the menu, while a TaskUI
// panel takes its task when it is created, so both inputs must be set before either is used. A
// claim pays the pack, moves the stored number on and posts a status check.
class TaskUITest : public HubTestBed {
protected:
    TaskUI* openPanel() {
        auto* panel = dynamic_cast<TaskUI*>(HubScreens::open(HubScreens::kTasks, menu));
        EXPECT_NE(panel, nullptr);
        return panel;
    }
};

TEST_F(TaskUITest, TheBoxTheMarkAndTheNextTaskFollowLevelAndProgress) {
    struct Case {
        int level;
        // The number of tasks claimed so far, not the number of the current one.
        int claimed;
        bool box;
        // The mark appears only while the next task can be claimed, so at level 25 it shows with 1
        // claimed and goes with 2.
        bool mark;
        int next;
        // With all 10 claimed the next number is 11, past the end, and is never claimable.
        bool claimable;
    };
    const Case cases[] = {
        {5, 0, true, false, 1, false},  {10, 0, true, true, 1, true},   {25, 1, true, true, 2, true},
        {25, 2, true, false, 3, false}, {100, 9, true, true, 10, true}, {100, 10, false, false, 11, false},
    };
    for (const Case& c : cases) {
        profile->setPlayerLV(c.level);
        save()->setIntegerForKey(key("AcceptTaskIndex"), c.claimed);
        // The call both updates the menu and returns whether the box is there, so answer and
        // widget are compared with the same value.
        EXPECT_EQ(TaskUI::checkTaskStatus(menu), c.box) << c.level << "/" << c.claimed;
        EXPECT_EQ(shown(menu, "task_box"), c.box) << c.level << "/" << c.claimed;
        EXPECT_EQ(shown(menu, "jing"), c.mark) << c.level << "/" << c.claimed;
        TaskUI* panel = TaskUI::create();
        EXPECT_EQ(panel->getTaskNumber(), c.next);
        EXPECT_EQ(panel->getIsClaimable(), c.claimable) << c.level << "/" << c.claimed;
    }
}

TEST_F(TaskUITest, BelowTheLevelThePanelShowsTheGoalAndItsButtonOnlyCloses) {
    profile->setPlayerLV(5);
    TaskUI* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTag(), TaskUI::kTag);
    EXPECT_EQ(panel->getLocalZOrder(), 500);
    EXPECT_EQ(textOf(panel, "TaskText"), "达成等级10级");
    auto* reward1 = engine::ui::UIHelper::seekNodeByNameOrNull(panel, "reward1");
    auto* reward2 = engine::ui::UIHelper::seekNodeByNameOrNull(panel, "reward2");
    // Both rewards use the names num, gold and blood, so each is read from its own reward node.
    EXPECT_EQ(textOf(reward1, "num"), "5000");
    EXPECT_TRUE(shown(reward1, "gold"));
    EXPECT_FALSE(shown(reward1, "blood"));
    EXPECT_EQ(textOf(reward2, "num"), "1");
    EXPECT_FALSE(shown(reward2, "gold"));
    EXPECT_TRUE(shown(reward2, "blood"));

    const int gold = profile->getMoney();
    // Below the level the same button only closes the panel. It goes at once, with no frames run,
    // and neither gold nor progress changes.
    tap("chkBtn", panel);
    EXPECT_EQ(menu->getChildByTag(TaskUI::kTag), nullptr);
    EXPECT_EQ(profile->getMoney(), gold);
    EXPECT_EQ(save()->getIntegerForKey(key("AcceptTaskIndex"), 0), 0);

    // Task 2 pays no bottles: its second reward is hidden.
    profile->setPlayerLV(25);
    save()->setIntegerForKey(key("AcceptTaskIndex"), 1);
    // A new panel is needed, since the task is chosen when the panel is created.
    TaskUI* second = openPanel();
    EXPECT_EQ(textOf(second, "TaskText"), "达成等级20级");
    EXPECT_FALSE(shown(second, "reward2"));
}

TEST_F(TaskUITest, AClaimPaysItsPackOnceInOrderThenThePanelGoesAndTheBoxUpdates) {
    profile->setPlayerLV(25);
    TaskUI::checkTaskStatus(menu);
    TaskUI* panel = openPanel();
    const int gold = profile->getMoney();
    const int bottles = profile->getItemNum(PlayerInfoMgr::kHealingBottle);
    // Only the next task, only once.
    EXPECT_FALSE(panel->onClickAcceptTask(2, 90302));
    forget();
    tap("chkBtn", panel);
    EXPECT_EQ(save()->getIntegerForKey(key("AcceptTaskIndex"), -1), 1);
    EXPECT_EQ(profile->getMoney(), gold + 5000);
    EXPECT_EQ(profile->getItemNum(PlayerInfoMgr::kHealingBottle), bottles + 1);
    EXPECT_EQ(posts["checkTaskStatus"], 1);
    EXPECT_FALSE(panel->onClickAcceptTask(1, 90301));
    // The panel stays up for a while after a claim, so its button can be pressed again. That must
    // not pay a second time or claim task 2.
    tap("chkBtn", panel);
    EXPECT_EQ(profile->getMoney(), gold + 5000);
    EXPECT_EQ(save()->getIntegerForKey(key("AcceptTaskIndex"), -1), 1);

    // Task 2 (level 20) is reached too: the mark stays.
    TaskUI::checkTaskStatus(menu);
    EXPECT_TRUE(shown(menu, "jing"));
    // Turns the closing delay from seconds into frames at 60 a second, with 5 to spare.
    frames(static_cast<int>(TaskUI::kCloseDelay * 60) + 5);
    EXPECT_EQ(menu->getChildByTag(TaskUI::kTag), nullptr);
}

TEST_F(TaskUITest, TheLastClaimRemovesTheBoxAndABadStoredProgressIsReadAtItsNearestEnd) {
    profile->setPlayerLV(100);
    save()->setIntegerForKey(key("AcceptTaskIndex"), 9);
    TaskUI* panel = openPanel();
    const int gold = profile->getMoney();
    // Task 10 is next because 9 are stored, and level 100 meets its goal.
    EXPECT_TRUE(panel->onClickAcceptTask(10, 90310));
    EXPECT_EQ(profile->getMoney(), gold + 100000);
    EXPECT_FALSE(TaskUI::checkTaskStatus(menu));
    EXPECT_FALSE(shown(menu, "task_box"));

    save()->setIntegerForKey(key("AcceptTaskIndex"), 99);
    // 99 is read as 10, which counts as everything claimed, so the box stays away.
    EXPECT_EQ(TaskUI::getAcceptTaskIndex(), 10);
    EXPECT_FALSE(TaskUI::isTaskBoxShown());
    save()->setIntegerForKey(key("AcceptTaskIndex"), -3);
    EXPECT_EQ(TaskUI::getAcceptTaskIndex(), 0);
    // -3 is read as 0, so the chain starts again at task 1.
    EXPECT_EQ(TaskUI::create()->getTaskNumber(), 1);
}
