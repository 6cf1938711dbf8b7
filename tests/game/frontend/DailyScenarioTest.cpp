// The hub's daily life played by the program itself over simulated days on one data directory:
// the clock is moved between runs with --clock, every action is a tap on a widget by name, and
// what each run left is read back from the store and the scene dumps.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/hostapp/ProgramRunner.h"
#include "engine/storage/UserDefault.h"

namespace fs = std::filesystem;

namespace {

// The first node of that name in a dump (depth first), or null.
const rapidjson::Value* findNode(const rapidjson::Value& n, const std::string& name) {
    if (!n.IsObject()) return nullptr;
    if (n.HasMember("name") && n["name"].IsString() && name == n["name"].GetString()) return &n;
    if (n.HasMember("children") && n["children"].IsArray())
        for (const auto& c : n["children"].GetArray())
            if (const auto* found = findNode(c, name)) return found;
    return nullptr;
}

class DailyScenario : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(program::kProgram)) GTEST_SKIP() << program::kProgram << " is not built";
        dir = fs::temp_directory_path() / ("panda-daily-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty() && !std::getenv("PANDA_KEEP_SCENARIO")) fs::remove_all(dir, ec);
    }

    // One run: the menu (or a stage) of slot 1 at that local time, the script's lines, a dump
    // of the last frame under `name`.json.
    void play(const std::string& name, const std::string& clock, const std::string& script,
              const std::vector<std::string>& start = {"--open", "menu"}) {
        // "dump NAME.json" lines write next to the run's own files.
        std::string text = script;
        for (size_t at = 0; (at = text.find("dump ", at)) != std::string::npos; at += 5)
            text.insert(at + 5, (dir / "").string());
        std::ofstream(dir / (name + ".txt")) << text;
        program::Run r;
        r.args = {program::kProgram.string(),
                  "--headless",
                  "--data-dir",
                  (dir / "data").string(),
                  "--slot",
                  "1",
                  "--clock",
                  clock,
                  "--seed",
                  "7",
                  "--script",
                  (dir / (name + ".txt")).string(),
                  "--dump",
                  (dir / (name + ".json")).string()};
        r.args.insert(r.args.end(), start.begin(), start.end());
        r.errFile = dir / (name + ".err");
        const program::Outcome out = program::run(r);
        ASSERT_EQ(out.status, 0) << name << ":\n" << out.err;
    }
    // A dump written by a run (or by its script's dump line).
    rapidjson::Document dump(const std::string& name) {
        std::ifstream in(dir / (name + ".json"));
        std::stringstream ss;
        ss << in.rdbuf();
        rapidjson::Document d;
        d.Parse(ss.str().c_str());
        EXPECT_FALSE(d.HasParseError()) << name;
        return d;
    }
    static bool visible(const rapidjson::Document& d, const std::string& node) {
        const auto* n = d.IsObject() && d.HasMember("scene") ? findNode(d["scene"], node) : nullptr;
        return n && n->HasMember("visible") && (*n)["visible"].GetBool();
    }
    static std::string textOf(const rapidjson::Document& d, const std::string& node) {
        const auto* n = d.IsObject() && d.HasMember("scene") ? findNode(d["scene"], node) : nullptr;
        return n && n->HasMember("text") ? (*n)["text"].GetString() : "<none>";
    }
    std::unique_ptr<engine::UserDefault> store() {
        return engine::UserDefault::openAt((dir / "data" / engine::UserDefault::kFileName).string());
    }
    int slotInt(const std::string& name) { return store()->getIntegerForKey("Save1_" + name, -1); }
    std::string slotText(const std::string& name) {
        return store()->getStringForKey("Save1_" + name, "<absent>");
    }

    static std::string claimTasks(int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += "tap-widget task_box\nwait 10\ntap-widget chkBtn\nwait 190\n";
        return s;
    }

    fs::path dir;
};

TEST_F(DailyScenario, ThreeDaysOfAwardsAGiftTasksAnAchievementAndAnAssistOwnedInTheNextBattle) {
    // Day 1, a new slot: the award of day 1 waits on the menu and is claimed.
    play("day1", "2027-01-02 13:00", "wait 40\ndump day1-panel.json\ntap-widget chkBtn\nwait 200\n");
    {
        auto panel = dump("day1-panel");
        EXPECT_TRUE(visible(panel, "Register"));
        EXPECT_EQ(textOf(panel, "dayTxt"), "1");
    }
    EXPECT_EQ(slotInt("daily_Award"), 1);
    EXPECT_EQ(slotInt("money"), 500);

    // Later, the same slot has finished its tutorial and reached level 60 (as a save from playing
    // on would): the store is told directly, between runs.
    store()->setIntegerForKey("Save1_NewHandGuideStep", 4);
    store()->setIntegerForKey("Save1_playerLV", 60);

    // Day 2 after noon: award 2, the login gift with its message, task 1, achievement 1401.
    play("day2", "2027-01-03 13:00",
         "wait 40\ndump day2-panel.json\ntap-widget chkBtn\nwait 200\n"
         "tap-widget login_gift\nwait 20\ndump day2-gift.json\ntap-widget chkBtn\nwait 10\n" +
             claimTasks(1) +
             "tap-widget achievement\nwait 20\ntap-widget get_btn14\nwait 200\ntap-widget close_btn\nwait "
             "10\n");
    {
        auto panel = dump("day2-panel");
        EXPECT_EQ(textOf(panel, "dayTxt"), "2");
        EXPECT_TRUE(visible(panel, "hasAlready_0"));
        EXPECT_FALSE(visible(panel, "hasAlready_1"));
        auto gift = dump("day2-gift");
        EXPECT_EQ(textOf(gift, "msgText").rfind("从宝藏中发现了:", 0), 0u) << textOf(gift, "msgText");
    }
    EXPECT_EQ(slotInt("daily_Award"), 2);
    EXPECT_TRUE(store()->getBoolForKey("Save1_LoginGift", false));
    EXPECT_EQ(slotInt("AcceptTaskIndex"), 1);
    EXPECT_EQ(slotText("Achievement"), "14|1");
    EXPECT_EQ(slotInt("exp"), 500);
    const int goldDay2 = slotInt("money");
    EXPECT_GE(goldDay2, 500 + 1000 + 5000);

    // The same evening: no second award, no second gift, no raid refill.
    store()->setStringForKey("Save1_raidFubenTodayCount", "0;1;2");
    play("day2-evening", "2027-01-03 20:00", "wait 40\n");
    EXPECT_EQ(slotText("raidFubenTodayCount"), "0;1;2");
    {
        auto evening = dump("day2-evening");
        EXPECT_FALSE(visible(evening, "Register"));
        EXPECT_FALSE(visible(evening, "login_gift"));
    }
    EXPECT_EQ(slotInt("daily_Award"), 2);
    EXPECT_EQ(slotInt("money"), goldDay2);

    // A fight before the store: the aid button offers the assists not owned yet.
    play("battle-before", "2027-01-03 21:00", "wait 200\n", {"--enter-stage", "10100"});
    EXPECT_TRUE(visible(dump("battle-before"), "aid_Btn"));

    // Day 3: award 3 (partner 41), tasks 2 to 6, and both assists bought in the store.
    play("day3", "2027-01-04 13:00",
         "wait 40\ndump day3-panel.json\ntap-widget chkBtn\nwait 200\n" + claimTasks(5) +
             "tap-widget shop\nwait 20\ntap-widget btn_buy\nwait 10\ntap-widget btn_buy\nwait 20\n"
             "dump day3-store.json\ntap-widget close_btn\nwait 10\n");
    EXPECT_EQ(textOf(dump("day3-panel"), "dayTxt"), "3");
    EXPECT_EQ(slotInt("daily_Award"), 3);
    EXPECT_EQ(slotText("raidFubenTodayCount"), "3;3;3"); // a new day refills the raids
    EXPECT_EQ(slotText("partners"), "41|1");
    EXPECT_EQ(slotInt("AcceptTaskIndex"), 6);
    EXPECT_EQ(slotText("storeBuyInfo"), "90006;90007");
    EXPECT_EQ(slotText("skillLV").find("-1"), std::string::npos) << slotText("skillLV");
    // Gold: day 2's, award 3 pays none, tasks 2 to 6 pay 130000, the assists cost 100000.
    EXPECT_EQ(slotInt("money"), goldDay2 + 130000 - 100000);
    EXPECT_TRUE(visible(dump("day3-store"), "img_buy"));

    // The clock set back a day: nothing is paid again.
    play("set-back", "2027-01-03 13:00", "wait 40\n");
    EXPECT_FALSE(visible(dump("set-back"), "Register"));
    EXPECT_EQ(slotInt("daily_Award"), 3);

    // The next battle: both assists owned, so the aid button is gone.
    play("battle-after", "2027-01-04 14:00", "wait 200\n", {"--enter-stage", "10100"});
    const auto after = dump("battle-after");
    ASSERT_NE(findNode(after["scene"], "aid_Btn"), nullptr);
    EXPECT_FALSE(visible(after, "aid_Btn"));
}

} // namespace
