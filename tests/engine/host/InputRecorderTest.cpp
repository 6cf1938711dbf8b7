// --record's script: what it writes parses back to the same inputs at the same frames.
#include <gtest/gtest.h>

#include <string>

#include "engine/host/HostScript.h"
#include "engine/host/InputRecorder.h"

using engine::HostScript;
using engine::InputRecorder;
using engine::ScriptCommand;
using Kind = ScriptCommand::Kind;
using Touch = InputRecorder::Touch;

TEST(InputRecorder, WritesTouchesKeysAndWaitsThatParseBackFrameForFrame) {
    InputRecorder r;
    // Recording counts from frame 0, so a first input in frame 3 is preceded by a wait of 3.
    r.beginFrame(3);
    r.touch(Touch::Began, 7, {100.25f, 50.f});
    r.touch(Touch::Began, 8, {300.f, 300.f}); // a second finger: the script has one
    r.beginFrame(5);
    r.touch(Touch::Moved, 8, {1.f, 1.f}); // not the recorded finger
    r.touch(Touch::Moved, 7, {140.f, 52.5f});
    // J goes down in frame 5 and up in frame 9. The script holds it as one Key command of 4
    // frames, placed where the press happened, ahead of the wait of 4.
    r.keyDown("J");
    r.keyDown("J"); // key repeat
    r.beginFrame(9);
    r.touch(Touch::Ended, 7, {140.f, 52.5f});
    r.keyUp("J");
    r.keyUp("K");       // never pressed
    r.keyDown("pad:a"); // still held when the session ends
    // The session ends at frame 20, so the key still held since frame 9 is written with 11 frames.
    // The waits 3, 2, 4 and 11 add up to the same 20.
    const std::string text = r.script(20);

    std::string error;
    auto s = HostScript::parse(text, "rec.txt", &error);
    ASSERT_TRUE(s) << error << "\n" << text;
    std::vector<ScriptCommand> want = {
        {Kind::Wait, 0, 3, {}, ""},           {Kind::Down, 0, 0, {100.25f, 50.f}, ""},
        {Kind::Wait, 0, 2, {}, ""},           {Kind::Move, 0, 0, {140.f, 52.5f}, ""},
        {Kind::Key, 0, 4, {}, "J"},           {Kind::Wait, 0, 4, {}, ""},
        {Kind::Up, 0, 0, {140.f, 52.5f}, ""}, {Kind::Key, 0, 11, {}, "pad:a"},
        {Kind::Wait, 0, 11, {}, ""},
    };
    ASSERT_EQ(s->commands().size(), want.size()) << text;
    for (size_t i = 0; i < want.size(); ++i) {
        const ScriptCommand& c = s->commands()[i];
        EXPECT_EQ(c.kind, want[i].kind) << i << "\n" << text;
        EXPECT_EQ(c.frames, want[i].frames) << i << "\n" << text;
        // Exact comparison works because 100.25 and 52.5 have exact binary forms and the script
        // text must carry them unchanged.
        EXPECT_EQ(c.point.x, want[i].point.x) << i;
        EXPECT_EQ(c.point.y, want[i].point.y) << i;
        EXPECT_EQ(c.arg, want[i].arg) << i;
    }
}

TEST(InputRecorder, ALongSessionSplitsItsWaitsAndAnEmptyOneStillRunsItsFrames) {
    InputRecorder r;
    // The total is 5 frames more than two lines can hold, so it takes at least three waits.
    const long long frames = 2LL * HostScript::kMaxLineFrames + 5;
    std::string error;
    auto s = HostScript::parse(r.script(frames), "rec.txt", &error);
    ASSERT_TRUE(s) << error;
    long long total = 0;
    for (const auto& c : s->commands()) {
        // Nothing was pressed or touched, so the script may hold waits alone.
        EXPECT_EQ(c.kind, Kind::Wait);
        total += c.frames;
    }
    EXPECT_EQ(total, frames);
    // A folder that does not exist makes the write report failure through its result.
    EXPECT_FALSE(r.write("/nonexistent-dir/rec.txt", 10));
}
