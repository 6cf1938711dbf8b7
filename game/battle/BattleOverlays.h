#pragma once
// Plugs the overlays into the battle scene: the revive offers, the story dialogue, the result and
// the centre message take the places the battle scene keeps for them.

class BattleOverlays {
public:
    static void install();
};
