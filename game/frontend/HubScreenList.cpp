// The game's screens, registered with the hub's one place for screens at launch. Each screen's
// module offers one registration function; one line here per screen.
#include "game/frontend/HubScreens.h"
#include "game/house/House.h"

void registerHubScreens() {
    // Scenes of the front end: start, menu, stages, raids.
    // Layers over the hub: house, partners, formation, store, tasks, achievements, daily.
    House::registerHubScreen();
}
