/*
 * Keeps typed key/value settings in one SQLite table whose rows hold a key, a type tag and a
 * value, and a getter returns the caller's default when the tag does not match. Opening checks the
 * file first. A damaged one is read as far as possible, moved aside and replaced by a fresh store
 * that takes over the rows, and if no file can be used the store runs in memory. Reads and writes
 * share four cached statements, so each use has to reset its statement before the next. Groups of
 * writes are nested savepoints counted by _depth, while _failedDepth carries a failed write
 * outward until the outermost commit refuses the group.
 */
#include "engine/storage/UserDefault.h"

#include <sqlite3.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <system_error>
#include <unistd.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/storage/StorePageScan.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// The store is built on first use, and the static pointer closes it at program exit if
// destroyInstance was not called before.
std::unique_ptr<UserDefault>& sharedStore() {
    static std::unique_ptr<UserDefault> store;
    return store;
}

// Read once per opening, in openFile, so a change reaches only stores opened afterwards.
bool& waitForDisk() {
    static bool wait = true;
    return wait;
}

// Resets a cached statement when the scope ends, so the next use starts clean.
class StatementScope {
public:
    explicit StatementScope(sqlite3_stmt* st) : _st(st) {}
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;
    // The pointer may be null, because getters create the scope before findTyped checks the
    // statement. Resetting also ends the read a SELECT holds open and invalidates its column
    // pointers, so values must be copied out before the scope ends.
    ~StatementScope() {
        if (_st) {
            sqlite3_reset(_st);
            sqlite3_clear_bindings(_st);
        }
    }

private:
    sqlite3_stmt* _st;
};

const char* typeName(UserDefault::Type t) {
    switch (t) {
    case UserDefault::Type::Bool:
        return "bool";
    case UserDefault::Type::Integer:
        return "integer";
    case UserDefault::Type::Double:
        return "double";
    case UserDefault::Type::String:
        return "string";
    case UserDefault::Type::Data:
        return "data";
    }
    // Reached when a row holds a number outside the enum, since findTyped casts the stored integer
    // without checking its range.
    return "unknown";
}

// Extended result codes keep the primary code in the low byte, so masking catches every variant:
// SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11, which is SQLITE_CORRUPT. Busy, full or
// permission errors give false, so a sound file is not moved aside because of them.
bool isDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// A scan of a damaged file stops here at the latest, whatever its pages claim.
constexpr int kMaxSalvagedRows = 1000000;

} // namespace

// Counts the steps that are about to change the store, for testing a sudden process death. Callers
// invoke it right before the SQLite step, so with the kill number set to 3 the process dies with
// the third step not yet run. With neither environment variable set it returns before counting.
void UserDefault::writePoint(const char* what, const std::string& key) {
    struct Hook {
        long long killAt = 0;
        FILE* trace = nullptr;
        long long count = 0;
        Hook() {
            if (const char* k = std::getenv("PANDA_HERO_STORE_KILL_AT"); k && *k) killAt = std::atoll(k);
            if (const char* t = std::getenv("PANDA_HERO_STORE_TRACE"); t && *t) trace = std::fopen(t, "a");
        }
    };
    static Hook hook;
    if (hook.killAt <= 0 && !hook.trace) return;
    ++hook.count;
    // The kill comes before the trace line, so when both variables are set the fatal step is
    // missing from the trace.
    if (hook.count == hook.killAt) ::kill(::getpid(), SIGKILL);
    if (hook.trace) {
        std::fprintf(hook.trace, "%lld %s %s\n", hook.count, what, key.c_str());
        // Flushed on each line so that the trace survives a later kill, which would discard
        // buffered output.
        std::fflush(hook.trace);
    }
}

// After destroyInstance the next call opens the file again, and pointers handed out earlier are no
// longer valid.
UserDefault* UserDefault::getInstance() {
    auto& store = sharedStore();
    if (!store) {
        std::string dir = FileUtils::getInstance()->getDataDirectory();
        store.reset(new UserDefault((fs::path(dir) / kFileName).string()));
    }
    return store.get();
}

void UserDefault::setWaitForDiskOnCommit(bool wait) {
    waitForDisk() = wait;
}

// Asks the open connection instead of the flag, which may have changed since this store was
// opened. If the query fails, level stays -1 and the answer is false.
bool UserDefault::waitsForDiskOnCommit() {
    if (!_db) return false;
    sqlite3_stmt* st = nullptr;
    int level = -1;
    if (sqlite3_prepare_v2(_db, "PRAGMA synchronous", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        level = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return level >= 2; // FULL (2) or EXTRA (3)
}

void UserDefault::destroyInstance() {
    sharedStore().reset();
}

std::unique_ptr<UserDefault> UserDefault::openAt(const std::string& path) {
    return std::unique_ptr<UserDefault>(new UserDefault(path));
}

// The result of open is not needed here: if even the memory database fails, the handle or the
// statements stay null, and the public methods test for that and return defaults or false.
UserDefault::UserDefault(std::string path) : _path(std::move(path)) {
    open();
}

UserDefault::~UserDefault() {
    if (_depth > 0 && _db) {
        log("UserDefault: closing %s with an open transaction; its writes are undone", _path.c_str());
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        _depth = 0;
    }
    closeDb();
}

// Tries the file, then a fresh file in place of a damaged one, then memory. _path keeps the file's
// name even in the memory case, so _persistent is what tells the two apart.
bool UserDefault::open() {
    if (_path == ":memory:") {
        bool damaged = false;
        _persistent = false;
        return openFile(_path, damaged);
    }
    std::error_code ec;
    // Must be found out before openFile, which can create the file. An empty file counts as
    // absent, because SQLite treats it as a new database. The answer only selects which problem is
    // reported below.
    const bool existed = fs::is_regular_file(_path, ec) && fs::file_size(_path, ec) > 0 && !ec;
    bool damaged = false;
    if (openFile(_path, damaged)) return true;
    if (damaged) {
        // Carry what still reads into a fresh store; keep the damaged file for inspection.
        _recovery.damaged = true;
        // openFile leaves the connection open when a check fails, so the salvage can still query
        // through it. It has to run before closeDb and before the file is renamed.
        salvageEntries();
        // Closing the last connection normally copies the -wal into the main file and deletes it.
        // Turning that off leaves both as they were found, so they can be moved aside together.
        if (_db) sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        closeDb();
        if (moveAside() && openFile(_path, damaged)) {
            restoreSalvaged();
            return true;
        }
    }
    // A failed openFile may have left a connection and some prepared statements behind, and they
    // must go before _db is assigned again.
    closeDb();
    restoreSalvaged(); // (frees what was read; nothing is stored without a file)
    logWarning("UserDefault: cannot use %s; settings are kept in memory for this run", _path.c_str());
    _persistent = false;
    _problem = existed ? OpenProblem::FileUnusable : OpenProblem::NoPlace;
    return openFile(":memory:", damaged);
}

void UserDefault::salvageEntries() {
    // What SQLite still reaches first (it reads through the -wal), then whatever the file's pages
    // still hold below the damage.
    std::map<std::string, StorePageScan::Entry> found;
    // Reading from both ends gets past damage in the middle: with keys a to z and an unreadable
    // page holding m, the first query yields a to l and the second z down to n. The map drops keys
    // that both queries deliver.
    for (const char* sql : {"SELECT key, type, value FROM entries ORDER BY key",
                            "SELECT key, type, value FROM entries ORDER BY key DESC"}) {
        sqlite3_stmt* st = nullptr;
        if (_db && sqlite3_prepare_v2(_db, sql, -1, &st, nullptr) == SQLITE_OK) {
            int rows = 0;
            // The limit applies to each query and ends the loop even if damaged page links form a
            // cycle.
            while (rows++ < kMaxSalvagedRows && sqlite3_step(st) == SQLITE_ROW) {
                if (sqlite3_column_type(st, 0) != SQLITE_TEXT) continue;
                const unsigned char* t = sqlite3_column_text(st, 0);
                std::string key(t ? reinterpret_cast<const char*>(t) : "",
                                static_cast<size_t>(sqlite3_column_bytes(st, 0)));
                const int type = sqlite3_column_int(st, 1);
                if (type < static_cast<int>(Type::Bool) || type > static_cast<int>(Type::Data)) continue;
                if (found.count(key)) continue;
                StorePageScan::Entry e;
                e.key = key;
                e.type = type;
                // The storage class is asked for before any value is read, because SQLite leaves
                // it undefined after a type conversion.
                e.storage = sqlite3_column_type(st, 2);
                e.integer = sqlite3_column_int64(st, 2);
                e.real = sqlite3_column_double(st, 2);
                if (e.storage == SQLITE_TEXT || e.storage == SQLITE_BLOB) {
                    const void* v = e.storage == SQLITE_TEXT
                                        ? static_cast<const void*>(sqlite3_column_text(st, 2))
                                        : sqlite3_column_blob(st, 2);
                    const int n = sqlite3_column_bytes(st, 2);
                    if (v && n > 0) e.bytes.assign(static_cast<const char*>(v), static_cast<size_t>(n));
                }
                found[key] = std::move(e);
            }
        }
        sqlite3_finalize(st);
    }
    const size_t bySql = found.size();
    // Rows from raw pages only fill gaps. A key SQLite itself could read keeps that value, since a
    // page may hold an older copy.
    for (auto& e : StorePageScan::scan(_path))
        if (!found.count(e.key)) found[e.key] = std::move(e);
    for (auto& [key, entry] : found)
        _salvaged.push_back(std::move(entry));
    logWarning("UserDefault: %zu entries of the damaged %s still read (%zu of them from its pages)",
               _salvaged.size(), _path.c_str(), _salvaged.size() - bySql);
}

// Writes the salvaged rows in one transaction, so either the group is stored or carried is
// reported as 0. A row that cannot be bound or written is skipped and not counted. The list is
// emptied in every case, also when there is no file to write to.
bool UserDefault::restoreSalvaged() {
    bool ok = true;
    if (_db && _put && _persistent && !_salvaged.empty()) {
        Transaction tx(*this);
        int carried = 0;
        for (const auto& e : _salvaged) {
            StatementScope scope(_put);
            int bound = SQLITE_OK;
            switch (e.storage) {
            case SQLITE_INTEGER:
                bound = sqlite3_bind_int64(_put, 3, e.integer);
                break;
            case SQLITE_FLOAT:
                bound = sqlite3_bind_double(_put, 3, e.real);
                break;
            case SQLITE_TEXT:
                bound = sqlite3_bind_text(_put, 3, e.bytes.data(), static_cast<int>(e.bytes.size()),
                                          SQLITE_TRANSIENT);
                break;
            case SQLITE_BLOB:
                bound = e.bytes.empty()
                            ? sqlite3_bind_zeroblob(_put, 3, 0)
                            : sqlite3_bind_blob(_put, 3, e.bytes.data(), static_cast<int>(e.bytes.size()),
                                                SQLITE_TRANSIENT);
                break;
            default:
                bound = sqlite3_bind_null(_put, 3);
                break;
            }
            if (bindKey(_put, e.key) && sqlite3_bind_int(_put, 2, e.type) == SQLITE_OK &&
                bound == SQLITE_OK && sqlite3_step(_put) == SQLITE_DONE)
                ++carried;
        }
        ok = tx.commit();
        _recovery.carried = ok ? carried : 0;
        log("UserDefault: %d entries carried into the fresh %s", _recovery.carried, _path.c_str());
    }
    _salvaged.clear();
    return ok;
}

// Opens and prepares one database. On false, damaged tells open whether the file should be
// replaced (true) or left where it is (false, for example when another process keeps it locked).
// Apart from a failed sqlite3_open_v2, a failure leaves _db set, and the caller has to close it.
bool UserDefault::openFile(const std::string& path, bool& damaged) {
    damaged = false;
    if (path != ":memory:") {
        std::error_code ec;
        fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
    }
    // NOMUTEX means SQLite does not serialize calls on this connection, so two threads must not
    // use the store at the same time.
    int rc = sqlite3_open_v2(path.c_str(), &_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually supplies a handle even when opening fails. It holds the message and still
        // has to be closed.
        logWarning("UserDefault: cannot open %s: %s", path.c_str(),
                   _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
        closeDb();
        return false;
    }
    sqlite3_extended_result_codes(_db, 1);
    // Another copy of the game may hold the file for a moment.
    sqlite3_busy_timeout(_db, 2000);

    // Check the file before anything writes to it.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        // A sound file gives the single row "ok", and otherwise the first row names a problem.
        // Setting rc back to SQLITE_OK lets the verdict decide, while a step that fails keeps its
        // own error code.
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(check, 0);
            verdict = t ? reinterpret_cast<const char*>(t) : "";
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK || verdict != "ok") {
        damaged = isDamageCode(rc) || (rc == SQLITE_OK && verdict != "ok");
        logWarning("UserDefault: %s failed its check: %s", path.c_str(),
                   rc != SQLITE_OK ? sqlite3_errmsg(_db) : verdict.c_str());
        return false;
    }

    if (path != ":memory:") {
        sqlite3_stmt* mode = nullptr;
        std::string journal;
        if (sqlite3_prepare_v2(_db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) == SQLITE_OK &&
            sqlite3_step(mode) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(mode, 0);
            journal = t ? reinterpret_cast<const char*>(t) : "";
        }
        rc = sqlite3_errcode(_db);
        sqlite3_finalize(mode);
        if (journal != "wal") {
            damaged = isDamageCode(rc);
            logWarning("UserDefault: %s: cannot switch to the WAL journal (%s)", path.c_str(),
                       sqlite3_errmsg(_db));
            return false;
        }
    }
    // In WAL mode FULL syncs the journal at each commit. NORMAL skips that, so a power loss can
    // drop the latest commits but does not corrupt the file.
    if (!exec(waitForDisk() ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL")) return false;
    // The value column has no declared type, so SQLite stores what is bound without converting it.
    // The text "12" stays text.
    if (!exec("CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
              "value) WITHOUT ROWID")) {
        damaged = isDamageCode(sqlite3_errcode(_db));
        return false;
    }
    // IF NOT EXISTS accepts an existing entries table whatever its columns are, so a foreign
    // layout is only noticed when these statements fail to compile.
    if (!prepareStatements()) {
        // A database of some other shape under our name: keep it aside rather than touch it.
        damaged = true;
        return false;
    }
    return true;
}

// In each statement parameter 1 is the key, which bindKey relies on. After a failure the
// statements already prepared stay in their members until closeDb finalizes them.
bool UserDefault::prepareStatements() {
    struct Entry {
        sqlite3_stmt** st;
        const char* sql;
    };
    const Entry entries[] = {
        {&_get, "SELECT type, value FROM entries WHERE key = ?1"},
        {&_put, "INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&_del, "DELETE FROM entries WHERE key = ?1"},
        // Keys compare byte for byte, so every key with a given prefix follows the prefix itself.
        {&_keysFrom, "SELECT key FROM entries WHERE key >= ?1 ORDER BY key"},
    };
    for (const auto& e : entries) {
        if (sqlite3_prepare_v2(_db, e.sql, -1, e.st, nullptr) != SQLITE_OK) {
            logWarning("UserDefault: %s: cannot prepare a statement: %s", _path.c_str(), sqlite3_errmsg(_db));
            return false;
        }
    }
    return true;
}

// Statements go first, because sqlite3_close_v2 keeps a connection alive until its last statement
// is finalized. Null pointers are accepted and members are cleared, so calling this twice does no
// harm.
void UserDefault::closeDb() {
    for (sqlite3_stmt** st : {&_get, &_put, &_del, &_keysFrom}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (_db) {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

// Renames the database and its -wal and -shm files with one shared suffix, placed before the
// part's own ending. SQLite can then still pair the moved database with its journal. Returns true
// only if none of the three old names is left.
bool UserDefault::moveAside() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    // Never overwrite an earlier damaged copy.
    std::string suffix = std::string(".damaged-") + stamp;
    std::error_code ec;
    // The stamp has a resolution of one second, so a second damaged store within that second gets
    // "-1" appended, the next one "-2".
    for (int n = 1; fs::exists(_path + suffix, ec) || fs::exists(_path + suffix + "-wal", ec); ++n) {
        suffix = std::string(".damaged-") + stamp + "-" + std::to_string(n);
    }
    bool allMoved = true;
    for (const char* part : {"", "-wal", "-shm"}) {
        std::string from = _path + part;
        if (!fs::exists(from, ec)) continue;
        std::string to = _path + suffix + part;
        fs::rename(from, to, ec);
        if (ec) {
            logWarning("UserDefault: cannot move %s aside: %s", from.c_str(), ec.message().c_str());
            allMoved = false;
        } else {
            logWarning("UserDefault: damaged store moved aside to %s; starting a fresh store", to.c_str());
            if (*part == '\0') _recovery.asidePath = to;
        }
    }
    // A fresh store must not meet a journal of the damaged one.
    for (const char* part : {"", "-wal", "-shm"})
        if (fs::exists(_path + part, ec)) allMoved = false;
    return allMoved;
}

bool UserDefault::exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(_db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        logWarning("UserDefault: %s: \"%s\" failed: %s", _path.c_str(), sql, err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        return false;
    }
    return true;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the string need not outlive the call. The
// explicit length keeps zero bytes inside a key.
bool UserDefault::bindKey(sqlite3_stmt* st, const std::string& key) {
    return sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

// On true, _get stands on the row with the value in column 1, so the caller must read it before
// its StatementScope resets the statement. A missing key is silent, while a read error or a
// different type is logged; all three lead to the default.
bool UserDefault::findTyped(const std::string& key, Type expected) {
    if (!_get || !bindKey(_get, key)) return false;
    int rc = sqlite3_step(_get);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE)
            logWarning("UserDefault: reading \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(_db));
        return false;
    }
    int type = sqlite3_column_int(_get, 0);
    if (type != static_cast<int>(expected)) {
        log("UserDefault: \"%s\" holds a %s, not a %s; the default is used", key.c_str(),
            typeName(static_cast<Type>(type)), typeName(expected));
        return false;
    }
    return true;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    StatementScope scope(_get);
    if (!findTyped(key, Type::Bool)) return defaultValue;
    return sqlite3_column_int64(_get, 1) != 0;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    StatementScope scope(_get);
    if (!findTyped(key, Type::Integer)) return defaultValue;
    sqlite3_int64 v = sqlite3_column_int64(_get, 1);
    // Rows can hold 64 bits: with a 32-bit int, a stored 2147483648 would wrap if cast, so the
    // default is returned instead.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        log("UserDefault: \"%s\" is out of the integer range; the default is used", key.c_str());
        return defaultValue;
    }
    return static_cast<int>(v);
}

// Floats share the Double type. Every float fits a double exactly, so a stored float comes back
// unchanged.
float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    StatementScope scope(_get);
    if (!findTyped(key, Type::Double)) return defaultValue;
    // SQLite keeps a NaN as NULL.
    if (sqlite3_column_type(_get, 1) == SQLITE_NULL) return std::numeric_limits<double>::quiet_NaN();
    return sqlite3_column_double(_get, 1);
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    StatementScope scope(_get);
    if (!findTyped(key, Type::String)) return defaultValue;
    const unsigned char* t = sqlite3_column_text(_get, 1);
    int n = sqlite3_column_bytes(_get, 1);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n)) : std::string();
}

std::vector<uint8_t> UserDefault::getDataForKey(const std::string& key,
                                                const std::vector<uint8_t>& defaultValue) {
    StatementScope scope(_get);
    if (!findTyped(key, Type::Data)) return defaultValue;
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(_get, 1));
    int n = sqlite3_column_bytes(_get, 1);
    // SQLite returns a null pointer for a zero-length blob, so a stored empty block comes back
    // empty and not as the default.
    return p ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>();
}

// Inserts the key or replaces both its type and value, so a setter of another type changes the
// entry's type. The callback binds parameter 3 only. Outside a transaction the step commits by
// itself.
bool UserDefault::writeEntry(const std::string& key, Type type,
                             const std::function<int(sqlite3_stmt*)>& bindValue) {
    if (!_put) return false;
    StatementScope scope(_put);
    if (!bindKey(_put, key) || sqlite3_bind_int(_put, 2, static_cast<int>(type)) != SQLITE_OK ||
        bindValue(_put) != SQLITE_OK) {
        logWarning("UserDefault: cannot bind the value of \"%s\": %s", key.c_str(), sqlite3_errmsg(_db));
        noteFailedWrite();
        return false;
    }
    writePoint("write", key);
    if (sqlite3_step(_put) != SQLITE_DONE) {
        logWarning("UserDefault: writing \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(_db));
        noteFailedWrite();
        return false;
    }
    return true;
}

bool UserDefault::setBoolForKey(const std::string& key, bool value) {
    return writeEntry(key, Type::Bool,
                      [&](sqlite3_stmt* st) { return sqlite3_bind_int(st, 3, value ? 1 : 0); });
}

bool UserDefault::setIntegerForKey(const std::string& key, int value) {
    return writeEntry(key, Type::Integer, [&](sqlite3_stmt* st) { return sqlite3_bind_int64(st, 3, value); });
}

bool UserDefault::setFloatForKey(const std::string& key, float value) {
    return setDoubleForKey(key, static_cast<double>(value));
}

bool UserDefault::setDoubleForKey(const std::string& key, double value) {
    return writeEntry(key, Type::Double, [&](sqlite3_stmt* st) { return sqlite3_bind_double(st, 3, value); });
}

bool UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    return writeEntry(key, Type::String, [&](sqlite3_stmt* st) {
        return sqlite3_bind_text(st, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool UserDefault::setDataForKey(const std::string& key, const std::vector<uint8_t>& value) {
    return writeEntry(key, Type::Data, [&](sqlite3_stmt* st) {
        // An empty block must stay a block, not become NULL.
        if (value.empty()) return sqlite3_bind_zeroblob(st, 3, 0);
        return sqlite3_bind_blob(st, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

// Returns true only if a row was removed. A missing key gives false as well, but is not recorded
// as a failed write, so it does not spoil a surrounding group.
bool UserDefault::deleteValueForKey(const std::string& key) {
    if (!_del) return false;
    StatementScope scope(_del);
    if (!bindKey(_del, key)) return false;
    writePoint("delete", key);
    if (sqlite3_step(_del) != SQLITE_DONE) {
        logWarning("UserDefault: deleting \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(_db));
        noteFailedWrite();
        return false;
    }
    return sqlite3_changes(_db) > 0;
}

// On false, type is left untouched.
bool UserDefault::typeOfKey(const std::string& key, Type& type) {
    if (!_get) return false;
    StatementScope scope(_get);
    if (!bindKey(_get, key) || sqlite3_step(_get) != SQLITE_ROW) return false;
    type = static_cast<Type>(sqlite3_column_int(_get, 0));
    return true;
}

// True for an entry of any type, so a getter of a different type can still return its default for
// this key.
bool UserDefault::hasKey(const std::string& key) {
    Type type;
    return typeOfKey(key, type);
}

// Starts at the first key not below the prefix and stops at the first that lacks it: among "a",
// "level1", "level2" and "lives", the prefix "level" reads from "level1" and stops at "lives". An
// empty prefix lists everything. After a read error the keys found so far are returned.
std::vector<std::string> UserDefault::keysWithPrefix(const std::string& prefix) {
    std::vector<std::string> keys;
    if (!_keysFrom) return keys;
    StatementScope scope(_keysFrom);
    if (!bindKey(_keysFrom, prefix)) return keys;
    int rc;
    while ((rc = sqlite3_step(_keysFrom)) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(_keysFrom, 0);
        std::string key(t ? reinterpret_cast<const char*>(t) : "",
                        static_cast<size_t>(sqlite3_column_bytes(_keysFrom, 0)));
        if (!startsWith(key, prefix)) break;
        keys.push_back(std::move(key));
    }
    // Leaving through the break keeps rc at SQLITE_ROW, which is a normal end just like
    // SQLITE_DONE.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        logWarning("UserDefault: listing keys with prefix \"%s\" failed: %s", prefix.c_str(),
                   sqlite3_errmsg(_db));
    }
    return keys;
}

// The keys are collected before the first delete, so no SELECT is running over rows while they are
// removed. The result is 0 both when nothing matched and when the group was undone.
int UserDefault::removeKeysWithPrefix(const std::string& prefix) {
    auto keys = keysWithPrefix(prefix);
    if (keys.empty()) return 0;
    Transaction tx(*this);
    int removed = 0;
    for (const auto& key : keys) {
        if (deleteValueForKey(key)) ++removed;
    }
    return tx.commit() ? removed : 0;
}

// The savepoint name follows the depth: ud1 outside any group, where it starts a real transaction,
// then ud2 within it. _depth grows only on success, so it matches the savepoints that exist.
bool UserDefault::beginTransaction() {
    if (!_db) return false;
    std::string sql = "SAVEPOINT ud" + std::to_string(_depth + 1);
    if (!exec(sql.c_str())) return false;
    ++_depth;
    return true;
}

// Ends the innermost group. Only releasing ud1 stores anything; an inner release merges into the
// group around it and returns true even if a write in it failed. With _depth and _failedDepth both
// 2, that release lowers both to 1, and the outer commit then rolls everything back.
bool UserDefault::commit() {
    if (!_db || _depth == 0) {
        log("UserDefault: commit without a transaction");
        return false;
    }
    if (_depth == 1 && _failedDepth == 1) {
        logWarning("UserDefault: a write of this group failed; the whole group is undone");
        rollback();
        return false;
    }
    if (_depth == 1) writePoint("commit", "");
    std::string sql = "RELEASE ud" + std::to_string(_depth);
    if (!exec(sql.c_str())) {
        // The group could not be stored: undo it so the store stays as it was before.
        rollback();
        return false;
    }
    // The group joins the one around it, with its failures.
    if (_failedDepth == _depth) --_failedDepth;
    --_depth;
    return true;
}

bool UserDefault::rollback() {
    if (!_db || _depth == 0) {
        log("UserDefault: rollback without a transaction");
        return false;
    }
    std::string name = "ud" + std::to_string(_depth);
    // ROLLBACK TO undoes the changes but keeps the savepoint, so RELEASE has to follow to remove
    // it.
    bool ok = exec(("ROLLBACK TO " + name).c_str()) && exec(("RELEASE " + name).c_str());
    if (!ok && _depth == 1) exec("ROLLBACK");
    // A failure recorded in this group or deeper is undone with it, so the group around it may
    // still commit.
    if (_failedDepth >= _depth) _failedDepth = 0;
    --_depth;
    return ok;
}

UserDefault::Transaction::Transaction(UserDefault& store) : _store(store), _open(store.beginTransaction()) {}

// Leaving the scope early, by return or exception, undoes the group. The store acts on its
// innermost savepoint, so nested Transaction objects must end in reverse order of creation.
UserDefault::Transaction::~Transaction() {
    if (_open) _store.rollback();
}

bool UserDefault::Transaction::commit() {
    if (!_open) return false;
    // Cleared before the call because a failing commit rolls back by itself. A second rollback
    // from the destructor would hit the group around this one.
    _open = false;
    return _store.commit();
}

// Copies committed pages from the -wal into the main file. PASSIVE does not wait for other
// connections and may copy only part, which loses nothing, since the rest stays in the -wal.
// Inside a transaction nothing is done.
void UserDefault::flush() {
    if (!_db || _depth > 0 || !_persistent) return;
    sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

bool UserDefault::quickCheck() {
    if (!_db) return false;
    sqlite3_stmt* st = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        ok = t && std::string(reinterpret_cast<const char*>(t)) == "ok";
    }
    sqlite3_finalize(st);
    return ok;
}

} // namespace engine
