// The hero house's strengthening and sale: one level for gold at a time, the free raise of the
// tutorial armour, and selling backpack pieces for gold (quality 4 only after a confirmation).
#include "engine/core/Log.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Widget.h"
#include "game/foundation/SoundManager.h"
#include "game/house/House.h"
#include "game/profile/EquipData.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/profile/SkillData.h"

using Phase = OverlayUI::Phase;

namespace {

void playSound(SoundManager::COMMON sound) {
    SoundManager::getInstance()->playCommonSound(sound);
}

std::string levelText(const std::string& level) {
    return "LV " + level;
}

// The text counterpart of HouseRules::field: a missing field gives an empty string, so the label
// goes blank and the lookup adds nothing to the record.
std::string get(const HouseRules::Record& info, const char* name) {
    auto it = info.find(name);
    return it == info.end() ? std::string() : it->second;
}

} // namespace

// Connects the buttons of the strengthen, sale and buy panels. Sounds come with the press and the
// actions with the release, so a touch that is cancelled spends and sells nothing.
void House::bindPanelWidgets() {
    auto closeAll = [this](engine::Ref*, Phase p) {
        if (p == Phase::BEGAN) playSound(SoundManager::CLICK);
        if (p == Phase::ENDED) closeAllPanels();
    };
    for (engine::Node* panel : {_strengthenPanel, _salePanel, _buyPanel})
        OverlayUI::bind(panel, "Close_btn", closeAll);
    OverlayUI::bind(_strengthenPanel, "btn_strong", [this](engine::Ref*, Phase p) {
        if (p == Phase::BEGAN) playSound(SoundManager::CLICK);
        if (p == Phase::ENDED) onClickStrong();
    });
    // No sound is played here because onClickStrongMax plays its own.
    OverlayUI::bind(_strengthenPanel, "btn_strongMax", [this](engine::Ref*, Phase p) {
        if (p == Phase::ENDED) onClickStrongMax();
    });
    // onSaleEquip is silent, so each way into it plays the sale sound: this button for a confirmed
    // sale, onClickSale for a direct one.
    OverlayUI::bind(_salePanel, "sell_btn", [this](engine::Ref*, Phase p) {
        if (p == Phase::BEGAN) playSound(SoundManager::SELL_EQUIP);
        if (p == Phase::ENDED) onSaleEquip();
    });
    OverlayUI::bind(_buyPanel, "Buy_btn", [this](engine::Ref*, Phase p) {
        if (p == Phase::BEGAN) playSound(SoundManager::CLICK);
        if (p == Phase::ENDED) onClickBuySkill();
    });
}

// Only hides the panels. The selection stays as it was, so the strengthen panel can be opened
// again for the same piece or skill.
void House::closeAllPanels() {
    for (engine::Node* panel : {_strengthenPanel, _salePanel, _buyPanel, _titlePanel})
        if (panel) panel->setVisible(false);
}

// ---- strengthening -------------------------------------------------------------------------------

void House::onClickOpenStrengthen() {
    // The selection is checked by its source, because a skill has no equipment id: its number has
    // to lie in the skill range, while a piece has to yield an id other than 0.
    if (_selectSource == SKILL) {
        if (_selectIndex < 1 || _selectIndex > PlayerInfoMgr::kSkillCount) return;
    } else if (selectedEquipId() == 0) {
        return; // nothing selected (or the selection was used up)
    }
    _strengthenPanel->setVisible(true);
    // Brings back whatever showMaxStrengthState hid for an earlier piece or skill. It has to run
    // before the details are filled in, as showSkillLevelUpInfo may hide the price again.
    for (const char* name : {"btn_strong", "btn_strongMax", "gold_Node"})
        OverlayUI::setVisible(_strengthenPanel, name, true);
    for (const char* name : {"btn_strong", "strongMoney", "gold2"})
        OverlayUI::setVisible(_root, name, true);
    OverlayUI::setVisible(_strengthenPanel, "nextLVTxt", true);
    OverlayUI::setVisible(_root, "maxStrong", false);

    // The highest-level button only ever raises an equipped tutorial armour: lit only then.
    const int id = selectedEquipId();
    const bool maxWorks = _selectSource == EQUIPMENT && HouseRules::isSpecialArmour(id);
    if (engine::ui::Widget* max = OverlayUI::widget(_strengthenPanel, "btn_strongMax")) {
        max->setBright(maxWorks);
        max->setColor(maxWorks ? OverlayUI::kWhite : OverlayUI::kGrey);
    }

    if (_selectSource == SKILL) {
        showSkillLevelUpInfo(_selectIndex);
        if (isGuideShowing()) setGuide(15, "newHandGuide_frame6.png", 347.f, 76.f);
    } else {
        showStrongInfo(id);
    }
}

// Fills the strengthen panel for one piece from its catalogue record. It takes the id as a
// parameter, so strongEq can show the new piece straight after a raise.
void House::showStrongInfo(int id) {
    auto* equip = EquipData::getInstance();
    const HouseRules::Record info = equip->getEquipInfo(id);
    OverlayUI::setPicture(_strengthenPanel, "item", HouseRules::equipPicture(id));
    OverlayUI::setText(_strengthenPanel, "nameTxt", get(info, "name"));
    OverlayUI::setText(_strengthenPanel, "levelTxt", levelText(get(info, "level")));
    OverlayUI::setText(_strengthenPanel, "descTxt", get(info, "tooltip1"));
    const int next = HouseRules::field(info, "nextLV");
    // The preview is the tooltip of the next piece's own record, since each level is a separate
    // catalogue entry. When that entry is unknown the line is emptied, so no text of an earlier
    // piece remains.
    OverlayUI::setText(_strengthenPanel, "nextLVTxt",
                       isKnownEquip(next) ? get(equip->getEquipInfo(next), "tooltip1") : std::string());
    OverlayUI::setVisible(_strengthenPanel, "gold_Node", true);
    OverlayUI::setText(_strengthenPanel, "moneyTxt", get(info, "strongPrice"));
}

// Raises the selection by one level. For a piece, the level limit and the next catalogue entry are
// checked before any gold is taken, and strongEq then does the change itself.
void House::onClickStrong() {
    // The guide points at the highest-level button while an equipped piece is selected.
    if (isGuideShowing() && _selectSource == EQUIPMENT) return;
    if (_selectSource == SKILL) {
        strongSkill();
        return;
    }
    const int id = selectedEquipId();
    if (id == 0) return;
    auto* equip = EquipData::getInstance();
    const HouseRules::Record info = equip->getEquipInfo(id);
    // The level is the last two digits of the id: 92211 may go on to a next level, 92212 stops
    // here.
    if (HouseRules::equipLevel(id) >= HouseRules::kMaxEquipLevel) return;
    const int next = HouseRules::field(info, "nextLV");
    if (!isKnownEquip(next)) {
        engine::log("House: %d has no next level %d in the catalogue; not strengthened", id, next);
        return;
    }
    const int price = HouseRules::field(info, "strongPrice");
    // The last condition: if the payment is refused, the piece and the record stay untouched.
    if (!PlayerInfoMgr::getInstance()->expendMoney(price, HouseRules::kReasonStrongEquip)) return;
    strongEq(next);
}

// Replaces the selected piece by newId, in the backpack or on the hero, then updates the record
// and the display. It takes no gold and checks no level, so the caller must have done both.
void House::strongEq(int newId) {
    auto* profile = PlayerInfoMgr::getInstance();
    auto* equip = EquipData::getInstance();
    // Has to be read before the profile changes, because the record below is reckoned from the
    // level the piece had before the raise.
    const int oldId = selectedEquipId();
    const HouseRules::Record info = equip->getEquipInfo(newId);
    if (_selectSource == BACKPACK) {
        profile->updateOneBackPack(newId, _selectIndex);
        refreshBackpack();
        // The frame needs the drawn place, not the backpack index. With one empty entry before it,
        // the piece at index 2 is drawn at place 1.
        showPageFrame(_view.placeOf(_selectIndex));
        showTooltip(info, true);
    } else {
        // Places count from 1 in the selection and from 0 in the profile. Only this branch
        // refreshes the battle value, as a backpack piece is not worn.
        profile->setEquip(newId, _selectIndex - 1);
        refreshEquipPlaces();
        updateBattleValue();
        showTooltip(info, false);
    }

    const int stored = slotInteger("upGradeEqiupBigestLV", 0);
    // Raising a piece from level 4 to 5 with 4 stored writes 5; with 7 stored nothing is written.
    const int record = HouseRules::recordAfterStrengthen(stored, HouseRules::equipLevel(oldId));
    if (record != stored) setSlotInteger("upGradeEqiupBigestLV", record);

    playSound(SoundManager::CLICK_LEVELUP);
    playStrengthenEffect();
    // At the highest level there is no next piece and no price to show, so the panel changes to
    // its final state.
    if (HouseRules::equipLevel(newId) < HouseRules::kMaxEquipLevel)
        showStrongInfo(newId);
    else
        showMaxStrengthState(get(info, "name"), levelText(get(info, "level")), get(info, "tooltip1"));
}

// Shared by pieces and skills once they reach their highest level. It hides the buttons, the price
// and the next-level line both in the panel and in the main view; onClickOpenStrengthen shows them
// again for the next selection.
void House::showMaxStrengthState(const std::string& name, const std::string& level, const std::string& desc) {
    for (const char* n : {"btn_strong", "btn_strongMax", "gold_Node", "nextLVTxt"})
        OverlayUI::setVisible(_strengthenPanel, n, false);
    for (const char* n : {"btn_strong", "strongMoney", "gold2"})
        OverlayUI::setVisible(_root, n, false);
    OverlayUI::setVisible(_root, "maxStrong", true);
    OverlayUI::setText(_strengthenPanel, "nameTxt", name);
    OverlayUI::setText(_strengthenPanel, "levelTxt", level);
    OverlayUI::setText(_strengthenPanel, "descTxt", desc);
}

void House::playStrengthenEffect() {
    if (!_strengthenEffect || !_strengthenTimeline) return;
    _strengthenEffect->setVisible(true);
    // Starts from frame 0 and plays once, so a second raise during the effect begins it anew.
    _strengthenTimeline->gotoFrameAndPlay(0, false);
}

// Takes a worn special armour straight to its highest piece without any payment. For other
// selections it only plays the sound and, when the guide is showing, moves the guide on.
void House::onClickStrongMax() {
    // While the guide teaches a skill this button does nothing, so the guide cannot be moved on
    // from here.
    if (isGuideShowing() && _selectSource == SKILL) return;
    playSound(SoundManager::CLICK_LEVELUP);
    const int id = selectedEquipId();
    if (_selectSource == EQUIPMENT && HouseRules::isSpecialArmour(id)) {
        auto* equip = EquipData::getInstance();
        const int maxId = equip->getMaxEquipID(id);
        const HouseRules::Record info = equip->getEquipInfo(maxId);
        // The new piece has to be in the profile before the places and the battle value are
        // refreshed.
        PlayerInfoMgr::getInstance()->setEquip(maxId, _selectIndex - 1);
        refreshEquipPlaces();
        updateBattleValue();
        showTooltip(info, false);
        playStrengthenEffect();
        showMaxStrengthState(get(info, "name"), levelText(get(info, "level")), get(info, "tooltip1"));
        const int stored = slotInteger("upGradeEqiupBigestLV", 0);
        // Uses the id from before the raise, as the rule tells 92201 from the other special
        // armours. With 0 stored, 92201 records 1 and 92202 records 12.
        const int record = HouseRules::recordAfterFreeRaise(stored, id);
        if (record != stored) setSlotInteger("upGradeEqiupBigestLV", record);
    }
    if (isGuideShowing()) {
        // The old hint is removed before the next is set, and the close button is enabled in
        // between.
        removeGuide();
        if (engine::ui::Widget* close = OverlayUI::widget(_strengthenPanel, "Close_btn"))
            close->setEnabled(true);
        setGuide(6, "newHandGuide_frame7.png", 593.f, 411.f);
    }
}

// ---- sale ----------------------------------------------------------------------------------------

void House::onClickSale() {
    // Only backpack pieces are sold; a worn piece or a skill ends here.
    if (_selectSource != BACKPACK) return;
    const int id = selectedEquipId();
    if (id == 0) return;
    // An id ending in 405 has quality 4 and opens the confirmation, one ending in 305 is sold at
    // once.
    if (!HouseRules::isTopQuality(id)) {
        playSound(SoundManager::SELL_EQUIP);
        onSaleEquip();
        return;
    }
    // Quality 4 pieces are sold only from the confirmation panel.
    playSound(SoundManager::CLICK);
    const HouseRules::Record info = EquipData::getInstance()->getEquipInfo(id);
    OverlayUI::setPicture(_salePanel, "item", HouseRules::equipPicture(id));
    OverlayUI::setText(_salePanel, "nameTxt", get(info, "name"));
    OverlayUI::setText(_salePanel, "levelTxt", levelText(get(info, "level")));
    OverlayUI::setText(_salePanel, "descTxt", get(info, "tooltip1"));
    OverlayUI::setText(_salePanel, "moneyTxt", get(info, "salePrice"));
    _salePanel->setVisible(true);
}

// Performs the sale for both ways in. It checks the selection again itself, because the
// confirmation button calls it directly.
void House::onSaleEquip() {
    if (_selectSource != BACKPACK) return;
    const int id = selectedEquipId();
    if (id == 0) return;
    auto* profile = PlayerInfoMgr::getInstance();
    // The price is looked up while the id is still at hand, before the piece leaves the backpack.
    const int price = HouseRules::field(EquipData::getInstance()->getEquipInfo(id), "salePrice");
    // The piece is taken out before the gold is paid. If the removal fails nothing is paid and the
    // selection stays as it was.
    if (!profile->setEquipBackPack(id, _selectIndex, false, PlayerInfoMgr::kSourceEquipMove)) return;
    refreshBackpack();
    profile->gainMoney(price, HouseRules::kSourceSale);
    // The old index may now point to another piece or to none. Marking the selection as used keeps
    // a second press from selling whatever stands there.
    _selectIndex = kSelectionUsed;
    if (_salePanel) _salePanel->setVisible(false);
    // The piece is gone: so are its tooltip and its buttons.
    hideSelectionWidgets();
    OverlayUI::setText(_root, "CequipTipTxt_0", "");
    OverlayUI::setText(_root, "CequipTipTxt_1", "");
}

// ---- skills (the strengthen panel's skill side) --------------------------------------------------

void House::strongSkill() {
    // The skill counterpart of onClickStrong and strongEq in one: check, pay, store the new level,
    // then refresh the texts, the record and the panel.
    auto* profile = PlayerInfoMgr::getInstance();
    auto* skills = SkillData::getInstance();
    const int skill = _selectIndex;
    const int level = profile->getSkillLV(skill - 1);
    // Stops skills 5 and 6 and any skill at level 10 before gold is spent.
    if (!HouseRules::canRaiseSkill(skill, level)) return;
    const int price = skills->getStrongMoney(skill, level);
    if (!profile->expendMoney(price, HouseRules::kReasonStrongSkill)) return;
    profile->setSkillLV(skill - 1, level + 1);
    // Asks for the new level, so the main view's tooltip already shows the raised skill.
    const std::vector<std::string> tip = skills->getSkillToolTip(skill - 1, level + 1);
    OverlayUI::setText(_root, "CequipTipTxt_0", tip[0]);
    OverlayUI::setText(_root, "CequipTipTxt_1", tip[1]);

    const int stored = slotInteger("upGradeSkillBigestLV", 0);
    // Expects the level before the raise: from 6 to 7 with 6 stored, it records 7.
    const int record = HouseRules::recordAfterStrengthen(stored, level);
    if (record != stored) setSlotInteger("upGradeSkillBigestLV", record);

    playSound(SoundManager::CLICK_LEVELUP);
    playStrengthenEffect();
    // A raise from 8 to 9 shows the price of the step to 10, while a raise from 9 to 10 ends in
    // the final state with no price.
    if (level + 1 < HouseRules::kMaxSkillLevel) {
        showSkillLevelUpInfo(skill);
        OverlayUI::setText(_root, "strongMoney", std::to_string(skills->getStrongMoney(skill, level + 1)));
    } else {
        showMaxStrengthState(tip[2], "LV " + std::to_string(level + 1), tip[1]);
    }
    // The first raise made while the guide is showing completes its skill lesson and sets the next
    // hint.
    if (isGuideShowing()) {
        removeGuide();
        setGuide(6, "newHandGuide_frame7.png", 593.f, 411.f);
    }
}
