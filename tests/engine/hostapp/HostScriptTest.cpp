// The --script language: what parses, what is refused with a line number, and the order and
// timing in which a parsed script acts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host/HostScript.h"

using engine::HostScript;
using engine::ScriptCommand;
using Kind = engine::ScriptCommand::Kind;

namespace {

TEST(HostScriptParse, EveryCommandWithCommentsAndBlankLines) {
    std::string error;
    auto s = HostScript::parse("# warm up\n"
                               "wait 30\n"
                               "\n"
                               "tap 400 240   # the middle\n"
                               "down 10.5 20\n"
                               "move -5 20\r\n"
                               "up 30 20\n"
                               "tap-widget attackBtn\n"
                               "key J\n"
                               "key pad:a 12\n"
                               "screenshot out/one.png\n"
                               "dump tree.json\n",
                               "s.txt", &error);
    ASSERT_TRUE(s) << error;
    const auto& c = s->commands();
    ASSERT_EQ(c.size(), 10u);
    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_EQ(c[0].frames, 30);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, Kind::Tap);
    EXPECT_EQ(c[1].point, engine::Vec2(400, 240));
    EXPECT_EQ(c[2].point, engine::Vec2(10.5f, 20));
    EXPECT_EQ(c[3].kind, Kind::Move);
    EXPECT_EQ(c[3].point, engine::Vec2(-5, 20));
    EXPECT_EQ(c[4].kind, Kind::Up);
    EXPECT_EQ(c[5].kind, Kind::TapWidget);
    EXPECT_EQ(c[5].arg, "attackBtn");
    EXPECT_EQ(c[6].kind, Kind::Key);
    // The script gave no frame count here, so the key gets one frame; the next command names 12.
    EXPECT_EQ(c[6].frames, 1);
    EXPECT_EQ(c[7].arg, "pad:a");
    EXPECT_EQ(c[7].frames, 12);
    EXPECT_EQ(c[8].kind, Kind::Screenshot);
    EXPECT_EQ(c[8].arg, "out/one.png");
    EXPECT_EQ(c[9].kind, Kind::Dump);
    EXPECT_EQ(c[9].line, 12);
}

// One line the parser must refuse. Only a fragment of the message is kept, so a case does not
// depend on its full wording.
struct BadLine {
    const char* text;
    const char* expected; // part of the message
};

class HostScriptRefuses : public ::testing::TestWithParam<BadLine> {};

TEST_P(HostScriptRefuses, NamesTheLineAndTheProblem) {
    std::string error;
    std::string text = std::string("wait 1\n") + GetParam().text + "\n";
    EXPECT_FALSE(HostScript::parse(text, "bad.txt", &error));
    EXPECT_NE(error.find("bad.txt:2:"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// The numeric cases each break a different rule: a wait must be a whole number that is not
// negative, the entire word must be a number (3x fails), nan and 1e9 are refused as coordinates,
// and a key cannot be held for 0 frames. The others give an unknown command, or too few or too
// many arguments.
INSTANTIATE_TEST_SUITE_P(
    Lines, HostScriptRefuses,
    ::testing::Values(BadLine{"jump 3", "unknown command 'jump'"}, BadLine{"wait", "'wait' takes"},
                      BadLine{"wait -1", "'wait' takes"}, BadLine{"wait 2.5", "'wait' takes"},
                      BadLine{"wait 3x", "'wait' takes"}, BadLine{"tap 1", "'tap' takes two numbers"},
                      BadLine{"tap 1 2 3", "'tap' takes two numbers"},
                      BadLine{"down a b", "'down' takes two numbers"}, BadLine{"move 1 nan", "'move' takes"},
                      BadLine{"up 1e9 0", "'up' takes"}, BadLine{"tap-widget", "'tap-widget' takes"},
                      BadLine{"tap-widget a b", "'tap-widget' takes"}, BadLine{"key", "'key' takes"},
                      BadLine{"key J 0", "'key' takes"}, BadLine{"screenshot", "'screenshot' takes"},
                      BadLine{"dump a b", "'dump' takes"}));

TEST(HostScriptLoad, MissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(HostScript::load("/nonexistent/script.txt", &error));
    EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
}

// Runs a script frame by frame, recording what it did in each frame.
std::vector<std::string> run(const std::string& text, int maxFrames = 100) {
    std::string error;
    auto s = HostScript::parse(text, "t", &error);
    EXPECT_TRUE(s) << error;
    std::vector<std::string> log;
    // Declared outside the loop because the hooks read it by reference: an entry gets the number
    // of the frame in which its hook was called.
    int frame = 0;
    engine::ScriptHooks h;
    auto note = [&](const std::string& what) { log.push_back(std::to_string(frame) + ":" + what); };
    h.touchBegan = [&](int id, const engine::Vec2& p) {
        // Coordinates are cut to whole numbers to keep the entries short, so scripts passed to
        // this helper should use whole ones.
        note("began" + std::to_string(id) + "@" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    };
    h.touchMoved = [&](int, const engine::Vec2& p) { note("moved@" + std::to_string(int(p.x))); };
    h.touchEnded = [&](int, const engine::Vec2&) { note("ended"); };
    h.tapWidget = [&](const std::string& n) {
        note("widget " + n);
        // A false result tells the script that no such widget was found, just as keyDown returns
        // false for a key without a binding.
        return n != "ghost";
    };
    h.keyDown = [&](const std::string& k) {
        note("down " + k);
        return k != "F13";
    };
    h.keyUp = [&](const std::string& k) { note("up " + k); };
    h.screenshot = [&](const std::string& f) { note("shot " + f); };
    h.dump = [&](const std::string& f) { note("dump " + f); };
    // A false step means the script is finished, but that same step may still have acted, so
    // "last" can share its frame number with other entries. A script that never finishes stops at
    // maxFrames without a "last" entry, and the comparison in the test then fails.
    for (; frame < maxFrames; ++frame) {
        if (!s->step(h)) {
            log.push_back(std::to_string(frame) + ":last");
            break;
        }
    }
    return log;
}

// The tap begins and ends within frame 0. The wait of 3 moves down and move to frame 3, and the
// wait of 1 moves up and the screenshot to frame 4, where the script also ends.
TEST(HostScriptRun, CommandsRunAtTheStartOfTheirFrameAndWaitsLetFramesPass) {
    auto log = run("tap 10 20\nwait 3\ndown 5 6\nmove 7 6\nwait 1\nup 7 6\nscreenshot a.png\n");
    std::vector<std::string> expected = {"0:began0@10,20", "0:ended",      "3:began0@5,6", "3:moved@7",
                                         "4:ended",        "4:shot a.png", "4:last"};
    EXPECT_EQ(log, expected);
}

// Pressed in frame 0 and held for 3 frames, the key comes up in frame 3. No command is left after
// the first step, yet the script must keep running until the release.
TEST(HostScriptRun, AKeyIsHeldForItsFramesAndReleasedBeforeTheScriptEnds) {
    auto log = run("key Right 3\n");
    std::vector<std::string> expected = {"0:down Right", "3:up Right", "3:last"};
    EXPECT_EQ(log, expected);
}

// A refused command is noted and skipped without using up a frame, so the first step gets through
// all four lines.
TEST(HostScriptRun, AMissingWidgetOrAnUnboundKeyIsRecordedAsAFailureAndTheScriptGoesOn) {
    std::string error;
    auto s = HostScript::parse("tap-widget ghost\ntap-widget startBtn\nkey F13 5\nkey J\n", "t.txt", &error);
    ASSERT_TRUE(s);
    int taps = 0;
    std::vector<std::string> keys;
    engine::ScriptHooks h;
    h.tapWidget = [&](const std::string& n) {
        ++taps;
        return n != "ghost";
    };
    h.keyDown = [&](const std::string& k) {
        keys.push_back("down " + k);
        return k != "F13";
    };
    h.keyUp = [&](const std::string& k) { keys.push_back("up " + k); };
    EXPECT_TRUE(s->step(h)); // J is held into the next frame
    EXPECT_FALSE(s->step(h));
    EXPECT_EQ(taps, 2);
    // The unbound key is not held, so nothing lets it go.
    EXPECT_EQ(keys, (std::vector<std::string>{"down F13", "down J", "up J"}));
    // The recorded text names the script, the line of the failed command and the widget or key, in
    // script order.
    EXPECT_EQ(s->failures(), (std::vector<std::string>{"t.txt:1: no visible widget 'ghost'",
                                                       "t.txt:3: key 'F13' is not bound"}));
}

// With no commands the very first step reports the end, without calling a hook.
TEST(HostScriptRun, AnEmptyScriptEndsAtOnce) {
    auto log = run("# nothing\n");
    EXPECT_EQ(log, std::vector<std::string>{"0:last"});
}

} // namespace
