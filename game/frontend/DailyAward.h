#pragma once
// The daily award panel (layout "UI/Register"): one reward for each of the first five calendar
// days on which the player claims it. The main menu opens it on the first menu of a new day while
// fewer than five are claimed; "chkBtn" claims today's award (the item pack of the day), plays the
// day effect ("effect/<day>day") on the menu and closes; "Close_btn" closes without claiming, and
// the same day number comes back on the next day.
//
// Slot entries: "daily_Award" (save store, 0 to 5) counts the claims; "daily_Award_day" (save
// store, the local date of the last claim as yyyymmdd) keeps a day from being paid twice, also
// when the clock is set back or the panel is opened again from the shell.

#include "engine/core/Layer.h"
#include "game/foundation/Qeb_Utility.h"

class DailyAward : public engine::Layer, public Qeb_Utility {
public:
    static constexpr int kZOrder = 10000;
    static constexpr int kEffectZOrder = 10005;
    static constexpr const char* kCountEntry = "daily_Award";
    static constexpr const char* kDayEntry = "daily_Award_day";

    // Claims so far (0 to 5) of the loaded slot.
    [[nodiscard]] static int getClaimedCount();
    // Today's award may be claimed: fewer than five are claimed and none today or later.
    [[nodiscard]] static bool isClaimableToday();

    static DailyAward* create();
    bool init() override;
    // A second panel on the same menu (the shell's --open daily on a day the menu opened one
    // itself) leaves at once: one panel, one claim.
    void onEnter() override;

    // Opens today's pack, plays the day effect on the parent, counts the claim, closes. Returns
    // the day paid, 0 when nothing was (already claimed today, all five claimed).
    int autoGetAward();
    void onClickChkBtn();
    void onClickClose();

    // The day effect of day 1 to 5 on the menu, removed at its last frame.
    static engine::Node* showDailyEffect(engine::Node* menu, int day);

    [[nodiscard]] engine::Node* getLayout() const { return _layout; }
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }

    // Registers the panel as the hub screen "daily".
    static void registerScreen();

private:
    DailyAward() = default;
    engine::Node* _layout = nullptr; // child
};
