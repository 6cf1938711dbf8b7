/*
 * Checks the key-value store through its public calls, on real files in a directory of the test's
 * own. Tests of persistence let one store go out of scope and open the same path again, so the
 * values they read come from the file and not from the first object. Damage tests plant or
 * overwrite bytes while no store has the file open, then look at the fresh store, the copies set
 * aside and the log. The fixture captures log lines for that. The commit setting and the shared
 * instance belong to the whole process, so the tests that touch them put them back.
 */
#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::UserDefault;

namespace {

// A fresh directory per test inside the process's private data directory.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(engine::FileUtils::getInstance()->getDataDirectory()) /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Files left by an earlier run of the same test would be opened as its store, and old
        // ".damaged-" copies would upset the counts, so the directory is emptied first.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "store.db").string();
        // The sink holds a pointer to this fixture, so it has to be replaced before the fixture is
        // destroyed; the sink it displaces is kept for TearDown.
        oldSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    // GoogleTest runs this after a failed ASSERT too. Stores local to the test body are closed by
    // then, so lines logged while closing still find logLines alive.
    void TearDown() override { engine::setLogSink(oldSink); }

    // Searches the lines gathered since SetUp; nothing clears them in between, so a match may stem
    // from an earlier step of the same test.
    bool logged(const std::string& part) const {
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Journal copies count as well, since their names also carry the marker. Directory order is
    // unspecified, so callers tell the copies apart by name, not by position.
    std::vector<fs::path> damagedCopies() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path());
        return out;
    }
    // Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an
    // empty string.
    static std::string readAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeAll(const fs::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    fs::path dir;
    std::string path;
    std::vector<std::string> logLines;
    engine::LogSink oldSink;
};

TEST_F(UserDefaultTest, TypedValuesSurviveReopenAndAbsentKeysGiveTheDefault) {
    // The length is given because the text holds a zero byte: 9 bytes of UTF-8, the zero and 4
    // letters make 14. Without it the string would end after 9.
    const std::string text("熊猫人\0tail", 14);
    const std::vector<uint8_t> bytes = {0x00, 0xff, 0x10, 0x80};
    {
        auto s = UserDefault::openAt(path);
        ASSERT_TRUE(s->isPersistent());
        EXPECT_TRUE(s->setBoolForKey("b", true));
        // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit an int
        // literal.
        EXPECT_TRUE(s->setIntegerForKey("i", -2147483647 - 1));
        EXPECT_TRUE(s->setFloatForKey("f", 0.1f));
        EXPECT_TRUE(s->setDoubleForKey("d", 1e300));
        EXPECT_TRUE(s->setStringForKey("s", text));
        EXPECT_TRUE(s->setStringForKey("empty", ""));
        EXPECT_TRUE(s->setDataForKey("bytes", bytes));
        EXPECT_TRUE(s->setDataForKey("nobytes", {}));
        // Keys are bound, never spliced into the statement.
        EXPECT_TRUE(s->setIntegerForKey("x'); DROP TABLE entries; --", 7));
        EXPECT_TRUE(s->setIntegerForKey("i2", 1));
        EXPECT_TRUE(s->setIntegerForKey("i2", 2)); // overwrite
    }
    auto s = UserDefault::openAt(path);
    EXPECT_TRUE(s->getBoolForKey("b"));
    EXPECT_EQ(s->getIntegerForKey("i"), -2147483647 - 1);
    EXPECT_EQ(s->getFloatForKey("f"), 0.1f);
    // A float is a double entry.
    EXPECT_EQ(s->getDoubleForKey("f"), static_cast<double>(0.1f));
    // Far beyond the range of a float, so a detour through one would show.
    EXPECT_EQ(s->getDoubleForKey("d"), 1e300);
    EXPECT_EQ(s->getStringForKey("s"), text);
    EXPECT_EQ(s->getStringForKey("empty", "dflt"), "");
    EXPECT_EQ(s->getDataForKey("bytes"), bytes);
    // An empty value is still an entry: the key exists, and the default {1} is not handed out in
    // its place.
    EXPECT_TRUE(s->hasKey("nobytes"));
    EXPECT_TRUE(s->getDataForKey("nobytes", {1}).empty());
    EXPECT_EQ(s->getIntegerForKey("x'); DROP TABLE entries; --"), 7);
    EXPECT_EQ(s->getIntegerForKey("i2"), 2);

    EXPECT_FALSE(s->hasKey("missing"));
    EXPECT_FALSE(s->getBoolForKey("missing"));
    EXPECT_TRUE(s->getBoolForKey("missing", true));
    EXPECT_EQ(s->getIntegerForKey("missing", 5), 5);
    EXPECT_EQ(s->getFloatForKey("missing", 2.5f), 2.5f);
    EXPECT_EQ(s->getDoubleForKey("missing", 3.5), 3.5);
    EXPECT_EQ(s->getStringForKey("missing", "x"), "x");
    EXPECT_EQ(s->getDataForKey("missing", {9}), std::vector<uint8_t>{9});

    // The result tells whether an entry was removed, so the second call gives false.
    EXPECT_TRUE(s->deleteValueForKey("b"));
    EXPECT_FALSE(s->deleteValueForKey("b"));
    EXPECT_TRUE(s->getBoolForKey("b", true));
}

TEST_F(UserDefaultTest, ATypeMismatchGivesTheDefaultAndALogLine) {
    auto s = UserDefault::openAt(path);
    s->setStringForKey("k", "12");
    // Getters do not convert: the string "12" is not parsed, and the caller's 3 comes back.
    EXPECT_EQ(s->getIntegerForKey("k", 3), 3);
    // Matched to the letter, so this has to change together with the wording of the store's
    // message.
    EXPECT_TRUE(logged("\"k\" holds a string, not a integer"));
    s->setIntegerForKey("n", 1);
    EXPECT_TRUE(s->getBoolForKey("n", true));
    // A conversion would give 1.0 here; 4.0 shows that the default was used.
    EXPECT_EQ(s->getDoubleForKey("n", 4.0), 4.0);
    EXPECT_TRUE(s->getDataForKey("n").empty());
    UserDefault::Type t{};
    ASSERT_TRUE(s->typeOfKey("n", t));
    EXPECT_EQ(t, UserDefault::Type::Integer);
}

TEST_F(UserDefaultTest, PrefixesMatchByteForByteWithoutWildcards) {
    auto s = UserDefault::openAt(path);
    for (const char* k : {"Save1_money", "Save1_playerLV", "Save10_x", "Save2_money", "Save1", "Save", "a%b",
                          "a%", "axb", "a_b", "aXb", "b"})
        s->setIntegerForKey(k, 1);
    // The result comes in byte order: '0' (0x30) sorts before '_' (0x5f), which puts "Save10_x"
    // ahead of "Save1_money". It is listed at all because a prefix does not stop at the end of a
    // number.
    EXPECT_EQ(s->keysWithPrefix("Save1"),
              (std::vector<std::string>{"Save1", "Save10_x", "Save1_money", "Save1_playerLV"}));
    EXPECT_EQ(s->keysWithPrefix("a%"), (std::vector<std::string>{"a%", "a%b"}));
    // As an SQL LIKE pattern, '_' would stand for any one character and also let in "a%", "axb"
    // and "aXb".
    EXPECT_EQ(s->keysWithPrefix("a_"), (std::vector<std::string>{"a_b"}));
    EXPECT_EQ(s->keysWithPrefix("save1"), std::vector<std::string>{}); // case matters
    EXPECT_EQ(s->keysWithPrefix("").size(), 12u);

    // The trailing underscore matters: it spares "Save1" and "Save10_x", which the prefix "Save1"
    // would have taken too.
    EXPECT_EQ(s->removeKeysWithPrefix("Save1_"), 2);
    EXPECT_FALSE(s->hasKey("Save1_money"));
    EXPECT_TRUE(s->hasKey("Save1"));
    EXPECT_TRUE(s->hasKey("Save10_x"));
    EXPECT_TRUE(s->hasKey("Save2_money"));
    EXPECT_EQ(s->removeKeysWithPrefix("zzz"), 0);
}

TEST_F(UserDefaultTest, TransactionsAreAllOrNothingAndNest) {
    {
        auto s = UserDefault::openAt(path);
        {
            UserDefault::Transaction tx(*s);
            s->setIntegerForKey("a", 1);
            s->setIntegerForKey("b", 2);
            EXPECT_EQ(s->getIntegerForKey("a"), 1); // visible inside the group
        }                                           // left without commit: undone
        EXPECT_FALSE(s->hasKey("a"));
        EXPECT_FALSE(s->hasKey("b"));

        // Depth goes 1, 2, back to 1 by the rollback that drops "b", 2 again for "c", then 1 and 0
        // by the two commits. The inner rollback leaves "a" and the outer group intact.
        ASSERT_TRUE(s->beginTransaction());
        s->setIntegerForKey("a", 1);
        ASSERT_TRUE(s->beginTransaction());
        s->setIntegerForKey("b", 2);
        EXPECT_TRUE(s->rollback()); // only the inner group
        ASSERT_TRUE(s->beginTransaction());
        s->setIntegerForKey("c", 3);
        EXPECT_TRUE(s->commit());
        EXPECT_EQ(s->transactionDepth(), 1);
        EXPECT_TRUE(s->commit());
        EXPECT_EQ(s->transactionDepth(), 0);
        EXPECT_FALSE(s->commit()); // nothing open

        // A group still open when the store closes is undone.
        ASSERT_TRUE(s->beginTransaction());
        s->setIntegerForKey("d", 4);
    }
    auto s = UserDefault::openAt(path);
    EXPECT_EQ(s->getIntegerForKey("a"), 1);
    // "b" went with the inner rollback, "d" with the close of the store while its group was open.
    EXPECT_FALSE(s->hasKey("b"));
    EXPECT_EQ(s->getIntegerForKey("c"), 3);
    EXPECT_FALSE(s->hasKey("d"));
    s->flush();
}

TEST_F(UserDefaultTest, AFileThatIsNotADatabaseIsMovedAsideWithItsJournalsAndAFreshStoreStarts) {
    const std::string garbage = "this is not a database, it is a player's precious save";
    writeAll(path, garbage);
    writeAll(path + "-wal", "wal bytes");
    writeAll(path + "-shm", "shm bytes");
    {
        auto s = UserDefault::openAt(path);
        EXPECT_TRUE(s->isPersistent());
        EXPECT_FALSE(s->hasKey("x"));
        EXPECT_TRUE(s->setIntegerForKey("x", 1));
    }
    EXPECT_TRUE(logged("moved aside"));
    auto copies = damagedCopies();
    // One copy each for the main file, the -wal and the -shm.
    ASSERT_EQ(copies.size(), 3u);
    bool sawMain = false;
    for (const auto& c : copies) {
        auto name = c.filename().string();
        if (name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
            sawMain = true;
            EXPECT_EQ(readAll(c), garbage);
        }
    }
    EXPECT_TRUE(sawMain);
    auto s = UserDefault::openAt(path);
    EXPECT_EQ(s->getIntegerForKey("x"), 1);
    EXPECT_TRUE(s->quickCheck());

    // A second damage keeps the first copy.
    s.reset();
    // The store was closed just before, so the file is not replaced under an open connection. With
    // the journals removed as well, only the main file is left to set aside: 3 copies become 4.
    writeAll(path, garbage + "2");
    fs::remove(path + "-wal");
    fs::remove(path + "-shm");
    s = UserDefault::openAt(path);
    EXPECT_EQ(damagedCopies().size(), 4u);
}

TEST_F(UserDefaultTest, ADatabaseWithDamagedPagesIsMovedAside) {
    {
        auto s = UserDefault::openAt(path);
        // One group for all 5000 writes means one commit instead of 5000.
        UserDefault::Transaction tx(*s);
        for (int i = 0; i < 2000; ++i)
            s->setStringForKey("key" + std::to_string(i), std::string(100, 'v'));
        for (int i = 0; i < 3000; ++i)
            s->setStringForKey("gone" + std::to_string(i), std::string(100, 'g'));
        tx.commit();
        // Deleted before the damage: they must not come back from freed pages.
        s->removeKeysWithPrefix("gone");
        s->flush();
    }
    // The entries must be in the main file by now. Pages still held in a write-ahead log would be
    // read in place of the scribbled ones and hide the damage.
    ASSERT_FALSE(fs::exists(path + "-wal") && fs::file_size(path + "-wal") > 0);
    std::string bytes = readAll(path);
    // Makes sure that the scribbled range, bytes 8192 to 32767, lies well inside the file.
    ASSERT_GT(bytes.size(), 40000u);
    // Scribble over the middle pages (the header stays intact).
    for (size_t i = 8192; i < 32768; ++i)
        bytes[i] = static_cast<char>(i * 31);
    writeAll(path, bytes);

    auto s = UserDefault::openAt(path);
    EXPECT_TRUE(s->isPersistent());
    EXPECT_TRUE(s->quickCheck());
    // Every entry outside the scribbled pages was carried into the fresh store, whole.
    EXPECT_TRUE(s->recovery().damaged);
    // The six scribbled pages held about 200 entries; a damaged interior page must not hide the
    // intact leaves below it.
    EXPECT_GT(s->recovery().carried, 1750);
    // Carrying all 2000 would mean that the scribbling had missed the entries and the test had
    // proved nothing.
    EXPECT_LT(s->recovery().carried, 2000);
    EXPECT_TRUE(s->keysWithPrefix("gone").empty());
    // The reported count has to equal what can really be read back.
    EXPECT_EQ(static_cast<int>(s->keysWithPrefix("key").size()), s->recovery().carried);
    for (const auto& k : s->keysWithPrefix("key"))
        ASSERT_EQ(s->getStringForKey(k), std::string(100, 'v')) << k;
    EXPECT_EQ(fs::path(s->recovery().asidePath).parent_path(), dir);
    int mainCopies = 0;
    for (const auto& c : damagedCopies()) {
        auto name = c.filename().string();
        if (name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
            ++mainCopies;
            EXPECT_EQ(readAll(c), bytes); // kept as it was found
        }
    }
    EXPECT_EQ(mainCopies, 1);
}

TEST_F(UserDefaultTest, AnUnusablePlaceFallsBackToMemory) {
    // A directory cannot be opened as a database file. The store then works from memory, and the
    // directory is left in place.
    fs::create_directories(dir / "adir.db"); // a directory where the file should be
    auto s = UserDefault::openAt((dir / "adir.db").string());
    EXPECT_FALSE(s->isPersistent());
    EXPECT_TRUE(s->setIntegerForKey("x", 2));
    EXPECT_EQ(s->getIntegerForKey("x"), 2);
    EXPECT_TRUE(fs::is_directory(dir / "adir.db"));
}

// A store waits for the disk at each commit unless a run without a player asks it not to; the
// data is the same either way.
TEST_F(UserDefaultTest, CommitsWaitForTheDiskUnlessAskedNotTo) {
    {
        // Relies on the setting still having its default, which is why this test switches it back
        // on further down.
        auto store = UserDefault::openAt(path);
        EXPECT_TRUE(store->waitsForDiskOnCommit());
        ASSERT_TRUE(store->setIntegerForKey("waited", 1));
    }
    // The setting is static and goes in before openAt, so that the store opened next takes it up.
    UserDefault::setWaitForDiskOnCommit(false);
    {
        auto store = UserDefault::openAt(path);
        EXPECT_FALSE(store->waitsForDiskOnCommit());
        ASSERT_TRUE(store->setIntegerForKey("not waited", 2));
    }
    UserDefault::setWaitForDiskOnCommit(true);
    auto store = UserDefault::openAt(path);
    EXPECT_TRUE(store->waitsForDiskOnCommit());
    EXPECT_EQ(store->getIntegerForKey("waited"), 1);
    EXPECT_EQ(store->getIntegerForKey("not waited"), 2);
}

TEST_F(UserDefaultTest, TheGameStoreLivesInTheDataDirectory) {
    UserDefault::getInstance()->setStringForKey("soundBG", "x");
    EXPECT_EQ(UserDefault::getInstance()->getPath(),
              (fs::path(engine::FileUtils::getInstance()->getDataDirectory()) / "panda-hero.db").string());
    // Dropping the instance makes the next getInstance() build a new one, so the value below has
    // to come from the file.
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("soundBG"), "x");
    UserDefault::destroyInstance();
}

} // namespace
