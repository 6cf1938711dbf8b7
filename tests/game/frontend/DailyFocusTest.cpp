// The daily screens with keys only: each is the screen over the menu (the menu's buttons are out
// of reach), Enter presses its main button, Escape closes it, and the achievement list scrolls to
// the next claim.
#include "HubTestBed.h"
#include "engine/host/FocusNavigator.h"
#include "engine/host/InputRouter.h"
#include "game/frontend/Achievement.h"
#include "game/frontend/DailyAward.h"
#include "game/frontend/Store.h"
#include "game/frontend/TaskUI.h"

using namespace hub_test;

class DailyFocusTest : public HubTestBed {
protected:
    void key(const std::string& k) {
        input.press(k);
        frames(1);
        input.release(k);
        frames(1);
    }
    std::vector<std::string> candidateNames() {
        std::vector<std::string> out;
        for (engine::Node* n : input.focus().candidates())
            out.push_back(n->getName());
        return out;
    }
    std::string focused() { return input.focus().getFocused() ? input.focus().getFocused()->getName() : ""; }
    static bool has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    std::string keyOf(const std::string& name) const { return profile->getSaveFileStr(name); }
    engine::InputRouter input;
};

TEST_F(DailyFocusTest, EachScreenKeepsTheFocusAndEscapeClosesIt) {
    for (const char* screen :
         {HubScreens::kTasks, HubScreens::kDailyAward, HubScreens::kStore, HubScreens::kAchievements}) {
        engine::RefPtr<engine::Node> layer(HubScreens::open(screen, menu));
        ASSERT_NE(layer, nullptr) << screen;
        frames(1);
        const auto names = candidateNames();
        EXPECT_FALSE(has(names, "battle")) << screen; // the menu below is out of reach
        EXPECT_FALSE(names.empty()) << screen;
        key("Escape");
        EXPECT_EQ(layer->getParent(), nullptr) << screen;
    }
}

TEST_F(DailyFocusTest, EnterClaimsTheDailyAwardAndTheTask) {
    HubScreens::open(HubScreens::kDailyAward, menu);
    frames(1);
    key("Return"); // the first press focuses the claim button
    key("Return");
    EXPECT_EQ(save()->getIntegerForKey(keyOf("daily_Award"), 0), 1);

    profile->setPlayerLV(10);
    HubScreens::open(HubScreens::kTasks, menu);
    frames(1);
    key("Return");
    EXPECT_EQ(focused(), "chkBtn");
    key("Return");
    EXPECT_EQ(save()->getIntegerForKey(keyOf("AcceptTaskIndex"), 0), 1);
}

TEST_F(DailyFocusTest, DownPastTheRowsInViewScrollsToTheNextClaim) {
    profile->setPlayerLV(60); // 1401 claimable in view, 2001 far below
    auto* screen = dynamic_cast<Achievement*>(HubScreens::open(HubScreens::kAchievements, menu));
    frames(1);
    auto names = candidateNames();
    EXPECT_TRUE(has(names, "get_btn14"));
    EXPECT_FALSE(has(names, "get_btn20"));
    input.focus().setFocused(engine::ui::UIHelper::seekNodeByNameOrNull(screen, "get_btn14"));
    key("Down");
    EXPECT_EQ(focused(), "get_btn20");
    EXPECT_TRUE(has(candidateNames(), "get_btn20"));
    const int gold = profile->getMoney();
    key("Return");
    EXPECT_EQ(profile->getMoney(), gold + 300);
}
