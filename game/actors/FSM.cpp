/*
 * Runs a state machine from a lookup table. The constructor registers the start state, init adds
 * the shared states and then the events, and doEvent finds the target for the current state and
 * passes it to changeToState, which runs the entry action. States must be registered before the
 * events that name them, because addEvent refuses unknown names.
 */
#include "game/actors/FSM.h"

// The start state is set directly, so its entry action does not run at creation, only when the
// state is entered later.
FSM::FSM(const std::string& state, const Action& onEnter) : _currentState(state) {
    addState(state, onEnter);
}

FSM* FSM::create(const std::string& state, const Action& onEnter) {
    auto* fsm = new FSM(state, onEnter);
    if (!fsm->init()) {
        fsm->release();
        return nullptr;
    }
    fsm->autorelease();
    return fsm;
}

bool FSM::init() {
    // "idle" is not in this list: it has to come in as the start state. Without it, addEvent would
    // refuse each row below that names "idle".
    for (const char* state : {"walking", "attacking", "dead", "beingHit", "daze"})
        addState(state, Action());

    for (const char* from : {"idle", "attacking", "walking"})
        addEvent("walk", from, "walking");
    for (const char* from : {"idle", "beingHit", "walking"})
        addEvent("attack", from, "attacking");
    for (const char* from : {"idle", "walking", "attacking", "beingHit", "daze"})
        addEvent("die", from, "dead");
    for (const char* from : {"walking", "attacking", "beingHit", "idle", "daze"})
        addEvent("stop", from, "idle");
    for (const char* from : {"idle", "walking"})
        addEvent("beHit", from, "beingHit");
    for (const char* from : {"walking", "attacking", "beingHit", "idle"})
        addEvent("beDaze", from, "daze");
    return true;
}

FSM* FSM::addState(const std::string& state, const Action& onEnter) {
    if (state.empty()) return nullptr;
    _states.insert(state);
    _onEnters[state] = onEnter;
    return this;
}

FSM* FSM::addEvent(const std::string& eventName, const std::string& from, const std::string& to) {
    if (eventName.empty() || !isContainState(from) || !isContainState(to)) return nullptr;
    // A second call with the same event and source state replaces the earlier target.
    _events[eventName][from] = to;
    return this;
}

void FSM::setOnEnter(const std::string& state, const Action& onEnter) {
    if (isContainState(state)) _onEnters[state] = onEnter;
}

bool FSM::isContainState(const std::string& state) const {
    return _states.count(state) != 0;
}

bool FSM::canDoEvent(const std::string& eventName) const {
    auto row = _events.find(eventName);
    return row != _events.end() && row->second.count(_currentState) != 0;
}

void FSM::doEvent(const std::string& eventName) {
    if (!canDoEvent(eventName)) return;
    // Copy: the entry action may send further events that change the table's current row.
    std::string target = _events.at(eventName).at(_currentState);
    changeToState(target);
}

void FSM::changeToState(const std::string& state) {
    if (!isContainState(state)) return;
    // Both names change before the entry action runs, so an event sent from inside the action is
    // judged from the new state. Such an event completes first, and the state may have moved on
    // again when this returns.
    _previousState = _currentState;
    _currentState = state;
    // Copy the action: it may replace itself through setOnEnter while it runs. The machine keeps
    // itself alive meanwhile: a fighter that leaves the scene from an entry action releases it.
    Action onEnter = _onEnters[state];
    if (!onEnter) return;
    engine::RefPtr<FSM> keep(this);
    onEnter();
}

void FSM::printState() const {
    for ([[maybe_unused]] const auto& state : _states) {
    }
}
