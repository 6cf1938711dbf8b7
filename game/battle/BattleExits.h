#pragma once
// The ways out of a battle to the hub's screens, one function per destination, so the screens
// plug themselves in when they exist (setRoute). Until a screen is plugged in, its way out leads
// where the command line would: stage selection enters the same stage afresh, the main menu and
// the hub screens go back to the start point (the first scene of the game).

#include <functional>

namespace engine {
class Scene;
}

class BattleExits {
public:
    enum class Destination { MAIN_MENU, STAGE_SELECT, HERO_HOUSE, PARTNER_HOUSE, FORMATION, STORE };
    using Route = std::function<void()>;
    using SceneFactory = std::function<engine::Scene*()>;

    static void toMainMenu() { go(Destination::MAIN_MENU); }
    static void toStageSelect() { go(Destination::STAGE_SELECT); }
    static void toHeroHouse() { go(Destination::HERO_HOUSE); }
    static void toPartnerHouse() { go(Destination::PARTNER_HOUSE); }
    static void toFormation() { go(Destination::FORMATION); }
    static void toStore() { go(Destination::STORE); }
    static void go(Destination destination);

    // The screen's own way in; an empty route restores the default.
    static void setRoute(Destination destination, Route route);
    // The start point the defaults return to; without one, an empty scene.
    static void setStartPoint(SceneFactory factory);
    // The destination last taken (tests and log lines).
    [[nodiscard]] static int getLastDestination();
    // Forgets every route and the start point.
    static void reset();
};
