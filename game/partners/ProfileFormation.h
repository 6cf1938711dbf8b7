#pragma once
// The loaded slot's formation as it may be shown and fought with: the stored places checked
// against the partner catalogue, the unlocked partners and the capacity of the hero's level
// (FormationRules). Every place left out is a log line naming who asked (the formation screen,
// the battle). Reads the profile singletons; changes nothing.

#include "game/partners/FormationRules.h"

class ProfileFormation {
public:
    // The capacity of the loaded profile.
    [[nodiscard]] static int capacity();
    [[nodiscard]] static FormationRules::Checked read(const char* who);
    // Whether id is a catalogue partner the loaded slot has unlocked.
    [[nodiscard]] static bool isUnlocked(int id);
};
