#pragma once
// Runs the built panda-hero program as a player's shell would: arguments, extra environment, a
// working directory, stderr captured; waits for it, or starts it and leaves it running.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildEnvironment.h"

extern char** environ;

namespace program {

inline const std::filesystem::path kProgram = std::filesystem::path(PANDA_BINARY_DIR) / "panda-hero";

struct Run {
    std::vector<std::string> args; // args[0] is looked up in PATH
    std::vector<std::string> env;  // NAME=VALUE added to the test's own environment
    std::filesystem::path cwd;     // empty: the test's own
    std::filesystem::path errFile; // where stderr goes (required)
    int timeoutSeconds = 120;
};

struct Outcome {
    int status = -1; // exit status; -1 when it did not exit by itself
    int signal = 0;  // the signal that ended it, if one did
    bool timedOut = false;
    std::string err;
};

// Starts the program; 0 when it could not start.
inline pid_t start(const Run& run) {
    std::error_code ec;
    std::filesystem::create_directories(run.errFile.parent_path(), ec);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (!run.cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, run.cwd.c_str());
    posix_spawn_file_actions_addopen(&fa, 2, run.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = run.args;
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore = childEnvironment();
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("SDL_", 0) != 0 && std::string(*e).rfind("PANDA_HERO_STORE_", 0) != 0)
            envStore.emplace_back(*e);
    envStore.insert(envStore.end(), run.env.begin(), run.env.end());
    std::vector<char*> env;
    for (auto& e : envStore)
        env.push_back(e.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : 0;
}

inline Outcome wait(pid_t pid, const Run& run) {
    Outcome r;
    if (pid <= 0) return r;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.timeoutSeconds);
    int st = 0;
    for (;;) {
        pid_t w = waitpid(pid, &st, WNOHANG);
        if (w == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &st, 0);
            r.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(st)) r.status = WEXITSTATUS(st);
    if (WIFSIGNALED(st)) r.signal = WTERMSIG(st);
    std::ifstream in(run.errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    return r;
}

inline Outcome run(const Run& r) {
    return wait(start(r), r);
}

} // namespace program
