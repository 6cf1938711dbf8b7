/*
 * Checks the state machine that drives the fighters by sending it events and watching three
 * things: the current state, the previous state and how often each entry action ran. A table lists
 * the result of each event in each state, and one test walks through all of its pairs. The other
 * tests cover re-entry, the final dead state, unknown or empty names, and entry actions that send
 * events or release the machine while it is still working. The fixture holds its own reference to
 * the machine, so clearing the autorelease pool in a test does not destroy it.
 */
#include "game/actors/FSM.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A machine with counting entry actions on every state, kept alive for the test.
class FSMTest : public ::testing::Test {
protected:
    void SetUp() override {
        fsm = FSM::create("idle");
        fsm->retain();
        for (const char* s : {"idle", "walking", "attacking", "dead", "beingHit", "daze"}) {
            std::string name = s;
            // The name is captured by value, since the loop variable is gone by the time the
            // action runs.
            fsm->setOnEnter(name, [this, name] { ++entered[name]; });
        }
    }
    void TearDown() override {
        // Gives up the fixture's reference first; clearing the pool then drops any reference still
        // waiting there.
        fsm->release();
        engine::AutoreleasePool::getInstance()->clear();
    }

    FSM* fsm = nullptr;
    // Counts entries by state name. A state that was never entered has no key until it is looked
    // up, so an empty map proves that no entry action ran.
    std::map<std::string, int> entered;
};

const std::vector<std::string> kStates = {"idle", "walking", "attacking", "dead", "beingHit", "daze"};
const std::vector<std::string> kEvents = {"walk", "attack", "die", "stop", "beHit", "beDaze"};

// Where each event leads from each state; "" = refused.
const std::map<std::string, std::map<std::string, std::string>> kTable = {
    {"idle",
     {{"walk", "walking"},
      {"attack", "attacking"},
      {"die", "dead"},
      {"stop", "idle"},
      {"beHit", "beingHit"},
      {"beDaze", "daze"}}},
    {"walking",
     {{"walk", "walking"},
      {"attack", "attacking"},
      {"die", "dead"},
      {"stop", "idle"},
      {"beHit", "beingHit"},
      {"beDaze", "daze"}}},
    {"attacking",
     {{"walk", "walking"},
      {"attack", ""},
      {"die", "dead"},
      {"stop", "idle"},
      {"beHit", ""},
      {"beDaze", "daze"}}},
    {"beingHit",
     {{"walk", ""},
      {"attack", "attacking"},
      {"die", "dead"},
      {"stop", "idle"},
      {"beHit", ""},
      {"beDaze", "daze"}}},
    {"daze",
     {{"walk", ""}, {"attack", ""}, {"die", "dead"}, {"stop", "idle"}, {"beHit", ""}, {"beDaze", ""}}},
    {"dead", {{"walk", ""}, {"attack", ""}, {"die", ""}, {"stop", ""}, {"beHit", ""}, {"beDaze", ""}}},
};

TEST_F(FSMTest, FreshMachineIsIdleWithNoPreviousState) {
    EXPECT_EQ(fsm->getState(), "idle");
    EXPECT_EQ(fsm->getPreviousState(), "");
    for (const auto& s : kStates)
        EXPECT_TRUE(fsm->isContainState(s)) << s;
    EXPECT_FALSE(fsm->isContainState("flying"));
}

TEST_F(FSMTest, EveryEventFromEveryStateFollowsTheFightersTable) {
    for (const auto& from : kStates) {
        for (const auto& ev : kEvents) {
            // Forces the starting state without an event. Nothing else could bring the machine
            // back from "dead", which refuses each event in the table.
            fsm->changeToState(from);
            // Cleared after the forced change, so an entry action run by that change is not
            // counted for the event.
            entered.clear();
            // at() throws for a missing pair, so a state or event added to the lists must also be
            // added to the table.
            const std::string& to = kTable.at(from).at(ev);
            EXPECT_EQ(fsm->canDoEvent(ev), !to.empty()) << from << " + " << ev;
            fsm->doEvent(ev);
            if (to.empty()) {
                EXPECT_EQ(fsm->getState(), from) << from << " + " << ev;
                EXPECT_TRUE(entered.empty()) << from << " + " << ev << " ran an entry action";
            } else {
                EXPECT_EQ(fsm->getState(), to) << from << " + " << ev;
                EXPECT_EQ(fsm->getPreviousState(), from);
                // This also holds when an event leads back to the same state, as "walk" does from
                // "walking": the entry action must run once there too.
                EXPECT_EQ(entered[to], 1) << from << " + " << ev;
            }
        }
    }
}

TEST_F(FSMTest, ReEnteringAStateRunsItsEntryActionAgain) {
    fsm->doEvent("walk");
    fsm->doEvent("walk");
    EXPECT_EQ(entered["walking"], 2);
    // The first "walk" left "idle" as the previous state; the second replaces it with "walking"
    // itself.
    EXPECT_EQ(fsm->getPreviousState(), "walking");

    fsm->doEvent("stop");
    fsm->doEvent("stop");
    // One entry comes from "walking" and one from "idle" itself. The initial "idle" is not
    // counted, because the actions were attached after the machine was created.
    EXPECT_EQ(entered["idle"], 2);
}

TEST_F(FSMTest, DeadIsFinal) {
    fsm->doEvent("die");
    fsm->doEvent("die");
    EXPECT_EQ(entered["dead"], 1);
    for (const auto& ev : kEvents)
        fsm->doEvent(ev);
    EXPECT_EQ(fsm->getState(), "dead");
}

TEST_F(FSMTest, UnknownNamesChangeNothing) {
    fsm->doEvent("walk");
    EXPECT_FALSE(fsm->canDoEvent("fly"));
    fsm->doEvent("fly");
    fsm->changeToState("flying");
    EXPECT_EQ(fsm->getState(), "walking");
    // Had a refused name been recorded as a change, the previous state would now be "walking".
    EXPECT_EQ(fsm->getPreviousState(), "idle");
    fsm->printState();
}

TEST_F(FSMTest, AddStateAndAddEventRefuseBadNames) {
    // A refused registration returns null instead of the machine, so calls cannot be chained after
    // one. An event needs a name, and both its source and its target must already be states.
    EXPECT_EQ(fsm->addState("", nullptr), nullptr);
    EXPECT_EQ(fsm->addEvent("", "idle", "walking"), nullptr);
    EXPECT_EQ(fsm->addEvent("fly", "idle", "flying"), nullptr);
    EXPECT_EQ(fsm->addEvent("fly", "flying", "idle"), nullptr);
    EXPECT_FALSE(fsm->canDoEvent("fly"));

    // Chained registration, then a replaced target for the same pair.
    int flights = 0;
    // addState returns the machine, so the event can be added in the same expression, after its
    // target exists.
    ASSERT_EQ(fsm->addState("flying", [&] { ++flights; })->addEvent("fly", "idle", "flying"), fsm);
    fsm->doEvent("fly");
    EXPECT_EQ(fsm->getState(), "flying");
    EXPECT_EQ(flights, 1);
    fsm->changeToState("idle");
    fsm->addEvent("fly", "idle", "walking");
    fsm->doEvent("fly");
    EXPECT_EQ(fsm->getState(), "walking");
    // setOnEnter on an unknown state does nothing.
    fsm->setOnEnter("swimming", [&] { ++flights; });
    EXPECT_FALSE(fsm->isContainState("swimming"));
}

TEST_F(FSMTest, EntryActionsMaySendEventsAndDropTheLastReference) {
    // "beingHit" sends "stop" at once: the nested event runs inside the first.
    fsm->setOnEnter("beingHit", [this] {
        ++entered["beingHit"];
        fsm->doEvent("stop");
    });
    // The machine must already be in "beingHit" when the action runs, otherwise "stop" would start
    // from the wrong state. The outer event must not write its own target again after the action,
    // or the final state would be "beingHit" instead of "idle".
    fsm->doEvent("beHit");
    EXPECT_EQ(fsm->getState(), "idle");
    EXPECT_EQ(fsm->getPreviousState(), "beingHit");

    // A fighter leaving the scene from its "dead" entry releases its machine mid-event.
    FSM* other = FSM::create("idle");
    other->retain();
    // Clearing the pool drops the reference left by create, so the count of 1 is the reference
    // taken by retain. The release in the entry action then gives up the last outside reference.
    engine::AutoreleasePool::getInstance()->clear();
    ASSERT_EQ(other->getReferenceCount(), 1u);
    bool ran = false;
    other->setOnEnter("dead", [other, &ran] {
        other->release();
        // Writes through a captured reference after the release, so the action itself must also
        // stay alive until it returns.
        ran = true;
    });
    other->doEvent("die");
    // Only the local flag is checked here; the machine may be gone by now and must not be touched.
    EXPECT_TRUE(ran);
}

} // namespace
