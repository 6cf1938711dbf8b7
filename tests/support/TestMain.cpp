// Every test executable starts here: a private data directory per process, so tests never
// touch a player's saves and each test starts with an empty store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (std::getenv("PANDA_HERO_DATA_DIR") == nullptr) {
        auto dir = std::filesystem::temp_directory_path() /
                   ("panda-hero-test-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
        std::filesystem::create_directories(dir);
        ::setenv("PANDA_HERO_DATA_DIR", dir.c_str(), 1);
        int rc = RUN_ALL_TESTS();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        return rc;
    }
    return RUN_ALL_TESTS();
}
