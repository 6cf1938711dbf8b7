#pragma once
// What the main menu's daily life plugs into the menu's hooks: on creation the task box with its
// mark and the login gift button, on "checkTaskStatus" the task box again, and the touch on
// "login_gift" that takes today's gift.

class MenuDailyHooks {
public:
    static void registerHooks();
};
