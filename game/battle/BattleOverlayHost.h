#pragma once
// What the battle's overlays ask of the battle scene they are laid over. The battle scene
// implements it; an overlay or a drop finds it as its parent (a dynamic_cast to this interface,
// never to the scene), so nothing laid over the battle holds a pointer to the scene.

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

    // A host without a shop, an aid button or a centre message (a test's stand-in) keeps these.
    // The centre message with string stringId of the string table (a full backpack, ...).
    virtual void showCenterMsg(int /*stringId*/) {}
    // The aid shop over the battle: 1 while it is open, 0 when it closed.
    virtual void setShopUI(int /*open*/) {}
    // Hides the aid button once both aid skills are learned; true when hidden.
    virtual bool closeAidBtn() { return false; }
};
