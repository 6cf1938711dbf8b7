/*
 * Exercises the bridge through which the program calls its host by class path, method name and
 * JNI-style signature: first the argument check and the current-host slot, then the two hosts. A
 * refused call comes back as false or as an empty optional. Strings travel as handles: newString
 * makes one, callMethod passes it on, and releaseString must wait until after the call, since a
 * released handle is refused. DesktopHost acts on calls by appending events to a file of JSON
 * lines or running the app's handlers, while TestHost records them for later inspection.
 */
#include "engine/host/HostBridge.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/TestHost.h"

using engine::DesktopHost;
using engine::HostBridge;
using engine::TestHost;
using Kind = HostBridge::MethodKind;

namespace {

const char* kActivityClass = "com/example/Activity";

// A file that cannot be opened gives an empty vector, and the newline ending the last line adds no
// empty entry.
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

TEST(HostBridge, SignaturesDecideWhichArgumentsFit) {
    struct Case {
        const char* signature;
        std::vector<HostBridge::Arg> args;
        bool fits;
    };
    const Case cases[] = {
        {"()V", {}, true},
        {"()V", {1}, false},
        {"(I)V", {1}, true},
        {"(I)V", {HostBridge::String{1}}, false},
        {"(ILjava/lang/String;)V", {1, HostBridge::String{1}}, true},
        {"(ILjava/lang/String;)V", {HostBridge::String{1}, 1}, false},
        {"(ILjava/lang/String;)V", {1}, false},
        {"(J)V", {1}, false}, // a kind the bridge cannot pass
        {"I)V", {1}, false},
        {"", {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HostBridge::argsFit(c.signature, c.args), c.fits) << c.signature;
}

TEST(HostBridge, TheDesktopHostIsCurrentUntilAnotherIsInstalled) {
    EXPECT_NE(dynamic_cast<DesktopHost*>(HostBridge::current()), nullptr);
    // The raw pointer is kept for the comparisons below, as ownership moves into the bridge on the
    // next line.
    auto* test = new TestHost;
    HostBridge::setCurrent(std::unique_ptr<HostBridge>(test));
    EXPECT_EQ(HostBridge::current(), test);
    // The previous host is handed back to the caller, so old keeps it alive for the check. Passing
    // null brings the desktop host back rather than leaving no host at all.
    auto old = HostBridge::setCurrent(nullptr);
    EXPECT_EQ(old.get(), test);
    EXPECT_NE(dynamic_cast<DesktopHost*>(HostBridge::current()), nullptr);
}

TEST(DesktopHost, AnswersTheStaticMethodsOnItsClassOnly) {
    DesktopHost host({kActivityClass, "1.0.0", "analytics.log"});
    auto activity = host.callStaticMethod(kActivityClass, "GetActivityObj", "()Ljava/lang/Object;");
    // The result is an optional around a variant, so this check has to come before the dereference
    // below.
    ASSERT_TRUE(activity);
    EXPECT_EQ(std::get<HostBridge::Object>(*activity), DesktopHost::kActivity);
    auto version = host.callStaticMethod(kActivityClass, "GetVerStr", "()Ljava/lang/String;");
    ASSERT_TRUE(version);
    EXPECT_EQ(std::get<std::string>(*version), "1.0.0");

    // Each of these three calls spoils one part of a valid request: the class, then the return
    // type, then the name together with its signature.
    EXPECT_FALSE(host.callStaticMethod("other/Class", "GetVerStr", "()Ljava/lang/String;"));
    EXPECT_FALSE(host.callStaticMethod(kActivityClass, "GetVerStr", "()I"));
    EXPECT_FALSE(host.callStaticMethod(kActivityClass, "Nope", "()V"));
    EXPECT_TRUE(
        host.hasMethod(Kind::Instance, kActivityClass, "SendMessageToJava", "(ILjava/lang/String;)V"));
    // The same name and signature fail as a static method, so the method kind is part of the
    // lookup.
    EXPECT_FALSE(host.hasMethod(Kind::Static, kActivityClass, "SendMessageToJava", "(ILjava/lang/String;)V"));
    // Without a class of its own the host answers on any class path.
    DesktopHost any;
    EXPECT_TRUE(any.hasMethod(Kind::Static, "whatever/Cls", "GetActivityObj", "()Ljava/lang/Object;"));
}

TEST(DesktopHost, AnalyticsEventsAreAppendedAsJsonLinesWithTheirTextAsData) {
    DesktopHost host({kActivityClass, "1.0.0", "analytics.log"});
    // Events are appended, so lines left by an earlier run would upset the line count below.
    std::filesystem::remove(host.analyticsPath());
    // A frozen clock makes the time field of every line predictable.
    engine::Clock::setNow(1700000000);
    // The newline in the third text must be escaped, or its event would spread over two lines. The
    // last text needs its explicit length of 8, because a plain literal would end at the NUL.
    const std::vector<std::string> texts = {
        "20;5",
        "",
        "quote\" back\\slash\nnewline\ttab",
        "熊猫人;$(rm -rf /);`id`",
        std::string("nul\0byte", 8),
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        auto s = host.newString(texts[i]);
        EXPECT_TRUE(host.callMethod(DesktopHost::kActivity, kActivityClass, "SendMessageToJava",
                                    "(ILjava/lang/String;)V", {static_cast<int>(i + 1), s}));
        host.releaseString(s);
    }
    // Bytes that are not UTF-8 come out as replacement characters, the line stays valid JSON.
    auto bad = host.newString("a\xff\xc3(b\xed\xa0\x80");
    EXPECT_TRUE(host.callMethod(DesktopHost::kActivity, kActivityClass, "SendMessageToJava",
                                "(ILjava/lang/String;)V", {9, bad}));
    host.releaseString(bad);
    // Every handle made above was released once, so none may be left over.
    EXPECT_EQ(host.liveStringCount(), 0u);
    // The clock goes back before the first ASSERT, which leaves the test on failure and would keep
    // the time frozen for later tests.
    engine::Clock::useSystemTime();

    auto lines = readLines(host.analyticsPath());
    // One line per text plus one for the invalid bytes.
    ASSERT_EQ(lines.size(), texts.size() + 1);
    for (size_t i = 0; i < lines.size(); ++i) {
        rapidjson::Document d;
        d.Parse(lines[i].c_str());
        ASSERT_FALSE(d.HasParseError()) << lines[i];
        EXPECT_EQ(d["time"].GetInt64(), 1700000000);
        if (i < texts.size()) {
            EXPECT_EQ(d["code"].GetInt(), static_cast<int>(i + 1));
            // The length is passed along because the text with the embedded NUL would otherwise be
            // cut to "nul".
            EXPECT_EQ(std::string(d["text"].GetString(), d["text"].GetStringLength()), texts[i]);
        } else {
            EXPECT_EQ(d["code"].GetInt(), 9);
            // EF BF BD is the replacement character U+FFFD. One stands for ff, one for c3, whose
            // continuation byte is missing because a kept "(" follows, and three for ed a0 80, an
            // encoded surrogate replaced byte by byte.
            EXPECT_EQ(std::string(d["text"].GetString()),
                      "a\xef\xbf\xbd\xef\xbf\xbd(b\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
        }
    }
}

TEST(DesktopHost, TheAnalyticsFileStaysBelowItsBoundAndKeepsOneOlderFile) {
    DesktopHost::Options options{kActivityClass, "1.0.0", "bounded.log"};
    // The 200 events carry 150 characters of text each, 30000 in all, so a bound of 2000 bytes is
    // reached many times over.
    options.maxAnalyticsBytes = 2000;
    DesktopHost host(options);
    const std::string path = host.analyticsPath();
    std::filesystem::remove(path);
    // A leftover older file would let the exists check below pass even if no cut had happened.
    std::filesystem::remove(path + ".1");
    auto s = host.newString(std::string(150, 'x'));
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(host.callMethod(DesktopHost::kActivity, kActivityClass, "SendMessageToJava",
                                    "(ILjava/lang/String;)V", {i, s}));
        // Checking after each event also catches a file that grows past the bound for a moment and
        // shrinks later.
        ASSERT_LE(std::filesystem::file_size(path), options.maxAnalyticsBytes) << "after event " << i;
    }
    host.releaseString(s);
    ASSERT_TRUE(std::filesystem::exists(path + ".1"));
    EXPECT_LE(std::filesystem::file_size(path + ".1"), options.maxAnalyticsBytes);
    // Whole lines on both sides of the cut, the newest last.
    auto lines = readLines(path);
    ASSERT_FALSE(lines.empty());
    rapidjson::Document d;
    // A line torn by the cut would not parse; code 199 shows that the last event sent is in the
    // current file, not the older one.
    d.Parse(lines.back().c_str());
    ASSERT_FALSE(d.HasParseError());
    EXPECT_EQ(d["code"].GetInt(), 199);
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".1");
}

TEST(DesktopHost, ExitAndMoreGamesGoToTheAppsHandlersAndBadCallsAreRefused) {
    DesktopHost host({kActivityClass, "1.0.0", "analytics.log"});
    int exits = 0, moreGames = 0;
    // Without handlers the requests are only logged.
    EXPECT_TRUE(
        host.callMethod(DesktopHost::kActivity, kActivityClass, "SendMessageToJavaByExitGame", "()V"));
    host.setExitHandler([&] { ++exits; });
    host.setViewMoreGamesHandler([&] { ++moreGames; });
    EXPECT_TRUE(
        host.callMethod(DesktopHost::kActivity, kActivityClass, "SendMessageToJavaByExitGame", "()V"));
    EXPECT_TRUE(
        host.callMethod(DesktopHost::kActivity, kActivityClass, "SendMessageToJavaByViewMoreGames", "()V"));
    EXPECT_TRUE(
        host.callMethod(DesktopHost::kActivity, kActivityClass, "SendMessageToJavaByLog", "(I)V", {3}));
    // The first exit request came before the handler was set and is not delivered afterwards, so
    // only the second one counts.
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(moreGames, 1);

    // Wrong object, wrong arguments, a released string.
    EXPECT_FALSE(host.callMethod({}, kActivityClass, "SendMessageToJavaByExitGame", "()V"));
    // Any object but the activity is turned down, whether the handle is empty or merely unknown.
    EXPECT_FALSE(host.callMethod({99}, kActivityClass, "SendMessageToJavaByExitGame", "()V"));
    EXPECT_FALSE(
        host.callMethod(DesktopHost::kActivity, kActivityClass, "SendMessageToJavaByLog", "(I)V", {}));
    auto s = host.newString("x");
    host.releaseString(s);
    // The variable still holds the old handle after the release, so the host itself has to notice
    // that it is no longer live.
    EXPECT_FALSE(host.callMethod(DesktopHost::kActivity, kActivityClass, "SendMessageToJava",
                                 "(ILjava/lang/String;)V", {1, s}));
    // The refused exit requests above never reached the handler.
    EXPECT_EQ(exits, 1);
}

TEST(TestHost, RecordsCallsWithTheirArgumentsAndCanHideMethods) {
    TestHost host;
    host.setVersionText("0");
    auto v = host.callStaticMethod(kActivityClass, "GetVerStr", "()Ljava/lang/String;");
    ASSERT_TRUE(v);
    EXPECT_EQ(std::get<std::string>(*v), "0");
    auto s = host.newString("12101;0;2");
    EXPECT_TRUE(host.callMethod(TestHost::kActivity, kActivityClass, "SendMessageToJava",
                                "(ILjava/lang/String;)V", {4, s}));
    host.releaseString(s);
    host.setMissing("SendMessageToJavaByExitGame");
    EXPECT_FALSE(host.hasMethod(Kind::Instance, kActivityClass, "SendMessageToJavaByExitGame", "()V"));
    EXPECT_FALSE(host.callMethod(TestHost::kActivity, kActivityClass, "SendMessageToJavaByExitGame", "()V"));

    // The three are GetVerStr, SendMessageToJava and the exit call that was refused: calls() keeps
    // refused calls too, while deliveredCalls() leaves them out.
    ASSERT_EQ(host.calls().size(), 3u);
    auto sent = host.deliveredCalls("SendMessageToJava");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].classPath, kActivityClass);
    // The string argument is recorded as its text, not its handle, so it can still be read after
    // the release.
    EXPECT_EQ(sent[0].args, (std::vector<std::variant<int, std::string>>{4, std::string("12101;0;2")}));
    EXPECT_TRUE(host.deliveredCalls("SendMessageToJavaByExitGame").empty());
    // Only the hasMethod query counts as a lookup; callMethod adds none.
    EXPECT_EQ(host.lookups(), std::vector<std::string>{"SendMessageToJavaByExitGame"});

    host.setActivityEmpty(true);
    auto a = host.callStaticMethod(kActivityClass, "GetActivityObj", "()Ljava/lang/Object;");
    ASSERT_TRUE(a);
    // The call itself succeeds and the object inside is empty, so a caller has to check both.
    EXPECT_FALSE(std::get<HostBridge::Object>(*a));
}

} // namespace
