#pragma once
// What the battle's overlays ask of the battle scene they are laid over. The battle scene
// implements it; an overlay finds it as its parent, so no overlay holds a pointer to the scene.

class BattleOverlayHost {
public:
    virtual ~BattleOverlayHost() = default;

    // Lifts the engine's pause: the fight goes on.
    virtual void onTouchResume() = 0;
    // The battle's intro (after the opening dialogue).
    virtual void beforeFight() = 0;
    // Puts the result on top of the battle: won or lost.
    virtual void setGameOverLayer(bool won) = 0;
    // The free revive: a new hero where the old one fell.
    virtual void playerResurrect() = 0;
    // A fallen partner back beside the hero.
    virtual void addOnePartner(int partnerId) = 0;
    // While a partner's revive offer is open the monsters stand still.
    virtual void setRevivePartnerUI(bool open) = 0;
};
