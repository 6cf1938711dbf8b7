#include "engine/core/Log.h"
#include "game/actors/Player.h"

HeroProfile HeroProfile::current() {
    engine::log("HeroProfile: no player profile to read; the hero starts with defaults");
    return HeroProfile();
}
