/*
 * Opens a file in the data directory and tries a non-blocking exclusive flock on it; the
 * descriptor stays open until the destructor, because the lock lasts only as long as it does.
 */
#include "engine/storage/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

DataDirLock::DataDirLock(const std::string& dir) : _path((std::filesystem::path(dir) / kFileName).string()) {
    std::error_code ec;
    // The result is not checked: a directory that could not be made fails the open below.
    std::filesystem::create_directories(dir, ec);
    _fd = ::open(_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0) {
        // A read-only directory may still hold a lock file made earlier.
        _fd = ::open(_path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (_fd < 0) {
        _error = std::strerror(errno);
        return;
    }
    if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) {
        _state = State::Held;
        return;
    }
    // Saved first, since later calls may change errno.
    const int err = errno;
    _error = std::strerror(err);
    _state = err == EWOULDBLOCK ? State::HeldByOther : State::Failed;
    ::close(_fd);
    _fd = -1;
}

DataDirLock::~DataDirLock() {
    if (_fd >= 0) ::close(_fd); // closing releases the lock
}

} // namespace engine
