// A writer process killed at many different moments never leaves a damaged store, a lost
// committed group or half a group behind: with commits that wait for the disk and with commits
// that do not (the headless autoplayer's store).
#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/core/FileUtils.h"

namespace fs = std::filesystem;
using engine::UserDefault;

namespace {

constexpr int kKills = 120;
constexpr int kIntsPerGroup = 4;
const std::string kFiller(3000, 'z'); // makes a group span several pages

std::string key(int round, int group, int part) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "t/%04d/%06d/%d", round, group, part);
    return buf;
}

// Runs in the child: writes numbered groups until it is killed, reporting each group on the pipe
// once its commit has returned.
[[noreturn]] void writeUntilKilled(const std::string& path, int round, int reportFd, bool waitForDisk) {
    UserDefault::setWaitForDiskOnCommit(waitForDisk);
    auto store = UserDefault::openAt(path);
    if (store->waitsForDiskOnCommit() != waitForDisk) ::_exit(5);
    int total = store->getIntegerForKey("total");
    char ready = 'R';
    if (::write(reportFd, &ready, 1) != 1) ::_exit(2);
    for (int group = 0;; ++group) {
        UserDefault::Transaction tx(*store);
        for (int part = 0; part < kIntsPerGroup; ++part)
            store->setIntegerForKey(key(round, group, part), group * 10 + part);
        store->setStringForKey(key(round, group, kIntsPerGroup), kFiller + std::to_string(group));
        store->setIntegerForKey("total", ++total);
        if (!tx.commit()) ::_exit(3);
        if (::write(reportFd, &group, sizeof group) != sizeof group) ::_exit(4);
    }
}

class UserDefaultCrash : public ::testing::TestWithParam<bool> {};

TEST_P(UserDefaultCrash, KilledWritersNeverLeaveHalfAGroup) {
    const bool waitForDisk = GetParam();
    const fs::path dir = fs::path(engine::FileUtils::getInstance()->getDataDirectory()) /
                         (waitForDisk ? "crash" : "crash-no-wait");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "crash.db").string();

    int groupsSoFar = 0;
    int killsMidWrite = 0;
    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::fflush(nullptr);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            writeUntilKilled(path, round, fds[1], waitForDisk);
        }
        ::close(fds[1]);
        char ready = 0;
        ASSERT_EQ(::read(fds[0], &ready, 1), 1) << "round " << round;
        std::set<int> reported;
        int group;
        // Every other round waits for the first group, so that however slow the disk, half the
        // kills land among the writes; the delays spread the kills over the groups.
        if (round % 2 == 1) {
            ASSERT_EQ(::read(fds[0], &group, sizeof group), static_cast<ssize_t>(sizeof group));
            reported.insert(group);
        }
        ::usleep(static_cast<useconds_t>((round * 137) % 12000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped on its own ("
                                         << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";

        while (::read(fds[0], &group, sizeof group) == sizeof group)
            reported.insert(group);
        ::close(fds[0]);

        auto store = UserDefault::openAt(path);
        ASSERT_TRUE(store->isPersistent()) << "round " << round;
        ASSERT_TRUE(store->quickCheck()) << "round " << round;

        std::map<int, int> partsByGroup;
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "t/%04d/", round);
        for (const auto& k : store->keysWithPrefix(prefix)) {
            int r = 0, g = 0, p = 0;
            ASSERT_EQ(std::sscanf(k.c_str(), "t/%d/%d/%d", &r, &g, &p), 3) << k;
            if (p < kIntsPerGroup) {
                ASSERT_EQ(store->getIntegerForKey(k, -1), g * 10 + p) << k;
            } else {
                ASSERT_EQ(store->getStringForKey(k), kFiller + std::to_string(g)) << k;
            }
            ++partsByGroup[g];
        }
        for (const auto& [g, parts] : partsByGroup) {
            ASSERT_EQ(parts, kIntsPerGroup + 1)
                << "round " << round << ": half of group " << g << " is visible";
        }
        // Groups are written in order: what is there is 0..n-1, and every reported group is there.
        int present = static_cast<int>(partsByGroup.size());
        if (present > 0) {
            ASSERT_EQ(partsByGroup.rbegin()->first, present - 1) << "round " << round;
        }
        for (int g : reported) {
            ASSERT_TRUE(partsByGroup.count(g)) << "round " << round << ": lost group " << g;
        }
        // At most the group in flight may have landed without being reported.
        ASSERT_LE(present, static_cast<int>(reported.size()) + 1) << "round " << round;
        groupsSoFar += present;
        ASSERT_EQ(store->getIntegerForKey("total"), groupsSoFar) << "round " << round;
        if (present > 0) ++killsMidWrite;
        store.reset();
    }
    EXPECT_GE(killsMidWrite, kKills / 2);
    for (const auto& e : fs::directory_iterator(dir)) {
        EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Commits, UserDefaultCrash, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WaitingForTheDisk" : "NotWaiting";
                         });

} // namespace
