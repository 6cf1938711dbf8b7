#pragma once
// The one place that plays music and sound effects. Callers name a sound by its enumeration value;
// the manager maps it to an Ogg Vorbis file under "sounds/ogg/" and hands it to the current audio
// player. Two player settings, "soundEffect" and "soundBG" (plain store entries, on by default),
// switch effects and music; both are off until init() reads them.

#include <string>
#include <vector>

class SoundManager {
public:
    // Background music, always looped. 2 and 6 change nothing.
    enum BACKGROUND {
        BGM_CINEMA = 0,
        BGM_SCENE = 1,
        BGM_UNUSED_2 = 2,
        BGM_BATTLE3_4 = 3,
        BGM_BATTLE5 = 4,
        BGM_BATTLE1_2 = 5,
        BGM_UNUSED_6 = 6,
        BGM_SHOWBOSS = 7,
        BGM_RAID1 = 8,
        BGM_RAID2 = 9,
        BGM_RAID3 = 10,
    };
    // The hero's effects.
    enum PLAYER {
        PANDA_ATTACK_1 = 0,
        PANDA_ATTACK_2 = 1,
        PANDA_ATTACK_3 = 2,
        PANDA_SKILL1 = 5,
        PANDA_SKILL2 = 6,
        PANDA_SKILL3 = 7,
        PANDA_SKILL4 = 8,
    };
    // Monsters have no sounds of their own; playMonsterSound accepts any value and plays nothing.
    enum MONSTER {
        MONSTER_SOUND_0 = 0,
    };
    // Hit effects.
    enum COMMONATTACK {
        HIT_0 = 0,
        ADD_HP = 3,
        HIT_MOB = 7,
    };
    // Interface and event effects. 8 plays nothing.
    enum COMMON {
        BUY_GOLD = 0,
        GET_GOLD = 1,
        CHANGE_SCENE = 2,
        ACHIEVEMENT = 3,
        CLICK = 4,
        CLICK_LEVELUP = 5,
        FIGHT = 6,
        GET_MON = 7,
        COMMON_UNUSED_8 = 8,
        REVIVE = 9,
        GET_TREASURE = 10,
        LEVELUP_SUCCESS = 11,
        LOSE = 12,
        RELEASE_SKILL = 13,
        SELL_EQUIP = 14,
        SKILL_UP = 15,
        START_GAME = 16,
        WEAR_EQUIP = 17,
        WIN = 18,
    };

    static constexpr const char* kEffectSettingKey = "soundEffect";
    static constexpr const char* kMusicSettingKey = "soundBG";

    static SoundManager* getInstance();
    static void destroyInstance();

    // Preloads every file and reads the two settings.
    void init();

    // Music on: plays the value's file, looping. Music off: stops the music.
    void playBGM(BACKGROUND music);
    void stopBGM();
    // Effects play once, with pitch 1, pan 0 and gain 1; each returns the effect id (0 when
    // nothing played).
    unsigned int playPlayerSound(PLAYER sound);
    unsigned int playMonsterSound(MONSTER sound);
    unsigned int playCommonAttackSound(COMMONATTACK sound);
    // Only GET_GOLD loops (when loop is true); every other value plays once.
    unsigned int playCommonSound(COMMON sound, bool loop = false);
    void stopAllSoundEffects();

    // The toggles behind the screens' "soundOn" and "bgMusicOn" widgets; each returns the new
    // state (the screen tints its widget white when on, grey (100, 100, 100) when off).
    // Switching effects on plays CLICK.
    bool toggleEffects();
    // Switching music off stops it; switching it on restarts the screen's music.
    bool toggleMusic(BACKGROUND screenMusic);

    [[nodiscard]] bool getIsEffectsOn() const { return _effectsOn; }
    [[nodiscard]] bool getIsMusicOn() const { return _musicOn; }

    // The file of each value, or nullptr when the value plays nothing.
    static const char* getBGMFile(int music);
    static const char* getPlayerSoundFile(int sound);
    static const char* getCommonAttackSoundFile(int sound);
    static const char* getCommonSoundFile(int sound);
    // Every file the manager can play (music, then the effects), each once.
    static std::vector<std::string> getAllSoundFiles();

private:
    SoundManager() = default;
    unsigned int playEffect(const char* file, bool loop);

    bool _effectsOn = false;
    bool _musicOn = false;
};
