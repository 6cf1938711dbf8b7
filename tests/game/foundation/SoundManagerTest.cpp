/*
 * Runs the sound manager against a recording audio engine and checks which file paths reach it, in
 * what order and whether they loop. Two stored switches, one for effects and one for music, decide
 * whether a play call gets through. The manager takes them over in init, which also preloads the
 * files, and its toggles write them back, so a setting has to be stored before init to count. Each
 * case then makes its calls and reads the result from the recorder or the stored settings.
 */
#include "game/foundation/SoundManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/NullAudioEngine.h"
#include "game/foundation/QebSaveData.h"

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine takes ownership through the unique_ptr below; the fixture keeps a plain
        // pointer to read the record and must not delete it.
        audio = new engine::NullAudioEngine;
        engine::AudioEngine::setCurrent(std::unique_ptr<engine::AudioEngine>(audio));
    }
    void TearDown() override {
        // The manager goes first, while an engine is still set; clearing the engine then frees the
        // recorder, and audio must not be used after that.
        SoundManager::destroyInstance();
        engine::AudioEngine::setCurrent(nullptr);
    }
    // Gives a manager that is ready to play with the chosen switches. They are stored before init
    // because init reads them, and the record is cleared afterwards so that a case counts its own
    // calls and not those made by init.
    SoundManager* started(bool effects = true, bool music = true) {
        QebSaveData::getInstance()->setBoolForKey("soundEffect", effects);
        QebSaveData::getInstance()->setBoolForKey("soundBG", music);
        auto* s = SoundManager::getInstance();
        s->init();
        audio->clearRecord();
        return s;
    }
    engine::NullAudioEngine* audio = nullptr;
};

TEST_F(SoundManagerTest, EveryValueNamesItsFileAndTheGapsPlayNothing) {
    // The four lookups have the same signature, so a function pointer lets one table cover them
    // all. A null file marks a value that names no sound.
    struct Case {
        const char* (*lookup)(int);
        int value;
        const char* file;
    };
    // The values without a file lie both between named ones, such as 2 and 6 for music, and
    // outside them, such as -1 and 11. A lookup has to answer null for either kind.
    const Case cases[] = {
        {SoundManager::getBGMFile, SoundManager::BGM_CINEMA, "sounds/ogg/Scene/music_cinma.ogg"},
        {SoundManager::getBGMFile, SoundManager::BGM_SCENE, "sounds/ogg/Scene/music_scene.ogg"},
        {SoundManager::getBGMFile, 2, nullptr},
        {SoundManager::getBGMFile, SoundManager::BGM_BATTLE3_4, "sounds/ogg/Scene/music_battle3_4.ogg"},
        {SoundManager::getBGMFile, SoundManager::BGM_BATTLE5, "sounds/ogg/Scene/music_battle5.ogg"},
        {SoundManager::getBGMFile, SoundManager::BGM_BATTLE1_2, "sounds/ogg/Scene/music_battle1_2.ogg"},
        {SoundManager::getBGMFile, 6, nullptr},
        {SoundManager::getBGMFile, SoundManager::BGM_SHOWBOSS, "sounds/ogg/Scene/sound_showboss.ogg"},
        {SoundManager::getBGMFile, SoundManager::BGM_RAID1, "sounds/ogg/Scene/music_3battle1.ogg"},
        {SoundManager::getBGMFile, SoundManager::BGM_RAID2, "sounds/ogg/Scene/music_3battle2.ogg"},
        {SoundManager::getBGMFile, SoundManager::BGM_RAID3, "sounds/ogg/Scene/music_3battle3.ogg"},
        {SoundManager::getBGMFile, 11, nullptr},
        {SoundManager::getBGMFile, -1, nullptr},
        {SoundManager::getPlayerSoundFile, SoundManager::PANDA_ATTACK_1,
         "sounds/ogg/RoleAttack/sound_panda_attack_1.ogg"},
        {SoundManager::getPlayerSoundFile, SoundManager::PANDA_ATTACK_2,
         "sounds/ogg/RoleAttack/sound_panda_attack_2.ogg"},
        {SoundManager::getPlayerSoundFile, SoundManager::PANDA_ATTACK_3,
         "sounds/ogg/RoleAttack/sound_panda_attack_3.ogg"},
        {SoundManager::getPlayerSoundFile, 3, nullptr},
        {SoundManager::getPlayerSoundFile, 4, nullptr},
        {SoundManager::getPlayerSoundFile, SoundManager::PANDA_SKILL1,
         "sounds/ogg/RoleAttack/sound_panda_skill1.ogg"},
        {SoundManager::getPlayerSoundFile, SoundManager::PANDA_SKILL2,
         "sounds/ogg/RoleAttack/sound_panda_skill2.ogg"},
        {SoundManager::getPlayerSoundFile, SoundManager::PANDA_SKILL3,
         "sounds/ogg/RoleAttack/sound_panda_skill3.ogg"},
        {SoundManager::getPlayerSoundFile, SoundManager::PANDA_SKILL4,
         "sounds/ogg/RoleAttack/sound_panda_skill4.ogg"},
        {SoundManager::getPlayerSoundFile, 9, nullptr},
        {SoundManager::getCommonAttackSoundFile, SoundManager::HIT_0, "sounds/ogg/CommonAttack/hit_0.ogg"},
        {SoundManager::getCommonAttackSoundFile, 1, nullptr},
        {SoundManager::getCommonAttackSoundFile, SoundManager::ADD_HP,
         "sounds/ogg/CommonAttack/sound_addhp.ogg"},
        {SoundManager::getCommonAttackSoundFile, SoundManager::HIT_MOB, "sounds/ogg/CommonAttack/HitMob.ogg"},
        {SoundManager::getCommonAttackSoundFile, 8, nullptr},
        {SoundManager::getCommonSoundFile, SoundManager::BUY_GOLD,
         "sounds/ogg/Common/sound_battle_buygold.ogg"},
        {SoundManager::getCommonSoundFile, SoundManager::GET_GOLD,
         "sounds/ogg/Common/sound_battle_getgold.ogg"},
        {SoundManager::getCommonSoundFile, SoundManager::CHANGE_SCENE,
         "sounds/ogg/Common/sound_changescene.ogg"},
        {SoundManager::getCommonSoundFile, SoundManager::ACHIEVEMENT, "sounds/ogg/Common/sound_chengjiu.ogg"},
        {SoundManager::getCommonSoundFile, SoundManager::CLICK, "sounds/ogg/Common/sound_click.ogg"},
        {SoundManager::getCommonSoundFile, SoundManager::CLICK_LEVELUP,
         "sounds/ogg/Common/sound_click_levelup.ogg"},
        {SoundManager::getCommonSoundFile, SoundManager::FIGHT, "sounds/ogg/Common/sound_Fight.ogg"},
        {SoundManager::getCommonSoundFile, SoundManager::GET_MON, "sounds/ogg/Common/sound_getmon.ogg"},
        {SoundManager::getCommonSoundFile, 8, nullptr},
        {SoundManager::getCommonSoundFile, SoundManager::REVIVE, "sounds/ogg/Common/sound_revive.ogg"},
        {SoundManager::getCommonSoundFile, SoundManager::GET_TREASURE,
         "sounds/ogg/Common/sound_battle_gettreasure.ogg"},
        {SoundManager::getCommonSoundFile, SoundManager::LEVELUP_SUCCESS,
         "sounds/ogg/Common/sound_levelup_success.ogg"},
        {SoundManager::getCommonSoundFile, SoundManager::LOSE, "sounds/ogg/Common/sound_lose.ogg"},
        {SoundManager::getCommonSoundFile, SoundManager::RELEASE_SKILL,
         "sounds/ogg/Common/sound_release_skill.ogg"},
        {SoundManager::getCommonSoundFile, SoundManager::SELL_EQUIP,
         "sounds/ogg/Common/sound_sell_equip.ogg"},
        {SoundManager::getCommonSoundFile, SoundManager::SKILL_UP, "sounds/ogg/Common/sound_skill_up.ogg"},
        {SoundManager::getCommonSoundFile, SoundManager::START_GAME,
         "sounds/ogg/Common/sound_start_game.ogg"},
        {SoundManager::getCommonSoundFile, SoundManager::WEAR_EQUIP,
         "sounds/ogg/Common/sound_wear_equip.ogg"},
        {SoundManager::getCommonSoundFile, SoundManager::WIN, "sounds/ogg/Common/sound_win.ogg"},
        {SoundManager::getCommonSoundFile, 19, nullptr},
    };
    for (const auto& c : cases) {
        const char* got = c.lookup(c.value);
        if (c.file) {
            ASSERT_NE(got, nullptr) << c.value;
            // The lookups return C strings, so the characters are compared; EXPECT_EQ would
            // compare the addresses.
            EXPECT_STREQ(got, c.file);
        } else {
            EXPECT_EQ(got, nullptr) << c.value;
        }
    }
}

TEST_F(SoundManagerTest, InitPreloadsEverythingInOrderAndReadsTheSettings) {
    auto* s = SoundManager::getInstance();
    EXPECT_FALSE(s->getIsEffectsOn()); // off until init
    // A play call made before init is dropped, not kept for later: the record is still empty
    // afterwards.
    s->playCommonSound(SoundManager::CLICK);
    EXPECT_TRUE(audio->playedEffects().empty());
    s->init();
    EXPECT_TRUE(s->getIsEffectsOn()); // both on by default
    EXPECT_TRUE(s->getIsMusicOn());
    // Nine tracks, one for each music value that names a file. The list is compared in order, so
    // moving a track within the preload fails here.
    EXPECT_EQ(audio->preloadedMusic(),
              (std::vector<std::string>{
                  "sounds/ogg/Scene/music_cinma.ogg", "sounds/ogg/Scene/music_scene.ogg",
                  "sounds/ogg/Scene/music_battle1_2.ogg", "sounds/ogg/Scene/music_battle3_4.ogg",
                  "sounds/ogg/Scene/music_battle5.ogg", "sounds/ogg/Scene/sound_showboss.ogg",
                  "sounds/ogg/Scene/music_3battle1.ogg", "sounds/ogg/Scene/music_3battle2.ogg",
                  "sounds/ogg/Scene/music_3battle3.ogg"}));
    const auto& effects = audio->preloadedEffects();
    // 18 common sounds, 7 of the player and 3 common attack sounds, 28 in all: as many as the
    // lookups have files for. A sound that is given a file must be preloaded too, and this sum
    // raised.
    ASSERT_EQ(effects.size(), 18u + 7u + 3u);
    // A set drops duplicates, so equal sizes mean that no file is loaded twice.
    EXPECT_EQ(std::set<std::string>(effects.begin(), effects.end()).size(), effects.size());
    EXPECT_EQ(effects.front(), "sounds/ogg/Common/sound_battle_buygold.ogg");
    // The groups follow one another: indices 0 to 17 are the common sounds, the player's begin at
    // 18, and the attack sounds at 18 + 7 = 25.
    EXPECT_EQ(effects[18], "sounds/ogg/RoleAttack/sound_panda_attack_1.ogg");
    EXPECT_EQ(effects[25], "sounds/ogg/CommonAttack/hit_0.ogg");
}

TEST_F(SoundManagerTest, EffectsOffPlaysNothingAndSwitchingOnPlaysClick) {
    // Effects off, music on: the effects switch alone has to silence all four calls below, the
    // looped one included.
    auto* s = started(false, true);
    s->playCommonSound(SoundManager::CLICK);
    s->playPlayerSound(SoundManager::PANDA_SKILL1);
    s->playCommonAttackSound(SoundManager::HIT_MOB);
    s->playCommonSound(SoundManager::GET_GOLD, true);
    EXPECT_TRUE(audio->playedEffects().empty());

    // The toggle returns the new state and also stores it. The switch is already on when the click
    // is played, so the click gets through as the one recorded effect.
    EXPECT_TRUE(s->toggleEffects());
    // The default is the opposite of what is expected, here and below, so a setting that was not
    // stored fails the check.
    EXPECT_TRUE(QebSaveData::getInstance()->getBoolForKey("soundEffect", false));
    ASSERT_EQ(audio->playedEffects().size(), 1u);
    EXPECT_EQ(audio->playedEffects()[0].path, "sounds/ogg/Common/sound_click.ogg");
    EXPECT_FALSE(s->toggleEffects());
    EXPECT_FALSE(QebSaveData::getInstance()->getBoolForKey("soundEffect", true));
    EXPECT_EQ(audio->playedEffects().size(), 1u); // no click when switching off
}

TEST_F(SoundManagerTest, EffectsPlayOnceExceptALoopedGetGold) {
    auto* s = started();
    // A loop is asked for, but GET_GOLD is the one common sound here that honours it; the click is
    // recorded as a single play.
    s->playCommonSound(SoundManager::CLICK, true);
    s->playCommonSound(SoundManager::GET_GOLD, true);
    s->playCommonSound(SoundManager::GET_GOLD);
    s->playPlayerSound(SoundManager::PANDA_ATTACK_2);
    s->playCommonAttackSound(SoundManager::ADD_HP);
    // Zero is returned when nothing is played. The casts make values that have no file, 8 among
    // the common sounds and 3 among the player's, which must stay silent even with effects on.
    EXPECT_EQ(s->playMonsterSound(SoundManager::MONSTER_SOUND_0), 0u);
    EXPECT_EQ(s->playCommonSound(static_cast<SoundManager::COMMON>(8)), 0u);
    EXPECT_EQ(s->playPlayerSound(static_cast<SoundManager::PLAYER>(3)), 0u);

    const auto& played = audio->playedEffects();
    // Eight calls, three of them silent, leave five records. The second is the looped gold sound;
    // the third is the same file played once.
    ASSERT_EQ(played.size(), 5u);
    const bool loops[] = {false, true, false, false, false};
    for (size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i].loop, loops[i]) << played[i].path;
        EXPECT_EQ(played[i].pitch, 1.0f);
        EXPECT_EQ(played[i].pan, 0.0f);
        EXPECT_EQ(played[i].gain, 1.0f);
    }
    // Single plays are not listed as still playing, so the looped gold sound is what remains, and
    // it goes on until it is stopped.
    ASSERT_EQ(audio->playingEffects().size(), 1u);
    EXPECT_EQ(audio->playingEffects()[0].path, "sounds/ogg/Common/sound_battle_getgold.ogg");
    s->stopAllSoundEffects();
    EXPECT_TRUE(audio->playingEffects().empty());
}

TEST_F(SoundManagerTest, MusicLoopsStopsWhenOffAndTheGapsChangeNothing) {
    auto* s = started();
    s->playBGM(SoundManager::BGM_BATTLE1_2);
    EXPECT_EQ(audio->currentMusic(), "sounds/ogg/Scene/music_battle1_2.ogg");
    EXPECT_TRUE(audio->musicLoops());
    // A value without a file leaves the current track running instead of stopping it, so the count
    // of starts stays at one.
    s->playBGM(SoundManager::BGM_UNUSED_2);
    s->playBGM(static_cast<SoundManager::BACKGROUND>(6));
    EXPECT_EQ(audio->musicStarts().size(), 1u);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    // Switching off stops the music; playBGM then stops instead of starting.
    EXPECT_FALSE(s->toggleMusic(SoundManager::BGM_SCENE));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(QebSaveData::getInstance()->getBoolForKey("soundBG", true));
    s->playBGM(SoundManager::BGM_SCENE);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->musicStarts().size(), 1u);

    // Switching on restarts the screen's music.
    EXPECT_TRUE(s->toggleMusic(SoundManager::BGM_SCENE));
    // The battle track was the last to play, yet the scene track starts: the toggle takes the
    // track from its argument and does not remember the earlier one.
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->currentMusic(), "sounds/ogg/Scene/music_scene.ogg");
    EXPECT_TRUE(QebSaveData::getInstance()->getBoolForKey("soundBG", false));
    s->stopBGM();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(SoundManagerTest, MusicOffIsReadAtInit) {
    auto* s = started(true, false);
    // Started directly on the engine, past the manager, so that something is playing. This shows
    // that playBGM with music off actively stops the music and does not merely decline to start a
    // track.
    audio->playBackgroundMusic("something.ogg", true);
    s->playBGM(SoundManager::BGM_SCENE);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

} // namespace
