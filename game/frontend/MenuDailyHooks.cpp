/*
 * Fills three hook points of the main menu: its creation runs the task check and then the gift
 * check, a task notice runs the task check alone, and a touch on the gift goes to LoginGift.
 */
#include "game/frontend/MenuDailyHooks.h"

#include "game/frontend/HubScreens.h"
#include "game/frontend/LoginGift.h"
#include "game/frontend/TaskUI.h"

// setHook() overwrites by name, so a second call changes nothing.
void MenuDailyHooks::registerHooks() {
    HubScreens::setHook(HubScreens::kHookMenuCreated, [](engine::Node* menu) {
        TaskUI::checkTaskStatus(menu);
        LoginGift::chkOpenLoginGift(menu);
    });
    HubScreens::setHook(HubScreens::kHookTaskStatus,
                        [](engine::Node* menu) { TaskUI::checkTaskStatus(menu); });
    HubScreens::setHook(HubScreens::kHookLoginGiftTaken,
                        [](engine::Node* menu) { LoginGift::onClickLoginGift(menu); });
}
