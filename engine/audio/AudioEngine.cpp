/*
 * Owns the one current player and creates a silent one lazily, when current() finds none.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/NullAudioEngine.h"

namespace engine {
namespace {
std::unique_ptr<AudioEngine>& installed() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}
} // namespace

AudioEngine* AudioEngine::current() {
    auto& engine = installed();
    if (!engine) engine = std::make_unique<NullAudioEngine>();
    return engine.get();
}

// Pointers obtained earlier from current() die with the returned owner, if the caller drops it.
std::unique_ptr<AudioEngine> AudioEngine::setCurrent(std::unique_ptr<AudioEngine> engine) {
    auto old = std::move(installed());
    installed() = std::move(engine);
    return old;
}

} // namespace engine
