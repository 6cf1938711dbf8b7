#pragma once
// A silent player that records what it was asked to do, for tests and headless runs.
// A one-shot effect counts as played and finishes at once; a looping one stays playing until it is
// stopped.

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

class NullAudioEngine : public AudioEngine {
public:
    struct Effect {
        unsigned int id;
        std::string path;
        bool loop;
        float pitch;
        float pan;
        float gain;
    };

    void preloadBackgroundMusic(const std::string& path) override { _preloadedMusic.push_back(path); }
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    [[nodiscard]] bool isBackgroundMusicPlaying() const override { return _musicPlaying; }

    void preloadEffect(const std::string& path) override { _preloadedEffects.push_back(path); }
    unsigned int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f) override;
    void stopEffect(unsigned int id) override;
    void stopAllEffects() override { _looping.clear(); }

    void pauseAll() override { _paused = true; }
    void resumeAll() override { _paused = false; }

    // The music last started (kept after it stops), its loop flag, and every start in order.
    [[nodiscard]] const std::string& currentMusic() const { return _music; }
    [[nodiscard]] bool musicLoops() const { return _musicLoop; }
    [[nodiscard]] const std::vector<std::string>& musicStarts() const { return _musicStarts; }
    [[nodiscard]] int musicStops() const { return _musicStops; }
    [[nodiscard]] const std::vector<std::string>& preloadedMusic() const { return _preloadedMusic; }
    [[nodiscard]] const std::vector<std::string>& preloadedEffects() const { return _preloadedEffects; }
    // Every effect played, in order.
    [[nodiscard]] const std::vector<Effect>& playedEffects() const { return _played; }
    // The effects still playing: the looping ones not yet stopped.
    [[nodiscard]] const std::vector<Effect>& playingEffects() const { return _looping; }
    [[nodiscard]] bool isEffectPlaying(unsigned int id) const;
    [[nodiscard]] bool isPaused() const { return _paused; }
    // Forgets what was recorded (not what is playing).
    void clearRecord();

private:
    std::string _music;
    bool _musicLoop = false;
    bool _musicPlaying = false;
    int _musicStops = 0;
    bool _paused = false;
    unsigned int _nextId = 1;
    std::vector<std::string> _musicStarts;
    std::vector<std::string> _preloadedMusic;
    std::vector<std::string> _preloadedEffects;
    std::vector<Effect> _played;
    std::vector<Effect> _looping;
};

} // namespace engine
