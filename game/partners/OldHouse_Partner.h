#pragma once
// The partner house: all ten partners in a list, the selected one standing alive on its stage
// with its description, statistics and skills; a locked partner is unlocked for its price in
// gold, an unlocked one raised a level for gold, up to the hero's level (the button greys out
// there). Touching the shown partner makes it flinch; touching a skill shows its description.
//
// Tutorial step 3 (the visit after the formation): pointers lead to the first partner, its level
// up and the close button; closing at step 3 sets step 4 and posts "newHandGuideForRewards", on
// which the hub hands out the first-visit gift. Opened over the hub at z-order 500.

#include <string>

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"
#include "game/foundation/Qeb_Utility.h"

class Partner;

class OldHouse_Partner : public engine::Layer, public Qeb_Utility {
public:
    using Phase = engine::ui::Widget::TouchEventType;

    static constexpr int kZOrder = 500;
    static constexpr int kShownPartnerZOrder = 10000;
    static constexpr int kNameTag = 667;
    static constexpr int kQualityTag = 652;
    // Source codes of the gold paid here.
    static constexpr int kSourceUnlock = 3003;
    static constexpr int kSourceLevelUp = 3004;

    static OldHouse_Partner* create();
    bool init() override;
    // Registers the screen with the hub under HubScreens::kPartnerHouse.
    static void registerScreen();
    // Whether the running scene already shows this screen.
    [[nodiscard]] static bool isOpen();

    void onExit() override;
    // Claims every touch that no widget of the screen took, so the hub below hears nothing.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void initAllPetData();
    void intiEvent();
    void setPetAvatar(int id);

    // ---- the touch handlers (public for the tests, which drive them as touches would) ----
    void onClickSelectAvatar(engine::Ref* sender, Phase phase);
    void onClickTouchAvatar(engine::Ref* sender, Phase phase);
    void onClickSkill_1(engine::Ref* sender, Phase phase);
    void onClickSkill_2(engine::Ref* sender, Phase phase);
    void onClickUnlock(engine::Ref* sender, Phase phase);
    void onClickLevelUp(engine::Ref* sender, Phase phase);
    void onClickClose(engine::Ref* sender, Phase phase);
    void updateMoney();

    [[nodiscard]] int getSelectedId() const { return _selectedId; }
    [[nodiscard]] Partner* getShownPartner() const { return _shownPartner; }
    [[nodiscard]] engine::Node* getRoot() const { return _root; }

private:
    OldHouse_Partner() = default;
    void setNewHandGuide(void (OldHouse_Partner::*handler)(engine::Ref*, Phase), engine::Vec2 at,
                         const std::string& frame);
    [[nodiscard]] static int tutorialStep();

    engine::Node* _root = nullptr;
    engine::Node* _petNode = nullptr;
    Partner* _shownPartner = nullptr;
    int _selectedId = 11;
};
