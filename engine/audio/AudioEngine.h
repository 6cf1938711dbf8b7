#pragma once
// The audio player the game plays through: one background-music channel and any number of
// effects, each effect named by its file path and identified by the id playEffect returns.
// The current player is a NullAudioEngine until the app installs a real backend.

#include <memory>
#include <string>

namespace engine {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    // Never null.
    static AudioEngine* current();
    // Installs a player (null restores a NullAudioEngine). Returns the previous one.
    static std::unique_ptr<AudioEngine> setCurrent(std::unique_ptr<AudioEngine> engine);

    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    // Replaces whatever music is playing.
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    [[nodiscard]] virtual bool isBackgroundMusicPlaying() const = 0;

    virtual void preloadEffect(const std::string& path) = 0;
    // A looping effect plays until stopped. Returns the effect's id (0 when it could not play).
    virtual unsigned int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                                    float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void stopAllEffects() = 0;

    // Music and effects together (the app going to the background, the engine pausing).
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
};

} // namespace engine
