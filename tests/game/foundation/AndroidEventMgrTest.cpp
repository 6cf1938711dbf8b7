/*
 * Checks how AndroidEventMgr passes game events to the current host and what it does when the host
 * can't take them. The fixture installs a TestHost that records calls and a log sink that collects
 * lines, and the tests compare both after calling the manager. Most cases call init first, which
 * fetches the activity object that messages are sent to. The last test does without the fixture:
 * it starts with no host and checks the desktop host that init puts in place.
 */
#include "game/foundation/AndroidEventMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/TestHost.h"
#include "game/foundation/GameSettings.h"

namespace {

using Args = std::vector<std::variant<int, std::string>>;

// The host is installed before the manager is fetched. HostBridge owns it through the unique_ptr,
// and the raw pointer kept here is only for setting it up and reading its records.
class AndroidEventMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = new engine::TestHost;
        engine::HostBridge::setCurrent(std::unique_ptr<engine::HostBridge>(host));
        oldSink = engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
        mgr = AndroidEventMgr::getInstance();
    }
    // The sink goes first because its lambda writes into this fixture. The manager is destroyed
    // next, while its host is still installed, and the host is released last, after which the raw
    // pointer must not be used.
    void TearDown() override {
        engine::setLogSink(oldSink);
        AndroidEventMgr::destroyInstance();
        engine::HostBridge::setCurrent(nullptr);
    }
    // Counts lines equal to the whole text; a line that merely contains it is not counted.
    int logged(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // The instance calls that reached the host.
    std::vector<engine::TestHost::Call> delivered() const {
        // Leaves out static calls and calls that did not get through, so the activity lookup made
        // by init does not appear among the messages.
        std::vector<engine::TestHost::Call> out;
        for (const auto& c : host->calls())
            if (c.delivered && c.kind == engine::HostBridge::MethodKind::Instance) out.push_back(c);
        return out;
    }

    engine::TestHost* host = nullptr;
    AndroidEventMgr* mgr = nullptr;
    std::vector<std::string> lines;
    engine::LogSink oldSink;
};

TEST_F(AndroidEventMgrTest, InitKeepsTheActivityAndTheVersionComesFromTheHost) {
    EXPECT_TRUE(mgr->init());
    EXPECT_EQ(mgr->getActivityObj(), engine::TestHost::kActivity);
    EXPECT_EQ(logged("mActivity finish"), 1);
    EXPECT_EQ(host->calls().at(0).classPath, GameSettings::kHostActivityClass);
    EXPECT_EQ(host->calls().at(0).signature, "()Ljava/lang/Object;");
    EXPECT_EQ(mgr->GetVerStr(), "1.0.0");

    // Both methods vanish after they have worked once. The stored activity must be cleared by the
    // failed lookup, and the version must become empty instead of repeating the earlier "1.0.0".
    host->setMissing("GetActivityObj");
    host->setMissing("GetVerStr");
    mgr->InitActivityObj();
    EXPECT_FALSE(mgr->getActivityObj());
    EXPECT_EQ(logged("no mActivity"), 1);
    EXPECT_EQ(mgr->GetVerStr(), "");
    EXPECT_EQ(logged("no ver"), 1);
}

TEST_F(AndroidEventMgrTest, EventsReachTheHostWithTheirCodeAndText) {
    mgr->init();
    mgr->SendMessageToJava(TO_ANDROID_GAIN_MONEY, "20;5");
    mgr->SendMessageToJava(TO_ANDROID_ITEM, "12101;0;2");
    mgr->SendMessageToJavaByLog(7);
    mgr->ExitGame();
    mgr->viewMoreGames();

    auto calls = delivered();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].name, "SendMessageToJava");
    // The JNI form for a method that takes an int and a String and returns nothing.
    EXPECT_EQ(calls[0].signature, "(ILjava/lang/String;)V");
    // The event code arrives as a plain number: 5 for gained money and, in the next call, 4 for an
    // item.
    EXPECT_EQ(calls[0].args, (Args{5, std::string("20;5")}));
    EXPECT_EQ(calls[1].args, (Args{4, std::string("12101;0;2")}));
    EXPECT_EQ(calls[2].name, "SendMessageToJavaByLog");
    EXPECT_EQ(calls[2].args, (Args{7}));
    EXPECT_EQ(calls[3].name, "SendMessageToJavaByExitGame");
    EXPECT_EQ(calls[4].name, "SendMessageToJavaByViewMoreGames");
    for (const auto& c : calls)
        EXPECT_EQ(c.classPath, GameSettings::kHostActivityClass);
    // The log text is matched letter for letter, including its spelling and its two spaces.
    EXPECT_EQ(logged("sned Msg  :20;5"), 1);
    EXPECT_EQ(host->liveStringCount(), 0u); // every host string released
}

TEST_F(AndroidEventMgrTest, AHostWithoutTheServiceGetsNothing) {
    // Version text "0" makes the manager hold back its messages. The event text is still logged,
    // and the four calls leave three "not exist" lines.
    host->setVersionText("0");
    mgr->init();
    mgr->SendMessageToJava(TO_ANDROID_GAIN_MONEY, "100;1");
    mgr->SendMessageToJavaByLog(1);
    mgr->ExitGame();
    mgr->viewMoreGames();
    EXPECT_TRUE(delivered().empty());
    EXPECT_EQ(logged("sned Msg  :100;1"), 1);
    EXPECT_EQ(logged("not exist"), 3);
}

TEST_F(AndroidEventMgrTest, AMissingMethodOrActivityMakesTheCallANoOp) {
    mgr->init();
    host->setMissing("SendMessageToJavaByExitGame");
    mgr->ExitGame();
    EXPECT_TRUE(delivered().empty());
    // A missing method is passed over without the "not exist" line, unlike a host that lacks the
    // service.
    EXPECT_EQ(logged("not exist"), 0);

    // No activity object: nothing is called on an empty object.
    host->setActivityEmpty(true);
    mgr->SendMessageToJava(TO_ANDROID_ENTER_FB, "10100");
    mgr->viewMoreGames();
    EXPECT_TRUE(delivered().empty());
    // No host string may stay alive even though the message was never delivered.
    EXPECT_EQ(host->liveStringCount(), 0u);
}

// Uses plain TEST because the fixture would install a TestHost, and init is to be seen here
// starting with no host at all.
TEST(AndroidEventMgrDesktop, InitInstallsTheGamesDesktopHostWhichLogsAnalytics) {
    engine::HostBridge::setCurrent(nullptr);
    ASSERT_FALSE(engine::HostBridge::hasCurrent());
    auto* mgr = AndroidEventMgr::getInstance();
    mgr->init();
    auto* desktop = dynamic_cast<engine::DesktopHost*>(engine::HostBridge::current());
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(desktop->options().activityClass, GameSettings::kHostActivityClass);
    EXPECT_EQ(mgr->GetVerStr(), GameSettings::kVersionText);
    EXPECT_TRUE(mgr->getActivityObj());

    // Removes what an earlier run may have written, so that the first line read below comes from
    // this event.
    std::remove(desktop->analyticsPath().c_str());
    mgr->SendMessageToJava(TO_ANDROID_GAIN_MONEY, "20;5");
    std::ifstream in(desktop->analyticsPath());
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    // Matches only the end of the line, from the code to the closing brace, and leaves open what
    // comes before it.
    EXPECT_NE(line.find("\"code\":5,\"text\":\"20;5\"}"), std::string::npos) << line;
    bool exited = false;
    // The handler shows that ExitGame reached the desktop host. It refers to a local variable, so
    // the host is dropped before the test returns.
    desktop->setExitHandler([&] { exited = true; });
    mgr->ExitGame();
    EXPECT_TRUE(exited);
    AndroidEventMgr::destroyInstance();
    engine::HostBridge::setCurrent(nullptr);
}

} // namespace
