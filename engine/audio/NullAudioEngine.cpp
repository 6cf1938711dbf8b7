/*
 * Keeps a history of requests apart from the state of what is playing, so clearRecord can empty
 * the first without disturbing the second.
 */
#include "engine/audio/NullAudioEngine.h"

#include <algorithm>

namespace engine {

void NullAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    _music = path;
    _musicLoop = loop;
    // An empty path is still recorded as a start but leaves no music playing. Replacing music does
    // not count as a stop.
    _musicPlaying = !path.empty();
    _musicStarts.push_back(path);
}

void NullAudioEngine::stopBackgroundMusic() {
    if (_musicPlaying) ++_musicStops;
    _musicPlaying = false;
}

unsigned int NullAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                         float gain) {
    if (path.empty()) return 0;
    // Ids begin at 1, leaving 0 to mean nothing was played.
    Effect e{_nextId++, path, loop, pitch, pan, gain};
    _played.push_back(e);
    if (loop) _looping.push_back(e);
    return e.id;
}

void NullAudioEngine::stopEffect(unsigned int id) {
    std::erase_if(_looping, [id](const Effect& e) { return e.id == id; });
}

bool NullAudioEngine::isEffectPlaying(unsigned int id) const {
    return std::any_of(_looping.begin(), _looping.end(), [id](const Effect& e) { return e.id == id; });
}

void NullAudioEngine::clearRecord() {
    _musicStarts.clear();
    _musicStops = 0;
    _preloadedMusic.clear();
    _preloadedEffects.clear();
    _played.clear();
}

} // namespace engine
