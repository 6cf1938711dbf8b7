#pragma once
// A private data directory for a benchmark with a quiet host and a silent log, as after launch;
// closing it lets the profile and the store go and removes the directory.

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/host/TestHost.h"
#include "engine/storage/UserDefault.h"
#include "game/profile/PlayerInfoMgr.h"

// "panda-hero-bench-<name>-<pid>" under the temporary directory, made the data directory.
inline std::filesystem::path openBenchDataDir(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path dir =
        fs::temp_directory_path() / ("panda-hero-bench-" + name + "-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::FileUtils::getInstance()->setDataDirectory(dir.string());
    auto host = std::make_unique<engine::TestHost>();
    host->setVersionText("0");
    engine::HostBridge::setCurrent(std::move(host));
    engine::setLogSink([](const std::string&) {});
    return dir;
}

inline void closeBenchDataDir(const std::filesystem::path& dir) {
    PlayerInfoMgr::destroyInstance();
    engine::UserDefault::destroyInstance();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
