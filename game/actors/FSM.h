#pragma once
// The fighters' named-state machine. States are names, transitions are named events looked up by
// (event, current state), and entering a state runs that state's entry action. Fighters never
// switch state themselves: they send an event and the table decides whether it is legal now.
//
// init() registers the table every fighter shares:
//   "walk"   idle, attacking, walking             -> walking
//   "attack" idle, beingHit, walking              -> attacking
//   "die"    idle, walking, attacking, beingHit, daze -> dead
//   "stop"   walking, attacking, beingHit, idle, daze -> idle
//   "beHit"  idle, walking                        -> beingHit
//   "beDaze" walking, attacking, beingHit, idle   -> daze
// "dead" has no way out. There is no same-state guard: "walk" while walking and "stop" while idle
// re-enter their state and run its entry action again (a walk under way is re-aimed that way).
//
// Retained by its fighter, released in the fighter's onExit. Main thread only.

#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/core/Ref.h"

class FSM : public engine::Ref {
public:
    using Action = std::function<void()>;

    // A machine in `state` (entry action `onEnter`) with the fighters' table; autoreleased.
    [[nodiscard]] static FSM* create(const std::string& state, const Action& onEnter = Action());

    // Registers the fighters' states and events. Always true.
    bool init();

    // Adds a state (or keeps it) and sets its entry action. Null for an empty name.
    FSM* addState(const std::string& state, const Action& onEnter);
    // table[event][from] = to. Null, and nothing changes, for an empty event or an unknown state.
    FSM* addEvent(const std::string& eventName, const std::string& from, const std::string& to);
    // Replaces the entry action of a registered state; nothing for an unknown one.
    void setOnEnter(const std::string& state, const Action& onEnter);

    [[nodiscard]] bool isContainState(const std::string& state) const;
    // True when the event leads somewhere from the current state.
    [[nodiscard]] bool canDoEvent(const std::string& eventName) const;
    // Changes state when the event is legal now; otherwise does nothing.
    void doEvent(const std::string& eventName);
    // Enters a registered state (running its entry action); unknown names are ignored.
    void changeToState(const std::string& state);
    // Walks the states; no output.
    void printState() const;

    [[nodiscard]] const std::string& getState() const { return _currentState; }
    [[nodiscard]] const std::string& getPreviousState() const { return _previousState; }

private:
    FSM(const std::string& state, const Action& onEnter);

    std::set<std::string> _states;
    std::map<std::string, std::map<std::string, std::string>> _events;
    std::map<std::string, Action> _onEnters;
    std::string _currentState;
    std::string _previousState;
};
