#include "game/battle/BattleExits.h"

#include <array>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/battle/BattleInfoMgr.h"
#include "game/battle/MapInfoMgr.h"
#include "game/battle/ResultRules.h"

namespace {

struct State {
    std::array<BattleExits::Route, 6> routes;
    BattleExits::SceneFactory startPoint;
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

void toStartPoint() {
    auto& s = state();
    engine::Scene* scene = s.startPoint ? s.startPoint() : nullptr;
    if (!scene) scene = engine::Scene::create();
    engine::Director::getInstance()->replaceScene(scene);
}

} // namespace

void BattleExits::go(Destination destination) {
    auto& s = state();
    s.last = static_cast<int>(destination);
    if (const Route& route = s.routes[static_cast<size_t>(destination)]) {
        route();
        return;
    }
    if (destination == Destination::STAGE_SELECT) {
        // No stage selection yet: the same stage again, from its first field.
        int id = BattleInfoMgr::getInstance()->getFbID();
        if (id == 0) id = MapInfoMgr::getInstance()->getCurFBID();
        if (id != 0) {
            const int key = ResultRules::stageKey(id);
            engine::log("BattleExits: no %s yet; entering %d again", nameOf(destination), key);
            MapInfoMgr::getInstance()->setFubenType(ResultRules::raidTypeOf(key));
            MapInfoMgr::getInstance()->enterFB(key);
            return;
        }
    }
    engine::log("BattleExits: no %s yet; back to the start point", nameOf(destination));
    toStartPoint();
}

void BattleExits::setRoute(Destination destination, Route route) {
    state().routes[static_cast<size_t>(destination)] = std::move(route);
}

void BattleExits::setStartPoint(SceneFactory factory) {
    state().startPoint = std::move(factory);
}

int BattleExits::getLastDestination() {
    return state().last;
}

void BattleExits::reset() {
    state() = State{};
}
