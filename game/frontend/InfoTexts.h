#pragma once
// The texts of the help and about panels. Help is made from the key bindings in force (the
// defaults with the player's keys.txt over them), so it never shows a key that does nothing.

#include <string>

namespace engine {
class KeyBindings;
}

class InfoTexts {
public:
    [[nodiscard]] static std::string help(const engine::KeyBindings& bindings);
    // The bindings in force: the defaults with <data dir>/keys.txt over them.
    [[nodiscard]] static std::string help();
    [[nodiscard]] static std::string about(const std::string& version);
    // A key or controller button the way the help names it ("left" -> "←", "pad:a" -> "手柄A").
    [[nodiscard]] static std::string keyName(const std::string& input);
};
