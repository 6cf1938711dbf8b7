#pragma once
// The formation screen: which unlocked partners go into battle, and in which of the nine places.
// The left list holds the unlocked partners; touching one shows it alive (in show mode, with its
// statistics and two skill buttons) and, while a place is free, picks it; touching a place then
// puts the picked partner there (a partner already there leaves; the picked one leaves any other
// place). A partner can also be dragged from the list onto a place. The capacity, the count of
// filled places, the next capacity step and the profile's fight point are shown.
//
// The places are the profile's partner formation, written place by place as they change (the
// profile saves at once). A stored formation is shown only within the rules (ProfileFormation):
// what is left out is logged, and the stored places are rewritten to what the screen shows only
// when the player first changes the formation.
//
// At tutorial step 2 (after 1-3 is won) three pointers lead through picking the first partner,
// placing it in place 1 and closing; closing then sets step 3 and posts
// "newHandGuideForPartners". Opened over the hub at z-order 500; closing removes it.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"
#include "game/foundation/Qeb_Utility.h"

namespace engine {
class Sprite;
namespace ui {
class Button;
class ScrollView;
} // namespace ui
} // namespace engine
class Partner;

class Formation : public engine::Layer, public Qeb_Utility {
public:
    using Phase = engine::ui::Widget::TouchEventType;

    static constexpr int kZOrder = 500;
    static constexpr int kShownPartnerZOrder = 10000;
    static constexpr int kPanelZOrder = 10100;
    static constexpr int kQualityTag = 652;
    static constexpr int kDragZOrder = 20000;

    static Formation* create();
    bool init() override;
    // Registers the screen with the hub under HubScreens::kFormation.
    static void registerScreen();
    // Whether the running scene already shows this screen.
    [[nodiscard]] static bool isOpen();

    void onExit() override;
    // Claims every touch that no widget of the screen took, so the hub below hears nothing.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    // ---- the touch handlers (public for the tests, which drive them as touches would) ----
    void onTouchPartnerList(engine::Ref* sender, Phase phase);
    void onTouchPartnerFormation(engine::Ref* sender, Phase phase);
    void onClickTouchAvatar(engine::Ref* sender, Phase phase);
    void onClickClose(engine::Ref* sender, Phase phase);
    void onClickStartBattle(engine::Ref* sender, Phase phase);

    // ---- what the screen shows ----
    [[nodiscard]] const std::vector<int>& getPlaces() const { return _places; }
    [[nodiscard]] const std::string& getShownId() const { return _shownId; }
    [[nodiscard]] const std::string& getSelectedId() const { return _selectedId; }
    [[nodiscard]] Partner* getShownPartner() const { return _shownPartner; }
    [[nodiscard]] engine::Node* getRoot() const { return _root; }
    // The list entry of a partner (a button named with its id), null when it is not listed.
    [[nodiscard]] engine::ui::Button* getListEntry(int id) const;
    // The place button n (1 to 9).
    [[nodiscard]] engine::ui::Widget* getPlace(int n) const;
    [[nodiscard]] engine::ui::Button* getSkillButton(int n) const { return n == 1 ? _skillBtn1 : _skillBtn2; }
    // 0 when no tutorial pointer is shown, else the pointer's number (1 to 3).
    [[nodiscard]] int getGuideStep() const { return _guideStep; }
    [[nodiscard]] int getCapacity() const { return _capacity; }

    // Places the partner on place n (1 to 9) as a finished drag does; false when it may not go
    // there (the capacity, an unknown place or partner).
    bool dropPartner(int id, int n);

private:
    Formation() = default;

    void initPartnerList();
    void initPartnerFormation();
    void cleatPartnerUIInfo();
    void updateMaxFormationInfo();
    void updatePlayerFightPoint();
    void setPartnerUIInfo(int id, int level);
    void setAvatar(int id);
    // Picks the partner: shows it and, while a place is free, selects it.
    void pickPartner(int id);
    // Touching place index (0 to 8) with the current selection.
    void touchPlace(int index);
    // Shows or removes the picture and the list mark of a place's partner.
    void showPlacePicture(int index);
    void writePlaces(const std::vector<int>& indexes);
    void setNewHandGuide(int step);
    void initFocus();
    // Keeps the neighbours of a focused list entry in view.
    void followFocus(engine::ui::ScrollView* list);
    // The list entry `step` entries on from `from` (a list entry), scrolled into view; null at
    // either end of the list.
    engine::Node* scrollListTo(engine::ui::ScrollView* list, engine::Node* from, int step);
    void closeScreen();

    // Drag of a list entry onto a place.
    void onListEntryTouch(engine::ui::Widget* entry, int id, Phase phase);
    void endDrag(bool drop);
    // Place (0 to 8) under a point in world space, -1 when none.
    [[nodiscard]] int placeAt(const engine::Vec2& world) const;

    engine::Node* _root = nullptr;
    engine::Node* _listPanel = nullptr;
    engine::ui::Button* _skillBtn1 = nullptr;
    engine::ui::Button* _skillBtn2 = nullptr;
    Partner* _shownPartner = nullptr;
    engine::Sprite* _selectFrame = nullptr;
    engine::Node* _panel = nullptr;
    std::string _shownId;
    std::string _selectedId;
    std::vector<int> _places;
    std::vector<int> _unlocked; // ascending id, as listed
    std::map<int, engine::ui::Button*> _entries;
    bool _storedNeedsRewrite = false;
    int _capacity = 0;
    int _guideStep = 0;

    // The drag under way.
    engine::Sprite* _dragImage = nullptr;
    engine::ui::Widget* _dragEntry = nullptr;
    int _dragId = 0;
    bool _dragging = false;
};
