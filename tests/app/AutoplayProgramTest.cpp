// The autoplayer through the real program: from a new slot it plays the tutorial stage and 1-1
// through the screens and controls a player has, and the same seed gives the same report.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ChildEnvironment.h"
#include "support/ReadFile.h"

namespace fs = std::filesystem;

namespace {

const fs::path kProgram = fs::path(PANDA_BINARY_DIR) / "panda-hero";

class AutoplayProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
        dir = fs::temp_directory_path() / ("panda-autoplay-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    // Runs the program headless on a fresh data directory of its own; the exit status.
    int run(const std::string& name, const std::string& args) {
        const fs::path data = dir / name;
        fs::create_directories(data);
        const std::string cmd = childEnvironmentPrefix() + kProgram.string() + " --headless --data-dir " +
                                data.string() + " --clock \"2027-01-02 13:00\" " + args + " 2>" +
                                (dir / (name + ".err")).string() + " >/dev/null";
        const int st = std::system(cmd.c_str());
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    fs::path dir;
};

} // namespace

// Between 1-1 and 1-2 the hub's spending runs through the screens: the gold won in 1-1 goes into
// strengthening the worn weapon, so 1-2 starts with less gold than 1-1 ended with.
TEST_F(AutoplayProgram, SpendsTheGoldOfAStageInTheHubBeforeTheNext) {
    const std::string report = (dir / "r.json").string();
    ASSERT_EQ(run("hub", "--seed 1 --frames 30000 --autoplay-until 10200 --autoplay-report " + report), 0)
        << readFile(dir / "hub.err");
    rapidjson::Document doc;
    const std::string text = readFile(report);
    ASSERT_FALSE(doc.Parse(text.c_str()).HasParseError()) << text;
    const auto& rows = doc["attempts"];
    ASSERT_EQ(rows.Size(), 3u) << text;
    ASSERT_EQ(rows[1]["stage"].GetInt(), 10100);
    ASSERT_EQ(rows[2]["stage"].GetInt(), 10200);
    EXPECT_LT(rows[2]["gold_before"].GetInt(), rows[1]["gold_after"].GetInt()) << text;
    EXPECT_GT(rows[2]["fight_point"].GetInt(), rows[1]["fight_point"].GetInt());
}

TEST_F(AutoplayProgram, PlaysTheTutorialAndTheFirstStageFromANewSlotTheSameWayTwice) {
    const std::string a = (dir / "a.json").string(), b = (dir / "b.json").string();
    ASSERT_EQ(run("one", "--seed 7 --frames 40000 --autoplay-until 10100 --autoplay-report " + a), 0)
        << readFile(dir / "one.err");
    ASSERT_EQ(run("two", "--seed 7 --frames 40000 --autoplay-until 10100 --autoplay-report " + b), 0)
        << readFile(dir / "two.err");
    const std::string first = readFile(a);
    EXPECT_EQ(first, readFile(b)) << "the same seed played differently";

    rapidjson::Document doc;
    ASSERT_FALSE(doc.Parse(first.c_str()).HasParseError()) << first;
    const auto& rows = doc["attempts"];
    ASSERT_GE(rows.Size(), 2u) << first;
    EXPECT_EQ(rows[0]["stage"].GetInt(), 90000);
    EXPECT_TRUE(rows[0]["won"].GetBool());
    const auto& last = rows[rows.Size() - 1];
    EXPECT_EQ(last["stage"].GetInt(), 10100);
    EXPECT_TRUE(last["won"].GetBool());
    EXPECT_GE(last["stars"].GetInt(), 1);
    EXPECT_EQ(last["recommended_fight_point"].GetInt(), 832);
    // No partner has joined before 1-1: the hero's own fight point is the profile's.
    EXPECT_EQ(last["hero_fight_point"].GetInt(), last["fight_point"].GetInt());
    EXPECT_GT(last["gold_after"].GetInt(), last["gold_before"].GetInt());
    EXPECT_GT(last["battle_seconds"].GetDouble(), 5.0);
    EXPECT_STREQ(doc["summary"]["end"].GetString(), "until reached");
    EXPECT_EQ(doc["summary"]["stages_won"].GetInt(), 2);

    // The play was kept in the slot, as a player's would be: the start screen now offers it.
    EXPECT_TRUE(fs::exists(dir / "one" / "panda-hero.db"));
}

TEST_F(AutoplayProgram, ACsvReportAndAnUnwritableOneFailCleanly) {
    const std::string csv = (dir / "r.csv").string();
    ASSERT_EQ(run("csv", "--seed 3 --frames 3000 --autoplay-report " + csv), 0) << readFile(dir / "csv.err");
    const std::string text = readFile(csv);
    EXPECT_EQ(text.rfind("stage,attempt,won,", 0), 0u) << text;
    EXPECT_NE(text.find("# end,frames"), std::string::npos) << text; // the frame limit ended it
    EXPECT_EQ(run("bad", "--frames 60 --autoplay-report /nonexistent-dir/r.csv"), 1);
}

// --record: a session (fed here by a script, headless and in a real window under Xvfb, where the
// game steps a fixed 1/60 s while recording) replays from a copy of the same starting data
// directory to the same scene dump.
TEST_F(AutoplayProgram, ARecordedSessionReplaysToTheSameSceneDump) {
    const fs::path session = dir / "session.txt";
    std::ofstream(session) << "wait 20\ntap-widget startBtn\nwait 20\ntap-widget savebtn01\nwait 300\n"
                              "key D 40\nwait 10\nkey J 3\nwait 20\ntap-widget attackBtn\nwait 30\n"
                              "down 110 170\nwait 2\nmove 200 170\nwait 30\nup 200 170\nwait 100\n";
    const bool xvfb = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    for (const bool windowed : {false, true}) {
        if (windowed && !xvfb) continue;
        const std::string tag = windowed ? "win" : "headless";
        const fs::path rec = dir / (tag + "-rec.txt"), live = dir / (tag + "-live.json"),
                       again = dir / (tag + "-replay.json");
        const fs::path liveData = dir / (tag + "-live"), replayData = dir / (tag + "-replay");
        fs::create_directories(liveData);
        fs::create_directories(replayData);
        std::string cmd = childEnvironmentPrefix();
        if (windowed)
            cmd +=
                "xvfb-run -a -n " + std::to_string(100 + ::getpid() % 800) + " -s '-screen 0 1280x800x24' ";
        cmd += kProgram.string() + (windowed ? " --no-audio --window 800x480" : " --headless") +
               " --data-dir " + liveData.string() + " --seed 5 --script " + session.string() + " --record " +
               rec.string() + " --dump " + live.string() + " 2>/dev/null >/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << tag;
        const std::string replay = childEnvironmentPrefix() + kProgram.string() + " --headless --data-dir " +
                                   replayData.string() + " --seed 5 --script " + rec.string() + " --dump " +
                                   again.string() + " 2>/dev/null >/dev/null";
        ASSERT_EQ(std::system(replay.c_str()), 0) << tag;
        const std::string a = readFile(live), b = readFile(again);
        EXPECT_GT(a.size(), 1000u) << tag;
        EXPECT_EQ(a, b) << tag << ": the replay ended elsewhere";
        // The recording is the session's own inputs, resolved to points.
        const std::string text = readFile(rec);
        EXPECT_NE(text.find("key D 40\n"), std::string::npos) << text;
        EXPECT_NE(text.find("move 200 170\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("tap-widget"), std::string::npos) << text;
    }
}
