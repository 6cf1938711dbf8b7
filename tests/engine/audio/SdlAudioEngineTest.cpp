// The SDL_mixer player on SDL's silent "dummy" audio driver (no sound card needed), and the
// fallback to silence when no audio device opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/NullAudioEngine.h"
#include "engine/audio/SdlAudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr const char* kClick = "sounds/ogg/Common/sound_click.ogg";
constexpr const char* kMusic = "sounds/ogg/Scene/music_3battle1.ogg";

// Opens a real SDL_mixer player for each test, and skips the test when the sound files or the
// driver are not there.
class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(fs::path(PANDA_ASSETS_DIR) / kClick) ||
            !fs::exists(fs::path(PANDA_ASSETS_DIR) / kMusic))
            GTEST_SKIP() << "generated sounds missing";
        FileUtils::getInstance()->setAssetsRoot(PANDA_ASSETS_DIR);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The driver name must be in the environment before this call, since SDL reads it when
        // audio starts. Setting it for every test also overrides the name that the last test in
        // this file leaves behind.
        audio = SdlAudioEngine::open();
        // open() falls back to a silent player instead of returning null, so only the type tells
        // whether the device opened.
        if (!dynamic_cast<SdlAudioEngine*>(audio.get()))
            GTEST_SKIP() << "the dummy audio driver did not open";
    }
    std::unique_ptr<AudioEngine> audio;
};

TEST_F(SdlAudio, EffectsGetIdsAndStopByIdAndMusicLoops) {
    audio->preloadEffect(kClick);
    unsigned a = audio->playEffect(kClick, true);
    // The same file is started twice, once looping and once not, and each start must get its own
    // non-zero id.
    unsigned b = audio->playEffect(kClick, false, 1.f, -1.f, 0.5f);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    audio->stopEffect(a);
    audio->stopEffect(a); // again: nothing
    audio->stopEffect(12345);
    audio->stopAllEffects();

    audio->preloadBackgroundMusic(kMusic);
    audio->playBackgroundMusic(kMusic, true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseAll();
    audio->resumeAll();
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

// Five failing requests go in but only two lines come out: one for the effect path, one for the
// music path, and none for the empty name.
TEST_F(SdlAudio, MissingSoundsAreSilentAndReportedOncePerPath) {
    std::vector<std::string> lines;
    auto old = setLogSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(audio->playEffect("sounds/none.ogg"), 0u);
    EXPECT_EQ(audio->playEffect("sounds/none.ogg"), 0u);
    audio->playBackgroundMusic("sounds/none_music.ogg", true);
    audio->playBackgroundMusic("sounds/none_music.ogg", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->playEffect(""), 0u);
    // The sink writes to a local vector, so the old one goes back before that vector is destroyed.
    setLogSink(old);
    EXPECT_EQ(lines.size(), 2u);
}

// An unknown driver name makes opening fail on any machine, with or without a sound card. The
// caller still gets a usable player, and the single log line is the only sign of the fallback.
TEST(SdlAudioOpen, NoAudioDeviceGivesASilentPlayerAndALogLine) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> lines;
    auto old = setLogSink([&](const std::string& l) { lines.push_back(l); });
    auto audio = SdlAudioEngine::open();
    setLogSink(old);
    ASSERT_NE(audio, nullptr);
    EXPECT_NE(dynamic_cast<NullAudioEngine*>(audio.get()), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("silently"), std::string::npos);
}

} // namespace
