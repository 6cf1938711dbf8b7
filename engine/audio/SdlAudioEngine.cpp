/*
 * Plays music and effects through SDL_mixer, loading each path on first use and keeping the result
 * until the engine is destroyed. Effects go to whichever mixer channel is free, and _channelIds
 * records which id was last started there; stopEffect searches that table to turn an id back into
 * a channel. The destructor undoes what open set up, so the engine must outlive any use of the
 * mixer.
 */
#include "engine/audio/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/NullAudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<AudioEngine> SdlAudioEngine::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("SdlAudioEngine: no audio (%s); the game plays silently", SDL_GetError());
        return std::make_unique<NullAudioEngine>();
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("SdlAudioEngine: no audio device (%s); the game plays silently", Mix_GetError());
        // The subsystems started above are shut down again, since the silent player has no
        // destructor work to do it later.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<NullAudioEngine>();
    }
    int channels = Mix_AllocateChannels(kChannels);
    std::unique_ptr<SdlAudioEngine> engine(new SdlAudioEngine());
    // Sized by the number of channels actually allocated, so a channel number indexes the table
    // directly; 0 marks a channel with no effect.
    engine->_channelIds.assign(static_cast<size_t>(std::max(channels, 0)), 0);
    return engine;
}

SdlAudioEngine::~SdlAudioEngine() {
    // Playback stops before the sounds are freed, and they are freed before the device closes.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [p, m] : _music)
        if (m) Mix_FreeMusic(m);
    for (auto& [p, c] : _chunks)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Music* SdlAudioEngine::music(const std::string& path) {
    auto it = _music.find(path);
    if (it != _music.end()) return it->second;
    Mix_Music* m = nullptr;
    auto* files = FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        logWarning("SdlAudioEngine: music %s is missing", path.c_str());
    } else {
        m = Mix_LoadMUS(files->fullPathForFilename(path).c_str());
        if (!m) logWarning("SdlAudioEngine: music %s cannot be read: %s", path.c_str(), Mix_GetError());
    }
    // Failures are cached as null too, so a missing file is logged once and is not looked for
    // again, even if it appears later.
    _music[path] = m;
    return m;
}

Mix_Chunk* SdlAudioEngine::chunk(const std::string& path) {
    auto it = _chunks.find(path);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* c = nullptr;
    if (auto bytes = FileUtils::getInstance()->readFile(path, kMaxEffectBytes)) {
        // The stream reads straight from bytes without copying. That is enough because
        // Mix_LoadWAV_RW decodes into its own memory before bytes goes, and its argument 1 closes
        // the stream.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        c = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!c) logWarning("SdlAudioEngine: effect %s cannot be read: %s", path.c_str(), Mix_GetError());
    } else {
        logWarning("SdlAudioEngine: effect %s is missing", path.c_str());
    }
    _chunks[path] = c;
    return c;
}

void SdlAudioEngine::preloadBackgroundMusic(const std::string& path) {
    if (!path.empty()) (void)music(path);
}

void SdlAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    Mix_Music* m = path.empty() ? nullptr : music(path);
    // The old music stops even when the new path is empty or failed to load.
    Mix_HaltMusic();
    if (m && Mix_PlayMusic(m, loop ? -1 : 1) != 0)
        logWarning("SdlAudioEngine: cannot play %s: %s", path.c_str(), Mix_GetError());
}

void SdlAudioEngine::stopBackgroundMusic() {
    Mix_HaltMusic();
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
    return Mix_PlayingMusic() != 0;
}

void SdlAudioEngine::preloadEffect(const std::string& path) {
    if (!path.empty()) (void)chunk(path);
}

unsigned int SdlAudioEngine::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan,
                                        float gain) {
    Mix_Chunk* c = path.empty() ? nullptr : chunk(path);
    if (!c) return 0;
    // The last argument counts extra repeats, so 0 plays once, unlike the 1 used for music.
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || static_cast<size_t>(ch) >= _channelIds.size()) return 0; // every channel busy
    // clamp would let NaN through to lround, so non-finite values are replaced first. A gain of
    // 0.5 becomes volume 64 of 128.
    float g = std::isfinite(gain) ? std::clamp(gain, 0.f, 1.f) : 1.f;
    Mix_Volume(ch, static_cast<int>(std::lround(g * MIX_MAX_VOLUME)));
    float p = std::isfinite(pan) ? std::clamp(pan, -1.f, 1.f) : 0.f;
    // Left and right add up to 255: pan -1 gives 255/0, 0 gives 127/128 and 1 gives 0/255.
    auto right = static_cast<Uint8>(std::lround(127.5f * (1.f + p)));
    Mix_SetPanning(ch, static_cast<Uint8>(255 - right), right);
    unsigned int id = _nextId++;
    // On wrap-around 0 is skipped, as it means failure to callers.
    if (_nextId == 0) _nextId = 1;
    _channelIds[static_cast<size_t>(ch)] = id;
    return id;
}

void SdlAudioEngine::stopEffect(unsigned int id) {
    // Without this, id 0 would match each unused channel in the table.
    if (id == 0) return;
    for (size_t ch = 0; ch < _channelIds.size(); ++ch) {
        if (_channelIds[ch] == id) {
            Mix_HaltChannel(static_cast<int>(ch));
            _channelIds[ch] = 0;
        }
    }
}

void SdlAudioEngine::stopAllEffects() {
    Mix_HaltChannel(-1);
    std::fill(_channelIds.begin(), _channelIds.end(), 0);
}

void SdlAudioEngine::pauseAll() {
    Mix_PauseMusic();
    Mix_Pause(-1);
}

void SdlAudioEngine::resumeAll() {
    Mix_ResumeMusic();
    Mix_Resume(-1);
}

} // namespace engine
