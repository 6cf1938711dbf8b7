#pragma once
// The settings store: a persistent table from text keys to typed values (booleans, integers,
// doubles, texts and byte blocks), kept in one SQLite file in the user's data directory.
//
// Every write is durable when the call returns (WAL journal, synchronous=FULL; see
// setWaitForDiskOnCommit for a run no player plays). Writes made between
// beginTransaction() and commit() (or inside a Transaction object) become visible and durable
// together or not at all, so a crash never leaves half a save behind.
//
// At open the file is checked (PRAGMA quick_check). When a file fails the check, every entry that
// still reads is carried over: the damaged file is moved aside with its -wal and -shm as
// "<name>.damaged-<timestamp>" (never deleted), a fresh store starts and receives the entries read
// (recovery() says what happened). A file that is not a database at all gives nothing to carry.
// If no file can be opened at all, the store lives in memory for this run, with a log line, and
// openProblem() says why: the game must not play a fresh profile over a file it could not use.
//
// A write that fails inside a transaction dooms it: the outermost commit() then undoes the whole
// group and returns false, so a group is never stored with a hole in it.
//
// Test hook (crash tests of the real program): with PANDA_HERO_STORE_TRACE=FILE every write point
// (each entry written or deleted, each outermost commit) is numbered and appended to FILE as
// "N write KEY", "N delete KEY" or "N commit"; with PANDA_HERO_STORE_KILL_AT=N the process kills
// itself (SIGKILL) just before write point N runs.
//
// Reads never fail loudly: an absent key gives the caller's default, a key holding another type
// gives the default and a log line. Main thread only; no locking.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/StorePageScan.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class UserDefault {
public:
    // The value types an entry can hold. A float is stored as a Double entry.
    enum class Type : int { Bool = 0, Integer = 1, Double = 2, String = 3, Data = 4 };

    // The game's store, <data dir>/panda-hero.db, opened on first use.
    static UserDefault* getInstance();
    // Closes the game's store; the next getInstance() opens it again (tests, shutdown).
    static void destroyInstance();
    // A store at any path (tests, tools); ":memory:" gives one that is never written to disk.
    [[nodiscard]] static std::unique_ptr<UserDefault> openAt(const std::string& path);

    static constexpr const char* kFileName = "panda-hero.db";

    // Whether a commit waits for the disk (synchronous=FULL, the default): then a committed write
    // survives a crash of the program and a power cut. Without the wait (synchronous=NORMAL, for a
    // run no player plays: the headless autoplayer) a commit still reaches the system's file cache
    // before the call returns, so it survives a crash of the program as well, and the WAL journal
    // keeps every commit whole; only a power cut can take back the last commits since the journal
    // was last written through, never part of one and never an older one. For stores opened after
    // the call.
    static void setWaitForDiskOnCommit(bool wait);
    // What this store does (PRAGMA synchronous of its file: FULL waits, NORMAL does not).
    [[nodiscard]] bool waitsForDiskOnCommit();

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;
    ~UserDefault();

    [[nodiscard]] bool getBoolForKey(const std::string& key, bool defaultValue = false);
    [[nodiscard]] int getIntegerForKey(const std::string& key, int defaultValue = 0);
    // Read back through the double entry.
    [[nodiscard]] float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    [[nodiscard]] double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    [[nodiscard]] std::string getStringForKey(const std::string& key, const std::string& defaultValue = {});
    [[nodiscard]] std::vector<uint8_t> getDataForKey(const std::string& key,
                                                     const std::vector<uint8_t>& defaultValue = {});

    // Each returns false (with a log line) when the write could not be stored.
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    // Stored as a double entry.
    bool setFloatForKey(const std::string& key, float value);
    bool setDoubleForKey(const std::string& key, double value);
    bool setStringForKey(const std::string& key, const std::string& value);
    bool setDataForKey(const std::string& key, const std::vector<uint8_t>& value);

    // True when an entry was removed.
    bool deleteValueForKey(const std::string& key);
    [[nodiscard]] bool hasKey(const std::string& key);
    // The type of the entry under key; false when there is none.
    [[nodiscard]] bool typeOfKey(const std::string& key, Type& type);
    // Every key that starts with prefix (byte for byte; no wildcards), in ascending order.
    [[nodiscard]] std::vector<std::string> keysWithPrefix(const std::string& prefix);
    // Removes every key that starts with prefix; returns how many were removed. An empty prefix
    // removes everything.
    int removeKeysWithPrefix(const std::string& prefix);

    // Transactions nest: only the outermost commit makes the writes durable. rollback() undoes
    // the writes since the matching beginTransaction().
    bool beginTransaction();
    bool commit();
    bool rollback();
    [[nodiscard]] int transactionDepth() const { return _depth; }
    // True when a write of the open transaction failed: its outermost commit() will undo it.
    [[nodiscard]] bool transactionFailed() const { return _failedDepth > 0; }

    // A group of writes that is stored whole or not at all: commit() stores it, leaving the scope
    // without commit() undoes it.
    class Transaction {
    public:
        explicit Transaction(UserDefault& store);
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction();
        bool commit();

    private:
        UserDefault& _store;
        bool _open;
    };

    // Writes are durable as they return; this checkpoints the WAL into the main file.
    void flush();

    [[nodiscard]] const std::string& getPath() const { return _path; }
    // False when the store fell back to memory because its file could not be opened.
    [[nodiscard]] bool isPersistent() const { return _persistent; }
    // Runs PRAGMA quick_check; true when the store is sound.
    [[nodiscard]] bool quickCheck();

    // Why the store is not persistent.
    enum class OpenProblem {
        None,
        // A store file exists but cannot be opened, read or written (permissions, a full disk).
        FileUnusable,
        // No store file exists and none can be made (the directory is read-only or full).
        NoPlace,
    };
    [[nodiscard]] OpenProblem openProblem() const { return _problem; }

    // What opening did with a damaged file.
    struct Recovery {
        bool damaged = false;  // the file failed its check and was replaced
        int carried = 0;       // entries read from it and carried into the fresh store
        std::string asidePath; // where the damaged file now lies (empty when it could not move)
    };
    [[nodiscard]] const Recovery& recovery() const { return _recovery; }

private:
    explicit UserDefault(std::string path);

    bool open();
    bool openFile(const std::string& path, bool& damaged);
    void closeDb();
    // Moves the file and its -wal and -shm aside; false when any of them stayed in place.
    bool moveAside();
    // Every entry that still reads from a damaged file: a forward and a backward scan, each up to
    // the first unreadable page, then the file's own pages (StorePageScan) for what they missed.
    void salvageEntries();
    bool restoreSalvaged();
    // A write failed: the open transaction (if any) can no longer commit.
    void noteFailedWrite() {
        if (_depth > 0 && (_failedDepth == 0 || _failedDepth > _depth)) _failedDepth = _depth;
    }
    // Counts a write point of the test hook (and dies there when asked to).
    static void writePoint(const char* what, const std::string& key);
    bool prepareStatements();
    bool exec(const char* sql);

    // Binds key to the statement's first parameter.
    bool bindKey(sqlite3_stmt* st, const std::string& key);
    // Steps the lookup for key; true (statement positioned on the row) when found with the
    // expected type. Logs a type mismatch.
    bool findTyped(const std::string& key, Type expected);
    bool writeEntry(const std::string& key, Type type, const std::function<int(sqlite3_stmt*)>& bindValue);

    std::string _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _put = nullptr;
    sqlite3_stmt* _del = nullptr;
    sqlite3_stmt* _keysFrom = nullptr;
    int _depth = 0;
    // The shallowest open transaction level at which a write failed; 0 when none did.
    int _failedDepth = 0;
    bool _persistent = true;
    OpenProblem _problem = OpenProblem::None;
    Recovery _recovery;
    std::vector<StorePageScan::Entry> _salvaged;
};

} // namespace engine
