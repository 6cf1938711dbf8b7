/*
 * Maps sound numbers to file paths through fixed tables and plays them on the current audio
 * engine, subject to two on/off settings. The typed play methods look up a path and hand it to
 * playEffect(), which holds the effects check; music goes through playBGM(), which checks its own
 * flag. init() preloads the files and reads both flags from QebSaveData, and the toggles write
 * them back, so the choice lasts beyond the run. The path getters use only the tables and need
 * neither init() nor an instance.
 */
#include "game/foundation/SoundManager.h"

#include <algorithm>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "game/foundation/QebSaveData.h"
#include "game/foundation/SharedInstance.h"

namespace {

engine::AudioEngine* audio() {
    return engine::AudioEngine::current();
}

// N comes from the table itself, so the range follows when rows are added. A number outside the
// table and a null row give the same nullptr, and callers need only one test.
template <size_t N> const char* lookup(const char* const (&table)[N], int value) {
    if (value < 0 || static_cast<size_t>(value) >= N) return nullptr;
    return table[value];
}

// The row position is the enum value, so the null rows must stay: removing row 2 would make
// BGM_BATTLE3_4 play the music of BGM_BATTLE5. New music goes at the end or into a null row.
const char* const kMusic[] = {
    "sounds/ogg/Scene/music_cinma.ogg",     // BGM_CINEMA
    "sounds/ogg/Scene/music_scene.ogg",     // BGM_SCENE
    nullptr,                                // 2
    "sounds/ogg/Scene/music_battle3_4.ogg", // BGM_BATTLE3_4
    "sounds/ogg/Scene/music_battle5.ogg",   // BGM_BATTLE5
    "sounds/ogg/Scene/music_battle1_2.ogg", // BGM_BATTLE1_2
    nullptr,                                // 6
    "sounds/ogg/Scene/sound_showboss.ogg",  // BGM_SHOWBOSS
    "sounds/ogg/Scene/music_3battle1.ogg",  // BGM_RAID1
    "sounds/ogg/Scene/music_3battle2.ogg",  // BGM_RAID2
    "sounds/ogg/Scene/music_3battle3.ogg",  // BGM_RAID3
};

// Indexed by PLAYER value; the two null rows keep PANDA_SKILL1 at 5.
const char* const kPlayer[] = {
    "sounds/ogg/RoleAttack/sound_panda_attack_1.ogg", // PANDA_ATTACK_1
    "sounds/ogg/RoleAttack/sound_panda_attack_2.ogg", // PANDA_ATTACK_2
    "sounds/ogg/RoleAttack/sound_panda_attack_3.ogg", // PANDA_ATTACK_3
    nullptr,
    nullptr,
    "sounds/ogg/RoleAttack/sound_panda_skill1.ogg", // PANDA_SKILL1
    "sounds/ogg/RoleAttack/sound_panda_skill2.ogg", // PANDA_SKILL2
    "sounds/ogg/RoleAttack/sound_panda_skill3.ogg", // PANDA_SKILL3
    "sounds/ogg/RoleAttack/sound_panda_skill4.ogg", // PANDA_SKILL4
};

// Indexed by COMMONATTACK value; the gaps keep ADD_HP at 3 and HIT_MOB at 7.
const char* const kCommonAttack[] = {
    "sounds/ogg/CommonAttack/hit_0.ogg", // HIT_0
    nullptr,
    nullptr,
    "sounds/ogg/CommonAttack/sound_addhp.ogg", // ADD_HP
    nullptr,
    nullptr,
    nullptr,
    "sounds/ogg/CommonAttack/HitMob.ogg", // HIT_MOB
};

// Indexed by COMMON value; row 8 is held empty so that REVIVE stays at 9.
const char* const kCommon[] = {
    "sounds/ogg/Common/sound_battle_buygold.ogg",     // BUY_GOLD
    "sounds/ogg/Common/sound_battle_getgold.ogg",     // GET_GOLD
    "sounds/ogg/Common/sound_changescene.ogg",        // CHANGE_SCENE
    "sounds/ogg/Common/sound_chengjiu.ogg",           // ACHIEVEMENT
    "sounds/ogg/Common/sound_click.ogg",              // CLICK
    "sounds/ogg/Common/sound_click_levelup.ogg",      // CLICK_LEVELUP
    "sounds/ogg/Common/sound_Fight.ogg",              // FIGHT
    "sounds/ogg/Common/sound_getmon.ogg",             // GET_MON
    nullptr,                                          // 8
    "sounds/ogg/Common/sound_revive.ogg",             // REVIVE
    "sounds/ogg/Common/sound_battle_gettreasure.ogg", // GET_TREASURE
    "sounds/ogg/Common/sound_levelup_success.ogg",    // LEVELUP_SUCCESS
    "sounds/ogg/Common/sound_lose.ogg",               // LOSE
    "sounds/ogg/Common/sound_release_skill.ogg",      // RELEASE_SKILL
    "sounds/ogg/Common/sound_sell_equip.ogg",         // SELL_EQUIP
    "sounds/ogg/Common/sound_skill_up.ogg",           // SKILL_UP
    "sounds/ogg/Common/sound_start_game.ogg",         // START_GAME
    "sounds/ogg/Common/sound_wear_equip.ogg",         // WEAR_EQUIP
    "sounds/ogg/Common/sound_win.ogg",                // WIN
};

// The order the music is preloaded in.
const SoundManager::BACKGROUND kMusicPreloadOrder[] = {
    SoundManager::BGM_CINEMA,    SoundManager::BGM_SCENE,   SoundManager::BGM_BATTLE1_2,
    SoundManager::BGM_BATTLE3_4, SoundManager::BGM_BATTLE5, SoundManager::BGM_SHOWBOSS,
    SoundManager::BGM_RAID1,     SoundManager::BGM_RAID2,   SoundManager::BGM_RAID3,
};

} // namespace

SoundManager* SoundManager::getInstance() {
    return SharedInstance<SoundManager>::get(SharedKind::State, [] { return new SoundManager(); });
}

void SoundManager::destroyInstance() {
    SharedInstance<SoundManager>::destroy();
}

const char* SoundManager::getBGMFile(int music) {
    return lookup(kMusic, music);
}
const char* SoundManager::getPlayerSoundFile(int sound) {
    return lookup(kPlayer, sound);
}
const char* SoundManager::getCommonAttackSoundFile(int sound) {
    return lookup(kCommonAttack, sound);
}
const char* SoundManager::getCommonSoundFile(int sound) {
    return lookup(kCommon, sound);
}

// Lists music first, then common, player and attack sounds, each in table order. Null rows are
// left out, and a path used by several rows is listed once, compared by its characters.
std::vector<std::string> SoundManager::getAllSoundFiles() {
    std::vector<std::string> files;
    auto add = [&files](const char* file) {
        if (file && std::find(files.begin(), files.end(), file) == files.end()) files.emplace_back(file);
    };
    for (const char* file : kMusic)
        add(file);
    for (const char* file : kCommon)
        add(file);
    for (const char* file : kPlayer)
        add(file);
    for (const char* file : kCommonAttack)
        add(file);
    return files;
}

void SoundManager::init() {
    // The order list names only music that has a file, so there is no null test here, unlike in
    // the loops below. An entry added to the list needs a path in kMusic.
    for (auto music : kMusicPreloadOrder)
        audio()->preloadBackgroundMusic(getBGMFile(music));
    for (const char* file : kCommon)
        if (file) audio()->preloadEffect(file);
    for (const char* file : kPlayer)
        if (file) audio()->preloadEffect(file);
    for (const char* file : kCommonAttack)
        if (file) audio()->preloadEffect(file);
    // Preloading does not depend on the settings, so turning sound on later finds the files
    // already requested. Both settings count as on when nothing has been saved yet.
    auto* save = QebSaveData::getInstance();
    _effectsOn = save->getBoolForKey(kEffectSettingKey, true);
    _musicOn = save->getBoolForKey(kMusicSettingKey, true);
}

// With music off this stops what is playing instead of just ignoring the call. With music on, a
// number without a file leaves the current music running.
void SoundManager::playBGM(BACKGROUND music) {
    if (!_musicOn) {
        audio()->stopBackgroundMusic();
        return;
    }
    if (const char* file = getBGMFile(music)) audio()->playBackgroundMusic(file, true);
}

void SoundManager::stopBGM() {
    audio()->stopBackgroundMusic();
}

// Gives 0 when effects are off or there is no file, so nothing is started; the methods below pass
// a failed lookup straight in.
unsigned int SoundManager::playEffect(const char* file, bool loop) {
    if (!_effectsOn || !file) return 0;
    return audio()->playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

unsigned int SoundManager::playPlayerSound(PLAYER sound) {
    return playEffect(getPlayerSoundFile(sound), false);
}

// Silent for every monster, whatever the setting; 0 is the same result playEffect() gives when it
// starts nothing.
unsigned int SoundManager::playMonsterSound(MONSTER) {
    return 0;
}

unsigned int SoundManager::playCommonAttackSound(COMMONATTACK sound) {
    return playEffect(getCommonAttackSoundFile(sound), false);
}

// Looping is honoured for GET_GOLD alone: CLICK with loop set still plays once.
unsigned int SoundManager::playCommonSound(COMMON sound, bool loop) {
    return playEffect(getCommonSoundFile(sound), loop && sound == GET_GOLD);
}

void SoundManager::stopAllSoundEffects() {
    audio()->stopAllEffects();
}

// The flag is flipped before the click, since playEffect() tests it: turning effects on is
// confirmed by a sound, turning them off is silent. Effects already playing are not stopped here;
// that is what stopAllSoundEffects() does.
bool SoundManager::toggleEffects() {
    _effectsOn = !_effectsOn;
    QebSaveData::getInstance()->setBoolForKey(kEffectSettingKey, _effectsOn);
    if (_effectsOn) playCommonSound(CLICK);
    return _effectsOn;
}

// The caller passes the screen's music because no record is kept of what was last asked for, and
// playBGM() drops requests made while music is off. The flag must change before playBGM() runs, or
// that call would stop the music instead of starting it.
bool SoundManager::toggleMusic(BACKGROUND screenMusic) {
    _musicOn = !_musicOn;
    if (!_musicOn) stopBGM();
    QebSaveData::getInstance()->setBoolForKey(kMusicSettingKey, _musicOn);
    if (_musicOn) playBGM(screenMusic);
    return _musicOn;
}
