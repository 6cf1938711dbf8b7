#pragma once
// How the autoplayer fights, as a player who knows the field would: it keeps the enemies on one
// side (the hero hits only what it faces), stands off at the edge of its own reach, where a
// monster cannot yet touch it, and backs away from the front of a crowd before it closes in;
// pinned against the field's edge it fights there. Only what the screen shows goes in (the
// hero's feet, facing and animation, the monsters' feet), only a joystick direction and "strike"
// come out, so it can be tried on a drawn situation.

#include <vector>

#include "engine/core/Types.h"

struct AutoplayPolicy;

class BattleTactics {
public:
    struct Foe {
        engine::Vec2 at; // its feet
    };
    struct Fight {
        engine::Vec2 hero;       // the hero's feet
        bool facingRight = true; // the way the hero faces
        bool striking = false;   // an attack or a skill of the hero is playing (it cannot walk)
        std::vector<Foe> foes;   // the living monsters, traps left out
        bool bossAbout = false;  // a boss is on the field (its health bar shows)
        bool unhurt = false;     // the hero cannot be hurt (the tutorial): it walks up and strikes
    };
    struct Move {
        engine::Vec2 stick;  // where to push the joystick (zero: let it go)
        bool strike = false; // press attack (or a ready skill)
        int front = 0;       // the side being fought: +1 right, -1 left, 0 no enemy
        int inReach = 0;     // foes the hero's swing would hit now
        bool backingOff = false;
        bool sprintFits = false; // the dash ahead lands clear of the field's edge
        bool cornered = false;   // foes touching it ahead and the edge or more foes behind: dash through
    };

    [[nodiscard]] static Move decide(const Fight& f, const AutoplayPolicy& p);
};
