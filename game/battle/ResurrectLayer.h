#pragma once
// The revive offer (layout "UI/reviviscence"), for the fallen hero or for a fallen partner. Each
// save slot has one free hero revive and one free partner revive; once it is taken the offer only
// closes: for the hero that means giving up and seeing the lost result.

#include <string>

#include "engine/core/Layer.h"
#include "engine/core/Types.h"
#include "game/foundation/Qeb_Utility.h"
#include "game/ui/OverlayUI.h"

class Partner;
class Player;

class ResurrectLayer : public engine::Layer, public Qeb_Utility {
public:
    static constexpr int kZOrder = 10000;
    static constexpr int kGuideTag = 10000;
    // How long a revived hero takes no damage.
    static constexpr float kInvincibleSeconds = 2.f;

    [[nodiscard]] static ResurrectLayer* create();
    bool init() override;
    // The hero's offer: the free revive with its blinking pointer while the slot has it.
    void createUI();
    // The hero fell: its revive offer (createUI) opens on scene.
    static void offerRevive(engine::Node* scene);
    // A partner's offer.
    void createPartnerUI(int partnerId);

    void buttonEvemt(engine::Ref* sender, OverlayUI::Phase phase);
    void exitLayer(engine::Ref* sender, OverlayUI::Phase phase);
    void buttonEvemtPartnerUI(engine::Ref* sender, OverlayUI::Phase phase);
    void exitLayerPartnerUI(engine::Ref* sender, OverlayUI::Phase phase);
    // The blinking pointer over the free revive.
    void setNewHandGuide(int x, int y, const std::string& framePicture, const std::string& hintPicture,
                         int hintX, int hintY);

    // What the battle scene's revives do on the battlefield, so it only has to keep its lists:
    // a new hero where the dead one stood, full health, 2 s without damage, the slot's revive
    // counted. Returns the new hero (added to scene at z-order 10), null without a scene.
    static Player* reviveHero(engine::Node* scene, Player* dead);
    // The partner of the formation back at its formation place beside the hero, its portrait in
    // partnerUI coloured again and its bar refilled; the slot's partner revive counted. Returns the
    // partner (added at z-order 10), null when it is not in the formation.
    static Partner* revivePartner(engine::Node* scene, const engine::Vec2& heroPosition, int partnerId,
                                  engine::Node* partnerUI);

    [[nodiscard]] int getPartnerId() const { return _partnerId; }
    [[nodiscard]] engine::Node* getLayout() const { return _layout; }
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }

private:
    ResurrectLayer() = default;
    engine::Node* _layout = nullptr; // child
    int _partnerId = 0;
    int _heroRevivesUsed = 0;
    int _partnerRevivesUsed = 0;
};
