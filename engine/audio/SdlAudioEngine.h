#pragma once
// The audio player on SDL_mixer: one music stream (Ogg files streamed from disk) and mixing
// channels for the effects (decoded once per path and kept). An effect's id stays valid until
// its channel is reused; stopping an id that already finished does nothing. Pitch is not
// supported by the mixer and ignored; pan and gain are applied per channel.
//
// open() gives this player when an audio device opens, else (with a log line) a silent
// NullAudioEngine, so the game plays on without sound.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlAudioEngine : public AudioEngine {
public:
    static constexpr int kChannels = 32;
    // Effects larger than this are not loaded (decoded sounds live in memory).
    static constexpr size_t kMaxEffectBytes = 16u << 20;

    [[nodiscard]] static std::unique_ptr<AudioEngine> open();
    ~SdlAudioEngine() override;

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    [[nodiscard]] bool isBackgroundMusicPlaying() const override;

    void preloadEffect(const std::string& path) override;
    unsigned int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f) override;
    void stopEffect(unsigned int id) override;
    void stopAllEffects() override;

    void pauseAll() override;
    void resumeAll() override;

private:
    SdlAudioEngine() = default;
    Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);

    std::map<std::string, Mix_Music*> _music; // null: missing, logged once
    std::map<std::string, Mix_Chunk*> _chunks;
    std::vector<unsigned int> _channelIds; // the id of the effect last started on each channel
    unsigned int _nextId = 1;
};

} // namespace engine
