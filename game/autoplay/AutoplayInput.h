#pragma once
// Everything the autoplayer can do to the game: what a player's fingers and keys can do, and no
// more (besides coming back another day). The program implements it with the same touch dispatch and key
// router the script runner uses, so every action reaches the game through the listeners a real touch reaches.

#include <string>

#include "engine/core/Types.h"

class AutoplayInput {
public:
    virtual ~AutoplayInput() = default;
    // A finger (id) down, dragged and lifted at design points (800 x 480, origin bottom-left).
    virtual void touchBegan(int id, const engine::Vec2& point) = 0;
    virtual void touchMoved(int id, const engine::Vec2& point) = 0;
    virtual void touchEnded(int id, const engine::Vec2& point) = 0;
    // A bound key or pad button ("J", "pad:a") pressed or let go; false when it is not bound.
    virtual bool keyDown(const std::string& key) = 0;
    virtual void keyUp(const std::string& key) = 0;
    // A player with nothing left to play today comes back tomorrow: the game's calendar clock
    // moves on a day. False when it cannot (the system's own time runs on its own).
    virtual bool waitUntilTomorrow() { return false; }
};
