/*
 * Keeps one callback per destination, so that code leaving a battle names where to go without
 * knowing the screen behind it. Routes have to be set before go is called; without one, go only
 * logs and stays. All functions share a single state, made on first use.
 */
#include "game/battle/BattleExits.h"

#include <array>

#include "engine/core/Log.h"

namespace {

struct State {
    // The destination's value is the index, unchecked, so a seventh destination needs a larger
    // array.
    std::array<BattleExits::Route, 6> routes;
    int last = -1;
};

State& state() {
    static State s;
    return s;
}

const char* nameOf(BattleExits::Destination d) {
    switch (d) {
    case BattleExits::Destination::MAIN_MENU:
        return "main menu";
    case BattleExits::Destination::STAGE_SELECT:
        return "stage selection";
    case BattleExits::Destination::HERO_HOUSE:
        return "hero house";
    case BattleExits::Destination::PARTNER_HOUSE:
        return "partner house";
    case BattleExits::Destination::FORMATION:
        return "formation";
    case BattleExits::Destination::STORE:
        return "store";
    }
    return "?";
}

} // namespace

void BattleExits::go(Destination destination) {
    auto& s = state();
    // Noted before the route is looked up, so getLastDestination also reports an exit that had no
    // route.
    s.last = static_cast<int>(destination);
    if (const Route& route = s.routes[static_cast<size_t>(destination)]) {
        route();
        return;
    }
    engine::log("BattleExits: no way to the %s", nameOf(destination));
}

void BattleExits::setRoute(Destination destination, Route route) {
    state().routes[static_cast<size_t>(destination)] = std::move(route);
}

bool BattleExits::hasRoute(Destination destination) {
    return static_cast<bool>(state().routes[static_cast<size_t>(destination)]);
}

int BattleExits::getLastDestination() {
    return state().last;
}

void BattleExits::reset() {
    // Drops the routes as well as the last destination, which goes back to -1.
    state() = State{};
}
