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

namespace fs = std::filesystem;

namespace {

const fs::path kProgram = fs::path(PANDA_BINARY_DIR) / "panda-hero";

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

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
        const std::string cmd = "SDL_AUDIODRIVER=dummy " + kProgram.string() + " --headless --data-dir " +
                                data.string() + " --clock \"2027-01-02 13:00\" " + args + " 2>" +
                                (dir / (name + ".err")).string() + " >/dev/null";
        const int st = std::system(cmd.c_str());
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    fs::path dir;
};

} // namespace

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
