/*
 * Checks the player that makes no sound but keeps records of what it was asked to play, and the
 * process-wide slot that holds the current player. Each of the first two tests builds its own
 * player, while the last one swaps the shared slot and empties it again before it ends.
 */
#include "engine/audio/NullAudioEngine.h"

#include <gtest/gtest.h>

using engine::AudioEngine;
using engine::NullAudioEngine;

namespace {

TEST(NullAudioEngine, LoopingEffectsPlayUntilStoppedAndOneShotsOnlyCountAsPlayed) {
    NullAudioEngine audio;
    unsigned once = audio.playEffect("click.ogg");
    unsigned loop1 = audio.playEffect("gold.ogg", true, 1.0f, 0.0f, 0.5f);
    unsigned loop2 = audio.playEffect("gold.ogg", true);
    EXPECT_NE(once, 0u);
    EXPECT_NE(loop1, loop2);
    EXPECT_EQ(audio.playedEffects().size(), 3u);
    EXPECT_EQ(audio.playedEffects()[1].gain, 0.5f);
    EXPECT_FALSE(audio.isEffectPlaying(once));
    EXPECT_TRUE(audio.isEffectPlaying(loop1));
    audio.stopEffect(loop1);
    EXPECT_FALSE(audio.isEffectPlaying(loop1));
    EXPECT_TRUE(audio.isEffectPlaying(loop2));
    audio.stopAllEffects();
    EXPECT_TRUE(audio.playingEffects().empty());
    // An empty name starts nothing and gives 0, the value no started effect returns here.
    EXPECT_EQ(audio.playEffect(""), 0u);
}

TEST(NullAudioEngine, MusicIsOneChannel) {
    NullAudioEngine audio;
    audio.playBackgroundMusic("a.ogg", true);
    audio.playBackgroundMusic("b.ogg", false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "b.ogg");
    EXPECT_FALSE(audio.musicLoops());
    audio.stopBackgroundMusic();
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Two stops count as one because the second finds nothing playing; replacing a.ogg by b.ogg
    // was not counted either.
    EXPECT_EQ(audio.musicStops(), 1);
    EXPECT_EQ(audio.musicStarts(), (std::vector<std::string>{"a.ogg", "b.ogg"}));
}

TEST(AudioEngine, CurrentDefaultsToTheNullPlayer) {
    EXPECT_NE(dynamic_cast<NullAudioEngine*>(AudioEngine::current()), nullptr);
    // The raw pointer is kept only for comparison, since setCurrent takes ownership on the next
    // line.
    auto* mine = new NullAudioEngine;
    AudioEngine::setCurrent(std::unique_ptr<AudioEngine>(mine));
    EXPECT_EQ(AudioEngine::current(), mine);
    // Passing null hands the installed player back, and current() still returns a player
    // afterwards.
    auto old = AudioEngine::setCurrent(nullptr);
    EXPECT_EQ(old.get(), mine);
    EXPECT_NE(AudioEngine::current(), nullptr);
}

} // namespace
