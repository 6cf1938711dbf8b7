#pragma once
// The ways out of a battle to the hub's screens, one function per destination: the front end plugs
// its screens in at launch (setRoute). A destination with no route is a log line and goes
// nowhere (the game always has them; tests may leave them out).

#include <functional>

namespace engine {
class Scene;
}

class BattleExits {
public:
    enum class Destination { MAIN_MENU, STAGE_SELECT, HERO_HOUSE, PARTNER_HOUSE, FORMATION, STORE };
    using Route = std::function<void()>;

    static void toMainMenu() { go(Destination::MAIN_MENU); }
    static void toStageSelect() { go(Destination::STAGE_SELECT); }
    static void toHeroHouse() { go(Destination::HERO_HOUSE); }
    static void toPartnerHouse() { go(Destination::PARTNER_HOUSE); }
    static void toFormation() { go(Destination::FORMATION); }
    static void toStore() { go(Destination::STORE); }
    static void go(Destination destination);

    // The screen's own way in; an empty route removes it.
    static void setRoute(Destination destination, Route route);
    [[nodiscard]] static bool hasRoute(Destination destination);
    // The destination last taken (tests and log lines).
    [[nodiscard]] static int getLastDestination();
    // Forgets every route.
    static void reset();
};
