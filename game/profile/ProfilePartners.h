#pragma once
// What the profile needs of its slot's partners, handed to it from above: the partner levels are
// read again when a slot is loaded, and the fight point counts the formation's partners by their
// level and price. The partners' side (PartnerInfoManager::installProfilePartners) fills it at
// launch; until then the profile counts no partners and says so once in the log.

#include <functional>

class ProfilePartners {
public:
    struct Hooks {
        std::function<void()> readSlot;      // reload the loaded slot's partner levels
        std::function<int(int id)> level;    // 0 when locked
        std::function<void(int id)> levelUp; // unlocks a locked partner at level 1
        std::function<int(int id)> price;    // the catalogue's "Price"
    };

    static void install(Hooks hooks);
    [[nodiscard]] static bool isInstalled();

    // Each does nothing (or answers 0) while nothing is installed.
    static void readSlot();
    [[nodiscard]] static int level(int id);
    static void levelUp(int id);
    [[nodiscard]] static int price(int id);
};
