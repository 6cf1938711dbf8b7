// The log's levels on stderr (trace hidden unless asked for, warnings and errors marked) and the
// escaping of outside text, so a bad file's raw bytes never reach the terminal as they are.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What one call wrote to stderr.
template <class F> std::string stderrOf(F&& f) {
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

} // namespace

TEST(Log, LevelsDecideWhatStderrShows) {
    engine::LogSink keep = engine::setLogSink({});
    const engine::LogLevel before = engine::setLogLevel(engine::LogLevel::Info);
    EXPECT_EQ(stderrOf([] { engine::log("sned Msg  :%d", 44); }), "");
    EXPECT_EQ(stderrOf([] { engine::logInfo("panda-hero: %d frames", 3); }), "panda-hero: 3 frames\n");
    EXPECT_EQ(stderrOf([] { engine::logWarning("keys.txt:2: bad"); }), "warning: keys.txt:2: bad\n");
    EXPECT_EQ(stderrOf([] { engine::logError("no window"); }), "error: no window\n");
    engine::setLogLevel(engine::LogLevel::Trace); // --verbose
    EXPECT_EQ(stderrOf([] { engine::log("adding enemy..."); }), "adding enemy...\n");
    engine::setLogLevel(engine::LogLevel::Warning);
    EXPECT_EQ(stderrOf([] { engine::logInfo("quiet"); }), "");
    // A sink (a test reading the log back) hears every level.
    std::string heard;
    engine::setLogSink([&](const std::string& line) { heard += line + ";"; });
    engine::log("trace");
    engine::logError("error");
    EXPECT_EQ(heard, "trace;error;");
    engine::setLogSink(keep);
    engine::setLogLevel(before);
}

TEST(Log, OutsideTextIsEscapedForOneLine) {
    struct Case {
        std::string in, out;
    };
    for (const Case& c :
         {Case{"J = widget attackBtn", "J = widget attackBtn"},
          Case{"熊猫 = widget 攻击", "熊猫 = widget 攻击"},
          Case{"\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07"},
          Case{"a\nb\tc\rd\\e", "a\\nb\\tc\\rd\\\\e"}, Case{"\xff\xfe bad", "\\xff\\xfe bad"},
          Case{"cut \xe7\x86", "cut \\xe7\\x86"}, Case{"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
          Case{"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
          Case{std::string("nul\0x", 5), "nul\\x00x"}})
        EXPECT_EQ(engine::escapeForLog(c.in), c.out) << c.out;
}
