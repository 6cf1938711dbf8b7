/*
 * Keeps the window's size and fullscreen flag in a small text file of key and value lines. load
 * reads the file and passes it through parse, which checks each line by itself; save writes what
 * toText builds in the same form.
 */
#include "engine/host/WindowMemory.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {

// Good lines count even when others are bad, and out is replaced either way. For a repeated key
// the last good line wins.
bool WindowMemory::parse(const std::string& text, WindowMemory* out) {
    bool ok = true;
    WindowMemory m;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        long long value = 0;
        std::string extra;
        if (!(words >> key)) continue;
        // Exactly one number must follow the key: "width 10x" reads 10, then finds "x" left over
        // and is rejected. A number too large for long long fails as well.
        if (!(words >> value) || (words >> extra)) {
            ok = false;
            continue;
        }
        // A value out of range leaves the field alone: "width 63" is below kMinSide, so the width
        // stays 800.
        if (key == "width" && value >= kMinSide && value <= kMaxSide)
            m.width = static_cast<int>(value);
        else if (key == "height" && value >= kMinSide && value <= kMaxSide)
            m.height = static_cast<int>(value);
        else if (key == "fullscreen" && (value == 0 || value == 1))
            m.fullscreen = value == 1;
        else
            ok = false;
    }
    *out = m;
    return ok;
}

WindowMemory WindowMemory::load(const std::string& dataDir) {
    WindowMemory m;
    const std::string path = (std::filesystem::path(dataDir) / kFileName).string();
    auto text = FileUtils::getInstance()->readFile(path, 4096);
    if (!text) return m;
    if (!parse(*text, &m))
        log("WindowMemory: %s has lines that do not parse; they are left out", path.c_str());
    return m;
}

std::string WindowMemory::toText() const {
    return "width " + std::to_string(width) + "\nheight " + std::to_string(height) + "\nfullscreen " +
           (fullscreen ? "1" : "0") + "\n";
}

bool WindowMemory::save(const std::string& dataDir) const {
    const std::string path = (std::filesystem::path(dataDir) / kFileName).string();
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        log("WindowMemory: %s cannot be written", path.c_str());
        return false;
    }
    const std::string text = toText();
    const bool ok = std::fputs(text.c_str(), f) >= 0;
    // fclose comes first so that the file is closed even after a failed write; its own result
    // catches errors that appear only on flushing.
    return std::fclose(f) == 0 && ok;
}

} // namespace engine
