#pragma once
// An exclusive lock on a data directory, held for the life of the object: two copies of the game
// on one directory would overwrite each other's progress. The lock is flock() on the file
// "panda-hero.lock" in the directory, so it goes away with the process however it ends.

#include <string>

namespace engine {

class DataDirLock {
public:
    static constexpr const char* kFileName = "panda-hero.lock";

    enum class State {
        Held,        // this process holds the lock
        HeldByOther, // another process holds it
        Failed,      // the lock file could not be made (the directory is missing or read-only)
    };

    // Tries once, without waiting; creates the directory when it is missing.
    explicit DataDirLock(const std::string& dir);
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    ~DataDirLock();

    [[nodiscard]] State state() const { return _state; }
    [[nodiscard]] const std::string& path() const { return _path; }
    // Why the lock failed (errno text); empty when held.
    [[nodiscard]] const std::string& error() const { return _error; }

private:
    std::string _path;
    int _fd = -1;
    State _state = State::Failed;
    std::string _error;
};

} // namespace engine
