// The real program killed (SIGKILL) at every write of a won fight and of its rewards: the 1-1 fight
// won by a script, the three reward cards flipped and the result left (the first-battle gift).
// Whatever the write it dies at, the save it leaves is whole and each player action in it is
// either there entirely or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRunner.h"
#include "engine/storage/UserDefault.h"

namespace fs = std::filesystem;
using engine::UserDefault;

namespace {

using Entries = std::map<std::string, std::string>;

// Every entry of slot 1, as text.
Entries slotEntries(const fs::path& db) {
    auto store = UserDefault::openAt(db.string());
    Entries out;
    for (const auto& key : store->keysWithPrefix("Save1_")) {
        UserDefault::Type type;
        if (!store->typeOfKey(key, type)) continue;
        out[key] = type == UserDefault::Type::String ? store->getStringForKey(key)
                                                     : std::to_string(store->getIntegerForKey(key));
    }
    return out;
}

std::string entry(const Entries& e, const std::string& name) {
    auto it = e.find("Save1_" + name);
    return it == e.end() ? "(absent)" : it->second;
}

// The fight: the opening conversation tapped through, then walking right and striking until the
// field is won; the win screen, three cards, and home.
std::string scenario() {
    std::ostringstream s;
    s << "wait 200\n";
    for (int i = 0; i < 12; ++i)
        s << "tap 600 250\nwait 30\n";
    for (int i = 0; i < 60; ++i)
        s << "key Right 40\nwait 42\nkey J 1\nwait 12\nkey J 1\nwait 12\nkey J 1\nwait 12\n"
             "key Left 3\nwait 4\nkey J 1\nwait 12\n";
    s << "wait 200\ntap-widget homeBtn\nwait 60\n";
    for (int card = 0; card < 3; ++card)
        s << "tap-widget poker_back" << card << "\nwait 90\n";
    s << "wait 60\ntap-widget homeBtn\nwait 30\n";
    return s.str();
}

struct Point {
    long long number;
    std::string what; // write, delete, commit
    std::string key;
};

std::vector<Point> readTrace(const fs::path& file) {
    std::vector<Point> points;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        Point p;
        words >> p.number >> p.what >> p.key;
        points.push_back(p);
    }
    return points;
}

class ProgramCrash : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(program::kProgram)) GTEST_SKIP() << program::kProgram << " is not built";
        dir = fs::temp_directory_path() / ("panda-crash-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "win.txt") << scenario();
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    program::Run game(const fs::path& data, std::vector<std::string> env = {}) const {
        program::Run r;
        r.args = {program::kProgram.string(), "--headless", "--data-dir", data.string(), "--seed", "3",
                  // One calendar time for every run: the menu's day entries then match across runs.
                  "--clock", "2027-01-02 13:00", "--slot", "1", "--enter-stage", "10100", "--script",
                  (dir / "win.txt").string()};
        r.env = std::move(env);
        r.errFile = data / "stderr.txt";
        // A loaded machine (the whole suite in parallel on a few cores) runs these slowly; the
        // runner's own kill at its deadline must not stand in for the kill at a write.
        r.timeoutSeconds = 400;
        return r;
    }
    // A fresh data directory holding the saved slot the fight starts from.
    fs::path freshData(const std::string& name) const {
        fs::path data = dir / name;
        fs::create_directories(data);
        fs::copy_file(dir / "base.db", data / UserDefault::kFileName);
        return data;
    }

    fs::path dir;
};

TEST_F(ProgramCrash, KilledAtEveryWriteOfAWonFightAndItsRewardsTheSaveHoldsWholeActionsOnly) {
    // The slot: a strong hero who has played 1-1 before (no first-entry lesson), with gold for
    // every card.
    {
        const fs::path made = dir / "made";
        program::Run r = game(made);
        r.args = {program::kProgram.string(),
                  "--headless",
                  "--data-dir",
                  made.string(),
                  "--frames",
                  "2",
                  "--slot",
                  "1",
                  "--enter-stage",
                  "10100"};
        ASSERT_EQ(program::run(r).status, 0);
        auto store = UserDefault::openAt((made / UserDefault::kFileName).string());
        store->setIntegerForKey("Save1_playerLV", 300);
        store->setIntegerForKey("Save1_money", 100000);
        store->setStringForKey("Save1_stageInfo", "10100|1;90000|3");
        store.reset();
        ASSERT_TRUE(UserDefault::openAt((made / UserDefault::kFileName).string())->quickCheck());
        fs::copy_file(made / UserDefault::kFileName, dir / "base.db");
    }
    const Entries before = slotEntries(dir / "base.db");

    // The whole run once, every write point numbered.
    const fs::path traced = freshData("traced");
    program::Outcome full =
        program::run(game(traced, {"PANDA_HERO_STORE_TRACE=" + (dir / "trace.txt").string()}));
    ASSERT_EQ(full.status, 0) << full.err;
    const Entries after = slotEntries(traced / UserDefault::kFileName);
    ASSERT_NE(entry(after, "stageInfo"), entry(before, "stageInfo")) << "the fight was not won";
    ASSERT_EQ(entry(after, "FB_Stage"), "1") << "the result was not left";
    const std::vector<Point> points = readTrace(dir / "trace.txt");
    ASSERT_FALSE(points.empty());

    // Each player action is one group of writes closed by one commit: the result's experience,
    // gold, star record and kill counters; the gift's gold and its flag.
    std::vector<std::set<std::string>> groups(1);
    for (const auto& p : points) {
        if (p.what == "commit")
            groups.emplace_back();
        else
            groups.back().insert(p.key.substr(p.key.find('_') + 1));
    }
    auto groupWith = [&groups](const std::string& name) {
        for (const auto& g : groups)
            if (g.count(name)) return g;
        return std::set<std::string>{};
    };
    EXPECT_EQ(groupWith("stageInfo"), (std::set<std::string>{"exp", "money", "historyMoney", "stageInfo",
                                                             "enemyDeadNum", "bossDeadTimes"}));
    EXPECT_EQ(groupWith("FB_Stage"), (std::set<std::string>{"money", "historyMoney", "FB_Stage"}));

    // Kill at every write point, a few programs at a time.
    std::vector<Entries> killed(points.size());
    std::vector<std::string> problems;
    std::mutex lock;
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next++) < points.size();) {
            const fs::path data = freshData("kill" + std::to_string(i));
            // Traced too: the trace then shows where the program died.
            const fs::path trace = data / "trace.txt";
            program::Outcome r =
                program::run(game(data, {"PANDA_HERO_STORE_KILL_AT=" + std::to_string(points[i].number),
                                         "PANDA_HERO_STORE_TRACE=" + trace.string()}));
            const fs::path db = data / UserDefault::kFileName;
            const std::vector<Point> reached = readTrace(trace);
            std::lock_guard<std::mutex> g(lock);
            const std::string at = "point " + std::to_string(points[i].number);
            if (r.timedOut) {
                problems.push_back(at + ": the program did not finish in time (not a kill at the write)");
                continue;
            }
            if (r.signal != SIGKILL) {
                problems.push_back(at + ": not killed (status " + std::to_string(r.status) + ")");
                continue;
            }
            // Killed at the write it names: every earlier write done, the same ones as the
            // traced run.
            const long long last = reached.empty() ? 0 : reached.back().number;
            const bool sameWrites =
                reached.size() == i && std::equal(reached.begin(), reached.end(), points.begin(),
                                                  [](const Point& a, const Point& b) {
                                                      return a.number == b.number && a.what == b.what &&
                                                             a.key == b.key;
                                                  });
            if (!sameWrites) {
                problems.push_back(at + ": killed after write " + std::to_string(last) + " of the run");
                continue;
            }
            if (!UserDefault::openAt(db.string())->quickCheck())
                problems.push_back("point " + std::to_string(points[i].number) + ": a damaged store");
            killed[i] = slotEntries(db);
            fs::remove_all(data);
        }
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back(worker);
    for (auto& t : workers)
        t.join();
    for (const auto& p : problems)
        ADD_FAILURE() << p;

    // Before or after each action, never between.
    std::set<Entries> distinct;
    for (size_t i = 0; i < points.size(); ++i) {
        const Entries& e = killed[i];
        const std::string at = "killed at write point " + std::to_string(points[i].number) + " (" +
                               points[i].what + " " + points[i].key + ")";
        const bool recorded = entry(e, "stageInfo") == entry(after, "stageInfo");
        EXPECT_EQ(entry(e, "enemyDeadNum") == entry(after, "enemyDeadNum"), recorded) << at;
        EXPECT_EQ(entry(e, "exp") == entry(after, "exp"), recorded) << at;
        const bool gifted = entry(e, "FB_Stage") == "1";
        EXPECT_EQ(entry(e, "historyMoney") == entry(after, "historyMoney"), gifted) << at;
        EXPECT_EQ(entry(e, "money") == entry(after, "money"), gifted) << at;
        distinct.insert(e);
    }
    // The states left behind are exactly the states between whole groups: one per commit that
    // stored something, and the one before the first.
    size_t storingCommits = 0;
    for (size_t g = 0; g + 1 < groups.size(); ++g)
        storingCommits += groups[g].empty() ? 0 : 1;
    distinct.insert(before);
    EXPECT_LE(distinct.size(), storingCommits + 1);
    std::printf("[ crash ] %zu kill points tried (every write of the fight, its result, three cards and the "
                "gift); %zu distinct saves left, none between two writes of one action\n",
                points.size(), distinct.size());
    RecordProperty("kill_points", static_cast<int>(points.size()));
}

} // namespace
