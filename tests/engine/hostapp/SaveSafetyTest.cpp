// The real program and the saves a player could lose: two copies on one data directory, a store
// that cannot be read or written, a disk that fills up mid-session, a damaged store, paths given
// relative to the working directory, and outputs or assets that are not there.
#include <gtest/gtest.h>

#include <sys/file.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "engine/storage/UserDefault.h"

namespace fs = std::filesystem;
using engine::UserDefault;

namespace {

// The tests look for these texts as plain bytes, both in stderr and in the dumped scene tree, so
// new wording in the program has to be copied here. kUnusableText belongs to a store that exists
// but cannot be used, kNoPlaceText to a directory in which none can be made.
const char* const kUnusableText = "存档文件无法读取或写入";
const char* const kNoPlaceText = "数据目录无法写入";
const char* const kWriteFailedText = "进度保存失败";
const char* const kRecoveredText = "存档文件已损坏，已恢复";

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each test works in a directory of its own, named after the process id and the test, so runs side
// by side do not share a store. game() builds a command line, savedSlot() prepares a store with
// known gold and money() reads it back; the program itself runs as a child process, judged by its
// exit status, its stderr and the files it leaves.
class SaveSafety : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns before dir is set, which is why TearDown() checks for an empty path
        // before it removes anything.
        if (!fs::exists(program::kProgram)) GTEST_SKIP() << program::kProgram << " is not built";
        dir = fs::temp_directory_path() / ("panda-saves-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a directory left by an earlier run must not hand its
        // store to this one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::all); // the unprivileged runs below write their dumps here
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    // The caller's flags follow the common ones. Every run gets the same stderr file, and start()
    // truncates it, so two programs alive at the same time need different errFile values.
    program::Run game(const fs::path& data, std::vector<std::string> flags) const {
        program::Run r;
        r.args = {program::kProgram.string(), "--headless", "--data-dir", data.string()};
        r.args.insert(r.args.end(), flags.begin(), flags.end());
        r.errFile = dir / "stderr.txt";
        return r;
    }
    // Slot 1 saved by the program itself, with 590 gold.
    fs::path savedSlot(const std::string& name) const {
        const fs::path data = dir / name;
        program::Outcome made =
            program::run(game(data, {"--frames", "2", "--slot", "1", "--enter-stage", "10100"}));
        // This is EXPECT and not ASSERT because a fatal assertion can only be used in a function
        // that returns void.
        EXPECT_EQ(made.status, 0) << made.err;
        // The program has made the store by now, so only the gold is replaced, by a number the
        // tests can recognise.
        UserDefault::openAt((data / UserDefault::kFileName).string())->setIntegerForKey("Save1_money", 590);
        return data;
    }
    static int money(const fs::path& data) {
        // The default of -1 keeps a missing key apart from a slot that really has no gold.
        return UserDefault::openAt((data / UserDefault::kFileName).string())
            ->getIntegerForKey("Save1_money", -1);
    }
    // The run as a user who may read the directory but not write it (root may write anywhere).
    program::Run unprivileged(program::Run r) const {
        // Permission bits do not stop root, so the program is started through setpriv under user
        // and group 65534. The "--" ends setpriv's own options; what follows it is the program and
        // its flags.
        if (::geteuid() == 0) {
            r.args.insert(r.args.begin(),
                          {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
        }
        return r;
    }

    fs::path dir;
};

TEST_F(SaveSafety, ASecondCopyOnOneDataDirectoryIsRefusedWhileCopiesOnOthersRun) {
    const fs::path data = dir / "data";
    // So many frames keep the first copy busy until the test kills it.
    program::Run first = game(data, {"--frames", "100000000"});
    first.errFile = dir / "first.txt";
    const pid_t running = program::start(first);
    ASSERT_GT(running, 0);
    // Until the first copy holds its lock.
    bool held = false;
    // At most 1000 tries with 10 ms between them, so about ten seconds for the first copy to
    // start.
    for (int i = 0; i < 1000 && !held; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Opened without O_CREAT: the lock file has to come from the program, and until it does
        // the loop just tries again.
        const int fd = ::open((data / "panda-hero.lock").c_str(), O_RDONLY);
        if (fd < 0) continue;
        // LOCK_NB makes flock() return at once. Failure with EWOULDBLOCK means another process
        // holds the lock; if the call succeeds instead, closing the descriptor gives the lock back
        // before the next try.
        held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
    }
    ASSERT_TRUE(held) << "the first copy never locked its data directory";

    program::Outcome second = program::run(game(data, {"--frames", "5"}));
    EXPECT_EQ(second.status, 4);
    EXPECT_NE(second.err.find("already running on the data directory " + data.string()), std::string::npos)
        << second.err;
    // The lock belongs to the data directory and not to the program, so a copy on another
    // directory runs normally while the first is still alive.
    program::Outcome elsewhere = program::run(game(dir / "other", {"--frames", "5"}));
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;

    ::kill(running, SIGKILL); // however it ends, the lock goes with it
    // wait() reaps the killed child, so its descriptors are closed and the lock is free before the
    // next start.
    program::wait(running, first);
    // A killed program cannot tidy up after itself. The new copy must start even if the lock file
    // is still lying there, because the lock counts and not the file.
    EXPECT_EQ(program::run(game(data, {"--frames", "5"})).status, 0);
}

TEST_F(SaveSafety, AStoreThatCannotBeReadOrWrittenIsShownAndNoFreshProfilePlaysOverIt) {
    // The first case has a save that cannot be written, the second a directory with no store in
    // which none can be created.
    const struct {
        const char* name;
        bool withSave;
        const char* text;
    } cases[] = {{"unwritable", true, kUnusableText}, {"nowhere", false, kNoPlaceText}};
    for (const auto& c : cases) {
        const fs::path data = c.withSave ? savedSlot(c.name) : dir / c.name;
        fs::create_directories(data);
        // An ordinary user takes the rights away from itself. As root this is skipped, since
        // unprivileged() switches to a user who does not own the directory.
        if (::geteuid() != 0) {
            // The execute bit stays, as without it the files inside could not be reached at all
            // and the case would be a different one.
            fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
            if (c.withSave) fs::permissions(data / UserDefault::kFileName, fs::perms::owner_read);
        }
        // The dump goes beside the closed directory, into dir, which SetUp() opened to every user.
        const fs::path dump = dir / (std::string(c.name) + ".json");
        program::Outcome r = program::run(unprivileged(game(
            data, {"--frames", "30", "--slot", "1", "--enter-stage", "10100", "--dump", dump.string()})));
        // The rights come back before the checks, so that money() can open the store and
        // TearDown() can delete the directory.
        if (::geteuid() != 0) fs::permissions(data, fs::perms::owner_all);
        EXPECT_EQ(r.status, 3) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.text), std::string::npos) << c.name << ": " << r.err;
        // In the game: the message box, and no fight on a fresh profile.
        const std::string tree = readAll(dump);
        EXPECT_NE(tree.find(c.text), std::string::npos) << c.name;
        // This matches the raw JSON text, including the one space after the colon.
        EXPECT_EQ(tree.find("\"type\": \"BattleScene\""), std::string::npos) << c.name;
        if (c.withSave) {
            EXPECT_EQ(money(data), 590) << c.name;
        }
    }
}

TEST_F(SaveSafety, AWriteThatFailsMidSessionIsShownOnceAndTheProfileStaysWithTheStore) {
    const fs::path data = savedSlot("full");
    {
        // A strong hero who has played 1-1 before: the fight pays gold and experience at once.
        auto store = UserDefault::openAt((data / UserDefault::kFileName).string());
        store->setIntegerForKey("Save1_playerLV", 300);
        store->setStringForKey("Save1_stageInfo", "10100|1;90000|3");
    }
    // The file may grow a little past its size (the shared-memory index and a few pages of the
    // journal), then the disk is full; a fight's first gold and experience outgrow it.
    const auto limitKb = (fs::file_size(data / UserDefault::kFileName) + 32768) / 1024;
    // The waits add up to 200 + 12 x 30 + 40 x 94 = 4320, long enough for many rounds of walking
    // and attacking.
    std::ofstream(dir / "fight.txt") << "wait 200\n"
                                     <<
        [] {
            std::string s;
            for (int i = 0; i < 12; ++i)
                s += "tap 600 250\nwait 30\n";
            for (int i = 0; i < 40; ++i)
                s += "key Right 40\nwait 42\nkey J 1\nwait 12\nkey J 1\nwait "
                     "12\nkey J 1\nwait 12\nkey Left 3\nwait 4\nkey J 1\nwait 12\n";
            return s;
        }();
    const fs::path dump = dir / "full.json";
    program::Run r = game(data, {"--seed", "3", "--slot", "1", "--enter-stage", "10100", "--script",
                                 (dir / "fight.txt").string(), "--dump", dump.string()});
    // The finished command line is kept, because bash takes its place in r.args and then receives
    // it as arguments.
    const std::vector<std::string> inner = r.args;
    // The limit counts KiB for each file: a store of 40960 bytes gives (40960 + 32768) / 1024 =
    // 72. Ignoring XFSZ survives exec, so a write past the limit fails with an error instead of
    // killing the program. The last "bash" fills $0, which leaves the whole command line in "$@",
    // and exec keeps the process id that wait() watches.
    r.args = {"bash", "-c", "trap '' XFSZ; ulimit -f " + std::to_string(limitKb) + "; exec \"$@\"", "bash"};
    r.args.insert(r.args.end(), inner.begin(), inner.end());
    program::Outcome out = program::run(r);
    EXPECT_EQ(out.status, 3) << out.err;
    size_t told = 0;
    // Counts each place where the text occurs; starting again at at + 1 keeps the search moving
    // forward.
    for (size_t at = out.err.find(kWriteFailedText); at != std::string::npos;
         at = out.err.find(kWriteFailedText, at + 1))
        ++told;
    EXPECT_EQ(told, 1u) << out.err;
    EXPECT_NE(readAll(dump).find(kWriteFailedText), std::string::npos);
    auto store = UserDefault::openAt((data / UserDefault::kFileName).string());
    EXPECT_TRUE(store->quickCheck());
    // Not an exact number: some of the fight's gold may have been stored before the limit was
    // reached, but the old 590 must not shrink.
    EXPECT_GE(store->getIntegerForKey("Save1_money"), 590);
}

TEST_F(SaveSafety, ADamagedStoreCarriesOverWhatStillReadsKeepsTheDamagedFilesAsideAndSaysSo) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    const fs::path db = data / UserDefault::kFileName;
    {
        // Both slots and the settings, the newest changes still in the journal when the disk
        // damage happens.
        auto store = UserDefault::openAt(db.string());
        UserDefault::Transaction tx(*store);
        // 1500 values of 100 bytes make at least 150000 bytes, so the range damaged below covers
        // only part of the file.
        for (int i = 0; i < 1500; ++i)
            store->setStringForKey("Save1_filler" + std::to_string(i), std::string(100, 'f'));
        store->setIntegerForKey("Save2_money", 4321);
        store->setIntegerForKey("Save2_playerLV", 12);
        store->setBoolForKey("zz_soundBG", true);
        tx.commit();
        store->flush();
        // Written after the flush, and nowhere else in this test, so this value can only come back
        // if recovery also reads the journal.
        store->setIntegerForKey("Save1_money", 590);
        // Copied while the store is still open, since SQLite normally folds the journal into the
        // main file and deletes it when the last connection closes.
        fs::copy_file(db, dir / "copy.db");
        fs::copy_file(db.string() + "-wal", dir / "copy.db-wal");
    }
    // The -shm file is an index of the journal. One left from the closed store would not fit the
    // journal put back here, and SQLite rebuilds it when it is gone.
    fs::remove(db.string() + "-shm");
    fs::copy_file(dir / "copy.db", db, fs::copy_options::overwrite_existing);
    fs::copy_file(dir / "copy.db-wal", db.string() + "-wal", fs::copy_options::overwrite_existing);
    std::string bytes = readAll(db);
    ASSERT_GT(bytes.size(), 60000u);
    // Overwrites 24576 bytes in the middle. The first 16384 stay as they were, so the file still
    // begins with a valid header, and the size check above keeps the loop inside the string.
    for (size_t i = 16384; i < 40960; ++i)
        bytes[i] = static_cast<char>(i * 31);
    std::ofstream(db, std::ios::binary | std::ios::trunc) << bytes;
    const std::string walBytes = readAll(db.string() + "-wal");

    const fs::path dump = dir / "tree.json";
    program::Outcome r = program::run(game(data, {"--frames", "30", "--dump", dump.string()}));
    // Recovery counts as a normal run with status 0, unlike the 3 of a store that cannot be used.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(kRecoveredText), std::string::npos) << r.err;
    EXPECT_NE(readAll(dump).find(kRecoveredText), std::string::npos);

    // The damaged file and its journal lie aside together, as they were.
    int mains = 0, wals = 0;
    for (const auto& e : fs::directory_iterator(data)) {
        const std::string name = e.path().filename().string();
        if (name.find(".damaged-") == std::string::npos) continue;
        // A -shm file may lie aside too, but it is neither counted nor compared.
        if (name.ends_with("-wal")) {
            ++wals;
            EXPECT_EQ(readAll(e.path()), walBytes);
        } else if (!name.ends_with("-shm")) {
            ++mains;
            EXPECT_EQ(readAll(e.path()), bytes);
        }
    }
    EXPECT_EQ(mains, 1);
    EXPECT_EQ(wals, 1);
    // What still read is in the fresh store: the other slot, the settings, the newest gold.
    auto store = UserDefault::openAt(db.string());
    EXPECT_TRUE(store->quickCheck());
    EXPECT_EQ(store->getIntegerForKey("Save2_money"), 4321);
    EXPECT_EQ(store->getIntegerForKey("Save2_playerLV"), 12);
    EXPECT_TRUE(store->getBoolForKey("zz_soundBG"));
    EXPECT_EQ(store->getIntegerForKey("Save1_money"), 590);
    // How many fillers survive depends on which of them lay in the overwritten range, so only a
    // lower bound is checked.
    EXPECT_GT(store->keysWithPrefix("Save1_filler").size(), 100u);
}

TEST_F(SaveSafety, PathsAreTheWorkingDirectorysAndWhatCannotBeWrittenOrFoundIsAnError) {
    std::ofstream(dir / "s.txt") << "wait 5\ndump d.json\n";
    // The data directory, the script and the dump are all given relative, and so is the dump
    // inside the script; each must end up under cwd.
    program::Run r = game("data", {"--script", "s.txt", "--dump", "end.json"});
    r.cwd = dir;
    program::Outcome ok = program::run(r);
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_TRUE(fs::exists(dir / "data" / UserDefault::kFileName));
    EXPECT_TRUE(fs::exists(dir / "d.json"));
    EXPECT_TRUE(fs::exists(dir / "end.json"));

    const fs::path nowhere = dir / "no" / "such" / "dir";
    std::ofstream(dir / "bad.txt") << "wait 2\ndump " << (nowhere / "d.json").string() << "\n";
    // One more than the longest wait allowed, and the message has to name that limit, 216000.
    std::ofstream(dir / "long.txt") << "wait 216001\n";
    fs::create_directories(dir / "empty");
    // Status 2 is for a script that is refused, 1 for an output that cannot be written or assets
    // that cannot be used.
    const struct {
        std::vector<std::string> flags;
        int status;
        const char* says;
    } cases[] = {
        {{"--frames", "3", "--screenshot", (nowhere / "x.png").string()}, 1, "could not be written"},
        {{"--frames", "3", "--dump", (nowhere / "d.json").string()}, 1, "could not be written"},
        {{"--script", (dir / "bad.txt").string()}, 1, "could not be written"},
        {{"--script", (dir / "long.txt").string()}, 2, "216000"},
        {{"--frames", "3", "--assets", nowhere.string()}, 1, "does not exist"},
        {{"--frames", "3", "--assets", (dir / "empty").string()}, 1, "not the game's assets directory"},
    };
    for (const auto& c : cases) {
        // The cases share one data directory, which works because each run has ended before the
        // next one starts.
        program::Outcome out = program::run(game(dir / "data2", c.flags));
        EXPECT_EQ(out.status, c.status) << c.flags.back() << ": " << out.err;
        EXPECT_NE(out.err.find(c.says), std::string::npos) << c.flags.back() << ": " << out.err;
    }
}

} // namespace
