/*
 * Checks how notifications are delivered when observers change the list or post again in the
 * middle of a delivery. Callbacks append to a local list, whose order is then compared with the
 * expected one. Observers are identified by the addresses of local ints, and the center is one
 * shared instance, so each test removes what it registered before those locals go away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/NotificationCenter.h"

using engine::NotificationCenter;

TEST(NotificationCenter, ObserversMayRemoveThemselvesAndOthersDuringDelivery) {
    auto* nc = NotificationCenter::getInstance();
    std::vector<int> calls;
    int a = 0, b = 0, c = 0;
    nc->addObserver(&a, "ev", [&](engine::Ref*) {
        calls.push_back(1);
        nc->removeObserver(&a, "ev");
        nc->removeAllObservers(&b);
    });
    nc->addObserver(&b, "ev", [&](engine::Ref*) { calls.push_back(2); });
    nc->addObserver(&c, "ev", [&](engine::Ref*) {
        calls.push_back(3);
        nc->addObserver(&b, "ev", [&](engine::Ref*) { calls.push_back(4); });
    });
    nc->postNotification("ev");
    // The first callback removes the second observer before its turn, so 2 is missing. The
    // observer added by the third is not called in the same post, so 4 is missing too.
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    calls.clear();
    nc->postNotification("ev");
    // The third callback registers &b again during this post, yet 4 is heard once.
    EXPECT_EQ(calls, (std::vector<int>{3, 4}));
    nc->removeAllObservers(&b);
    nc->removeAllObservers(&c);
    EXPECT_EQ(nc->observerCount("ev"), 0u);
}

TEST(NotificationCenter, APostInsideAPostIsDeliveredWholeAndTheOuterOneGoesOn) {
    // A hit posts a health update whose observer posts again: each level hears all its observers,
    // in order, and the outer post carries on after the inner ones, however deep, post after post.
    auto* nc = NotificationCenter::getInstance();
    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0, d = 0;
    nc->addObserver(&a, "hit", [&](engine::Ref*) {
        calls.push_back("hit a");
        nc->postNotification("health");
    });
    nc->addObserver(&b, "hit", [&](engine::Ref*) { calls.push_back("hit b"); });
    nc->addObserver(&c, "health", [&](engine::Ref*) {
        calls.push_back("health c");
        nc->postNotification("bar");
    });
    nc->addObserver(&d, "health", [&](engine::Ref*) { calls.push_back("health d"); });
    nc->addObserver(&d, "bar", [&](engine::Ref*) { calls.push_back("bar d"); });
    // Inner posts finish before the outer one moves on: "bar d" comes before "health d", and "hit
    // b" comes last.
    const std::vector<std::string> once{"hit a", "health c", "bar d", "health d", "hit b"};
    for (int round = 0; round < 3; ++round) {
        calls.clear();
        nc->postNotification("hit");
        EXPECT_EQ(calls, once) << "round " << round;
    }
    // The callbacks capture locals by reference, so leaving them registered would let a later post
    // reach dead variables.
    for (const int* t : {&a, &b, &c, &d})
        nc->removeAllObservers(t);
}
