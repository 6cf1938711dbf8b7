// The game's screens, registered with the hub's one place for screens at launch. Each screen's
// module offers one registration function; one line here per screen.
#include "game/frontend/HubScreens.h"
#include "game/frontend/MenuScene.h"
#include "game/frontend/SelectRaidScene.h"
#include "game/frontend/SelectStageScene.h"
#include "game/frontend/StartScene.h"
#include "game/house/House.h"
#include "game/partners/Formation.h"
#include "game/partners/OldHouse_Partner.h"
#include "game/frontend/Achievement.h"
#include "game/frontend/DailyAward.h"
#include "game/frontend/MenuDailyHooks.h"
#include "game/frontend/Store.h"
#include "game/frontend/TaskUI.h"

void registerHubScreens() {
    // Scenes of the front end: start, menu, stages, raids.
    StartScene::registerScreen();
    MenuScene::registerScreen();
    SelectStageScene::registerScreen();
    SelectRaidScene::registerScreen();
    // Layers over the hub: house, partners, formation, store, tasks, achievements, daily.
    House::registerScreen();
    OldHouse_Partner::registerScreen();
    Formation::registerScreen();
    Store::registerScreen();
    TaskUI::registerScreen();
    Achievement::registerScreen();
    DailyAward::registerScreen();
    // The menu's task box and login gift.
    MenuDailyHooks::registerHooks();
}
