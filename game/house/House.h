#pragma once
// The hero house: a full-screen layer over the main menu where the hero is dressed, strengthened
// and taught. It shows the hero figure, level, experience, gold and statistics; the four
// equipment places; the backpack on four pages of sixteen; the tooltip of the selected item with
// the change wearing it would make; the strengthen, sale, skill-buy and title panels.
//
// Selection: the first tap on a backpack item, an equipped item or a skill selects it (source and
// index below); a second tap on the same backpack item wears it, a second tap on an equipped
// accessory or rune takes it off (weapon and armour are only ever replaced). Every action that
// uses the selection up sets the index to kSelectionUsed, so a new item must be chosen.
//
// The first visit (slot entry "NewHandGuideStep" 0) runs a seven-step guide: wear the tutorial
// armour, open the strengthen panel, raise it to its highest level for free, close the panel and
// the house. Closing at its last step sets the tutorial step to 1 and leaves the pointer
// "newHand_fightBtnFromHouse" blinking on the hub.
//
// The layer observes "updateMoney" while it exists and plays the common click, wear, level-up and
// sale sounds. Main thread only, like every screen.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "game/foundation/Qeb_Utility.h"
#include "game/house/HouseRules.h"
#include "game/ui/OverlayUI.h"

namespace engine {
class Sprite;
namespace ui {
class ActionTimeline;
class Button;
class PageView;
class Widget;
} // namespace ui
} // namespace engine
class Player;

class House : public engine::Layer, public Qeb_Utility {
public:
    // Where the hub puts the house.
    static constexpr int kZOrder = 20000;
    // The guide's node and its blinking button.
    static constexpr int kGuideNodeTag = 10000;
    static constexpr int kGuideButtonTag = 9999;
    // The selected index after an action used the selection up.
    static constexpr int kSelectionUsed = 10000;
    // Name of the hub pointer the guide leaves behind.
    static constexpr const char* kFightPointer = "newHand_fightBtnFromHouse";

    enum Source { NONE = -1, BACKPACK = 0, EQUIPMENT = 1, SKILL = 2 };

    static House* create();
    bool init() override;
    ~House() override;

    // Registers the house with the hub's screens under HubScreens::kHeroHouse.
    static void registerScreen();
    // The house open below root (the running scene, say), or null.
    [[nodiscard]] static House* findOpen(engine::Node* root);

    // --- Equipment and backpack ---
    // Touch ended on backpack place `place` (the item drawn there).
    void onClickBackpack(int place);
    // Touch ended on equipment place 1 to 4.
    void onClickEquip(int place);
    void putOnEquip();
    void takeOffEquip();
    // Tooltip, comparison and strengthen/sale widgets of a catalogue record.
    void showTooltip(const HouseRules::Record& info, bool fromBackpack);
    void updateBattleValue();
    void updateMoney();
    void refreshEquipPlaces();
    void refreshBackpack();
    void closeHouse();

    // --- Strengthening and sale ---
    void onClickOpenStrengthen();
    void showStrongInfo(int id);
    void onClickStrong();
    void onClickStrongMax();
    void onClickSale();
    void onSaleEquip();
    void closeAllPanels();

    // --- Skills and titles ---
    void onClickSkill(int skill);
    void showSkillLevelUpInfo(int skill);
    void onClickSkillLock(int index);
    void onClickBuySkill();
    void initTitlePanel();
    void refreshTitleChecks();
    void onChooseTitle(int titleId);

    // --- First-visit guide ---
    [[nodiscard]] int getGuideStep() const { return _guideStep; }
    [[nodiscard]] bool isGuideShowing() const;
    // The guide button of the current step was tapped.
    void onClickGuide();

    // --- For tests and the hub ---
    [[nodiscard]] int getSelectSource() const { return _selectSource; }
    [[nodiscard]] int getSelectIndex() const { return _selectIndex; }
    [[nodiscard]] engine::Node* getRoot() const { return _root; }
    [[nodiscard]] engine::Node* getStrengthenPanel() const { return _strengthenPanel; }
    [[nodiscard]] engine::Node* getSalePanel() const { return _salePanel; }
    [[nodiscard]] engine::Node* getBuyPanel() const { return _buyPanel; }
    [[nodiscard]] engine::Node* getTitlePanel() const { return _titlePanel; }
    [[nodiscard]] Player* getFigure() const { return _figure; }
    [[nodiscard]] const HouseRules::BackpackView& getBackpackView() const { return _view; }
    // The item button drawn on backpack place `place` / equipment place 1 to 4, or null.
    [[nodiscard]] engine::ui::Button* getBackpackButton(int place) const;
    [[nodiscard]] engine::ui::Button* getEquipButton(int place) const;
    [[nodiscard]] int getCurrentPage() const;
    // Turns the backpack to a page (0 to 3), sliding; showPage jumps there.
    void turnToPage(int page);
    void showPage(int page);

    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }

    // A catalogue piece with a row of its own (an unknown id is answered, but without a name).
    [[nodiscard]] static bool isKnownEquip(int id);

private:
    House() = default;

    void buildPanels();
    void bindMainWidgets();
    void bindPanelWidgets();
    void bindSkills();
    // The focus navigation without a mouse (a grid over the backpack) and the mouse wheel.
    void bindKeysAndWheel();
    void hideSelectionWidgets();
    void hideSelectionFrames();
    void showSelectFrameAt(engine::Node* target);
    void showPageFrame(int place);
    void updatePagePoints();
    void showLevelAndExp();
    void placeTitleBadge();
    // The item button of an id; quality 4 glows.
    engine::ui::Button* makeItemButton(int id);
    // The strengthen panel's and the main layout's widgets once the selection is at its top level.
    void showMaxStrengthState(const std::string& name, const std::string& level, const std::string& desc);
    void playStrengthenEffect();
    void strongEq(int newId);
    void strongSkill();
    void sellSelected();
    // The record selected now (backpack entry or equipped item); empty when none.
    [[nodiscard]] int selectedEquipId() const;
    [[nodiscard]] int slotInteger(const std::string& name, int def) const;
    void setSlotInteger(const std::string& name, int value);

    // Guide: shows step `step`'s button at pos with a picture (and an optional hint picture).
    void startGuide();
    void setGuide(int step, const std::string& picture, float x, float y, const std::string& hint = {});
    void removeGuide();
    void finishGuide();
    // Leaves the blinking fight pointer on the hub the house sits on.
    void leaveFightPointer(engine::Node* hub);

    engine::Node* _root = nullptr;                                 // child: "UI/house/HouseScene"
    engine::Node* _strengthenPanel = nullptr;                      // child: "UI/house/Strengthen_UI"
    engine::Node* _salePanel = nullptr;                            // child: "UI/house/Sell_UI"
    engine::Node* _buyPanel = nullptr;                             // child: "UI/house/Buybag_UI"
    engine::Node* _titlePanel = nullptr;                           // child: "UI/title_list"
    engine::ui::PageView* _pages = nullptr;                        // in _root
    Player* _figure = nullptr;                                     // in "avatar"
    engine::Node* _strengthenEffect = nullptr;                     // in the strengthen panel's "effect"
    engine::ui::ActionTimeline* _strengthenTimeline = nullptr;     // run by _strengthenEffect
    std::array<engine::Sprite*, HouseRules::kPages> _pageFrames{}; // one selection frame per page
    std::array<engine::ui::Button*, HouseRules::kBackpackPlaces> _bagButtons{};
    std::array<engine::ui::Button*, HouseRules::kEquipPlaces + 1> _equipButtons{};
    HouseRules::BackpackView _view;
    int _selectSource = NONE;
    int _selectIndex = -1;
    int _guideStep = 0;      // 0 no guide; 1 to 7 the step shown; 14 and 15 the skill branch
    int _buySkillIndex = -1; // the skill index (4 or 5) the buy panel offers
    int _buyItemId = 0;
    int _buyPrice = 0;
    bool _closed = false;
};
