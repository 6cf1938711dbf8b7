#include <gtest/gtest.h>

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
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    calls.clear();
    nc->postNotification("ev");
    EXPECT_EQ(calls, (std::vector<int>{3, 4}));
    nc->removeAllObservers(&b);
    nc->removeAllObservers(&c);
    EXPECT_EQ(nc->observerCount("ev"), 0u);
}
