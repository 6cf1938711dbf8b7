/*
 * Controls what a slot shows: one of its displays, chosen by index or name, a display with another
 * sub-texture, or an override picture. A refused change returns false and leaves the earlier state
 * in place.
 */
#include "engine/armature/Slot.h"

#include "engine/armature/Armature.h"
#include "engine/core/Log.h"
#include "engine/core/TextureCache.h"

namespace engine {

const Slot::Display* Slot::getDisplay(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _displays.size()) return nullptr;
    return &_displays[static_cast<size_t>(index)];
}

bool Slot::changeDisplayWithIndex(int index) {
    // The size is cast to int because -1, meaning no picture, would turn into a huge value in an
    // unsigned comparison.
    if (index < -1 || index >= static_cast<int>(_displays.size())) {
        log("Slot '%s': no display %d (it has %zu)", _name.c_str(), index, _displays.size());
        return false;
    }
    _displayIndex = index;
    return true;
}

bool Slot::changeDisplayWithName(const std::string& subTexture) {
    for (size_t i = 0; i < _displays.size(); ++i) {
        // The first match wins. A miss is not logged, as Bone tries the name on all its slots.
        if (_displays[i].texture == subTexture) {
            _displayIndex = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool Slot::replaceDisplayTexture(int index, const std::string& subTexture) {
    if (!_armature || index < 0 || static_cast<size_t>(index) >= _displays.size()) {
        logWarning("Slot '%s': cannot replace display %d", _name.c_str(), index);
        return false;
    }
    // Copied first because resolveDisplay works on this slot's entry and may have altered it
    // before failing.
    Display before = _displays[static_cast<size_t>(index)];
    if (!_armature->resolveDisplay(subTexture, this, index)) {
        _displays[static_cast<size_t>(index)] = before; // keep what it showed
        return false;
    }
    return true;
}

bool Slot::setTexture(const std::string& picturePath) {
    if (picturePath.empty()) {
        _overridePicture.clear();
        _overrideSize = Size::ZERO;
        return true;
    }
    // The size is read before any member changes, so an unreadable picture leaves the previous
    // override intact.
    std::optional<Size> size = TextureCache::getInstance()->getPictureSize(picturePath);
    if (!size) {
        logWarning("Slot '%s': picture '%s' cannot be read; the slot keeps its texture", _name.c_str(),
            picturePath.c_str());
        return false;
    }
    _overridePicture = picturePath;
    _overrideSize = *size;
    return true;
}

} // namespace engine
