#pragma once
// The login gift of the main menu ("login_gift"): one small treasure a day from 12:00 local time,
// drawn from the free-reward table and told in a message box.
//
// Slot entries: "LoginGift" (save store, bool, default true) is true while today's gift is taken;
// "login_time" (settings store, seconds) is the time of the last day change the gift saw. Only the
// day of the month is compared, and a clock set back is no day change, so no day pays twice.

#include <ctime>

namespace engine {
class Node;
}

class LoginGift {
public:
    static constexpr const char* kTakenEntry = "LoginGift";
    static constexpr const char* kTimeEntry = "login_time";
    static constexpr int kMessageZOrder = 500;

    // The day change of the login gift; on a change "login_time" becomes now.
    static bool isOverDay();
    // At menu creation: shows or hides the menu's "login_gift" (untaken from 12:00 on; a new day
    // makes the gift untaken again).
    static void chkOpenLoginGift(engine::Node* menu);
    // Takes the gift: a random row of the free-reward table opens into the profile, a message box
    // on the menu tells what was found, the button hides. Before 12:00 or when taken, nothing.
    // Returns the row drawn, 0 when nothing was given.
    static int onClickLoginGift(engine::Node* menu);
    // Today's gift is waiting: not taken, and 12:00 or later.
    [[nodiscard]] static bool isGiftWaiting();
};
