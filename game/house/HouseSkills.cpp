// The hero house's skill list (skills 1 to 4 strengthened for gold, the passive skills 5 and 6
// bought from hero level 5) and its title list (sixteen titles earned through achievements).
#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/RepeatForever.h"
#include "engine/core/RotateBy.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIHelper.h"
#include "game/actors/Player.h"
#include "game/foundation/SoundManager.h"
#include "game/frontend/AchievementData.h"
#include "game/frontend/StoreData.h"
#include "game/house/House.h"
#include "game/profile/ItemMgr.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/profile/SkillData.h"

using engine::ui::UIHelper;
using Phase = OverlayUI::Phase;

namespace {

void playSound(SoundManager::COMMON sound) {
    SoundManager::getInstance()->playCommonSound(sound);
}

void setTextColor(engine::Node* root, const std::string& name, const engine::Color4B& color) {
    if (auto* t = UIHelper::seekByName<engine::ui::Text>(root, name)) t->setTextColor(color);
}

const engine::Color4B kWhiteText{255, 255, 255, 255};
const engine::Color4B kGreenText{96, 220, 96, 255};
// Marks the turning light on a title entry, so that initTitlePanel can tell an entry that already
// has one.
constexpr int kTitleLightTag = 77;

// Widget names count from 0 while skills count from 1: skill 1 is "skill_0".
std::string skillWidget(int index) {
    return "skill_" + std::to_string(index);
}

std::string lockWidget(int index) {
    return "skillLock_" + std::to_string(index);
}

} // namespace

// ---- skills --------------------------------------------------------------------------------------

void House::bindSkills() {
    auto* profile = PlayerInfoMgr::getInstance();
    // Takes the index from 0 for the widget name and hands the skill number from 1 to
    // onClickSkill. The number is captured by value because the handler runs long after this call
    // has ended.
    auto bindSelect = [this](int index) {
        const int skill = index + 1;
        OverlayUI::bind(_root, skillWidget(index), [this, skill](engine::Ref*, Phase p) {
            if (p == Phase::BEGAN) playSound(SoundManager::CLICK);
            if (p == Phase::ENDED) onClickSkill(skill);
        });
    };
    for (int index = 0; index < 4; ++index)
        bindSelect(index);
    // Below the unlock level skills 5 and 6 get no handler here, neither on the skill nor on its
    // lock, and the hint text is left alone. The level is read once, at binding time.
    if (profile->getPlayerLV() >= HouseRules::kSkillUnlockLevel) {
        OverlayUI::setVisible(_root, "buyskill_Text", false);
        for (int index = 4; index < PlayerInfoMgr::kSkillCount; ++index) {
            // A negative level means not bought yet. Level 0 is already a bought skill, so it gets
            // the selection handler instead of the lock's.
            if (profile->getSkillLV(index) < 0) {
                OverlayUI::bind(_root, lockWidget(index), [this, index](engine::Ref*, Phase p) {
                    if (p == Phase::BEGAN) playSound(SoundManager::CLICK);
                    if (p == Phase::ENDED) onClickSkillLock(index);
                });
            } else {
                bindSelect(index);
            }
        }
    }
    // Skill 4 is there from the start; the others lose their lock once bought.
    for (int index = 3; index < PlayerInfoMgr::kSkillCount; ++index)
        if (index == 3 || profile->getSkillLV(index) >= 0)
            OverlayUI::setVisible(_root, lockWidget(index), false);
}

// Makes a skill the current selection and shows its tooltip, frame and price. It spends nothing:
// _selectSource and _selectIndex are what the strengthen panel reads afterwards to know what to
// raise.
void House::onClickSkill(int skill) {
    if (skill < 1 || skill > PlayerInfoMgr::kSkillCount) return;
    setTextColor(_root, "CequipTipTxt_0", kWhiteText);
    engine::Node* widget = OverlayUI::node(_root, skillWidget(skill - 1));
    // The switch to skill 1 has to come before the level and tooltip are read, so that text,
    // frame, price and selection all speak of the same skill.
    if (isGuideShowing()) {
        // The guide's skill branch: it teaches skill 1 whichever was touched.
        removeGuide();
        skill = 1;
        widget = OverlayUI::node(_root, skillWidget(0));
        setGuide(14, "newHandGuide_frame6.png", 500.f, 48.f);
    }
    auto* skills = SkillData::getInstance();
    const int level = PlayerInfoMgr::getInstance()->getSkillLV(skill - 1);
    // Mind the two numberings: getSkillToolTip and getSkillLV take the index from 0, while
    // getStrongMoney and getSkillImgStr take the skill number from 1. Of the returned texts, 0 and
    // 1 fill the two tooltip lines and 2 serves as the name in the strengthen panel.
    const std::vector<std::string> tip = skills->getSkillToolTip(skill - 1, level);
    OverlayUI::setText(_root, "CequipTipTxt_0", tip[0]);
    OverlayUI::setText(_root, "CequipTipTxt_1", tip[1]);
    setTextColor(_root, "CequipTipTxt_1", kGreenText);

    // For a skill _selectIndex is the number from 1. For a backpack piece it is the backpack index
    // from 0, and for a worn piece the place from 1, so it means nothing without _selectSource.
    _selectSource = SKILL;
    _selectIndex = skill;
    hideSelectionFrames();
    if (engine::Node* frame = OverlayUI::node(_root, "skill_frame"); frame && widget) {
        frame->setPosition(widget->getPosition());
        frame->setVisible(true);
    }
    // A skill has no wearing change and no sale.
    for (const char* name : {"btn_sale", "saleMoney", "gold3", "maxStrong", "hpChangeTxt", "attackChangeTxt",
                             "defenesChangeTxt"})
        OverlayUI::setVisible(_root, name, false);
    // Skill 3 at level 9 still shows a price; at level 10 it shows the maximum mark, as skills 5
    // and 6 do at every level.
    if (HouseRules::canRaiseSkill(skill, level)) {
        for (const char* name : {"btn_strong", "strongMoney", "gold2"})
            OverlayUI::setVisible(_root, name, true);
        OverlayUI::setText(_root, "strongMoney", std::to_string(skills->getStrongMoney(skill, level)));
    } else {
        // Level 10, or a passive skill: nothing to raise.
        for (const char* name : {"btn_strong", "strongMoney", "gold2"})
            OverlayUI::setVisible(_root, name, false);
        OverlayUI::setVisible(_root, "maxStrong", true);
    }
}

// Fills the strengthen panel for a skill, both when the panel opens and after each raise that ends
// below the highest level. Everything is read afresh from the profile, so a raise must be stored
// before this is called.
void House::showSkillLevelUpInfo(int skill) {
    auto* skills = SkillData::getInstance();
    const int level = PlayerInfoMgr::getInstance()->getSkillLV(skill - 1);
    OverlayUI::setVisible(_strengthenPanel, "btn_strong", true);
    OverlayUI::setVisible(_strengthenPanel, "btn_strongMax", true);
    // The highest-level button does nothing for skills.
    if (engine::ui::Widget* max = OverlayUI::widget(_strengthenPanel, "btn_strongMax")) {
        max->setBright(false);
        max->setColor(OverlayUI::kGrey);
    }
    const std::vector<std::string> tip = skills->getSkillToolTip(skill - 1, level);
    OverlayUI::setPicture(_strengthenPanel, "item", skills->getSkillImgStr(skill) + ".png");
    OverlayUI::setText(_strengthenPanel, "nameTxt", tip[2]);
    OverlayUI::setText(_strengthenPanel, "levelTxt", "LV " + std::to_string(level));
    OverlayUI::setText(_strengthenPanel, "descTxt", tip[1]);
    // At level 10 the line is emptied, so no tooltip is asked for a level 11.
    OverlayUI::setText(_strengthenPanel, "nextLVTxt",
                       level < HouseRules::kMaxSkillLevel ? skills->getSkillToolTip(skill - 1, level + 1)[1]
                                                          : std::string());
    const int price = skills->getStrongMoney(skill, level);
    OverlayUI::setVisible(_strengthenPanel, "gold_Node", true);
    OverlayUI::setText(_strengthenPanel, "moneyTxt", std::to_string(price));
    // onClickOpenStrengthen has just shown the price and coin of the main view, so they are hidden
    // again here when there is nothing to pay.
    if (price < 1) {
        OverlayUI::setVisible(_root, "strongMoney", false);
        OverlayUI::setVisible(_root, "gold2", false);
    }
}

// Prepares the purchase of a locked skill and opens the buy panel. No gold moves yet:
// _buySkillIndex, _buyItemId and _buyPrice carry the offer over to onClickBuySkill, so all three
// have to be set before the panel is shown.
void House::onClickSkillLock(int index) {
    // Only the passive skills 5 and 6 are bought; skill 4 is never locked.
    if (index < 4 || index >= PlayerInfoMgr::kSkillCount) return;
    if (PlayerInfoMgr::getInstance()->getSkillLV(index) >= 0) return;
    auto* skills = SkillData::getInstance();
    const int skill = index + 1;
    // Moving the selection to the skill also ends the selection of a backpack piece, so the sale
    // button can no longer act on it.
    _selectSource = SKILL;
    _selectIndex = skill;
    hideSelectionWidgets();
    _buySkillIndex = index;
    _buyItemId = ItemMgr::getInstance()->getSkillItemID(skill);
    const StoreData::Record good = StoreData::getInstance()->getStoreItemInfoByItemID(_buyItemId);
    auto it = good.find("price");
    // A good without a price counts as 0, which onClickBuySkill refuses to sell.
    _buyPrice = it == good.end() ? 0 : std::atoi(it->second.c_str());
    OverlayUI::setPicture(_buyPanel, "item", skills->getSkillImgStr(skill) + ".png");
    OverlayUI::setText(_buyPanel, "tipTxt", skills->getSkillToolTip(index, 0)[1]);
    OverlayUI::setVisible(_buyPanel, "gold_img", true);
    OverlayUI::setText(_buyPanel, "gold_money", std::to_string(_buyPrice));
    _buyPanel->setVisible(true);
}

// Carries out the offer kept by onClickSkillLock. All checks come before the payment, and the
// skill, its handler and its lock change only once the gold is taken.
void House::onClickBuySkill() {
    const int index = _buySkillIndex;
    if (index < 4 || index >= PlayerInfoMgr::kSkillCount) return;
    auto* profile = PlayerInfoMgr::getInstance();
    // A skill that is already bought must not be paid for again, nor have its level put back to 0.
    if (profile->getSkillLV(index) >= 0) return;
    if (_buyItemId == 0 || _buyPrice <= 0) {
        // Without a store price the skill is not given away.
        engine::log("House: skill %d has no store price (item %d); not sold", index + 1, _buyItemId);
        return;
    }
    // When the payment is refused the method ends with the panel still open and the offer kept, so
    // the button can be pressed again.
    if (!profile->expendMoney(_buyPrice, HouseRules::kReasonBuySkill)) return;
    // Going from a negative level to 0 is what makes the skill owned; bindSkills tests the same
    // sign when the house is next bound.
    profile->setSkillLV(index, 0);
    const int skill = index + 1;
    // While the skill was locked bindSkills bound only its lock, so the skill itself gets its
    // selection handler now. Without it the new skill could not be selected until the next
    // binding.
    OverlayUI::bind(_root, skillWidget(index), [this, skill](engine::Ref*, Phase p) {
        if (p == Phase::BEGAN) playSound(SoundManager::CLICK);
        if (p == Phase::ENDED) onClickSkill(skill);
    });
    profile->storeBuyLimitedItem(_buyItemId);
    OverlayUI::setVisible(_root, lockWidget(index), false);
    _buyPanel->setVisible(false);
    // With no offer left, a further press on the buy button stops at the range check above.
    _buySkillIndex = -1;
    updateBattleValue();
}

// ---- titles --------------------------------------------------------------------------------------

void House::initTitlePanel() {
    if (!_titlePanel) return;
    _titlePanel->setVisible(false);
    OverlayUI::bind(_titlePanel, "close_btn", [this](engine::Ref*, Phase p) {
        if (p == Phase::BEGAN) playSound(SoundManager::CLICK);
        if (p == Phase::ENDED) closeAllPanels();
    });

    // Which titles the achievements have earned.
    auto* achievements = AchievementData::getInstance();
    // The data is loaded only when it is still empty, but the record and the sorting are redone
    // each time. Both come before the loop below, which reads the sorted groups.
    if (achievements->getAchievementData().empty()) achievements->init();
    achievements->initRecord();
    achievements->sortAchievementData();
    // The keys must be the group numbers, because earnedTitles looks a title up by id / 100. Group
    // 14 with next level 5 has achieved 4, which earns title 1404.
    std::map<int, int> next;
    for (const auto& [group, levels] : achievements->getAchievementSortData())
        next[group] = achievements->getNextAchievement(group);
    const std::vector<int> earned = HouseRules::earnedTitles(next);

    const std::vector<int>& ids = HouseRules::titleIds();
    for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
        const int id = ids[i];
        // Entries count from 1 and the id list from 0, so id 1104 at position 0 belongs to
        // "title1". The button inside the entry is named after the id itself.
        engine::Node* entry = OverlayUI::node(_titlePanel, "title" + std::to_string(i + 1));
        if (!entry) continue;
        OverlayUI::setPicture(entry, "title_img", "title_img/" + std::to_string(id) + ".png");
        auto* button = UIHelper::seekByName<engine::ui::Button>(entry, std::to_string(id));
        engine::Node* picture = OverlayUI::node(entry, "title_img");
        if (!button) continue;
        button->setPressedActionEnabled(false);
        const bool isEarned = std::find(earned.begin(), earned.end(), id) != earned.end();
        const engine::Color3B tint = isEarned ? OverlayUI::kWhite : OverlayUI::kGrey;
        button->setColor(tint);
        if (picture) picture->setColor(tint); // the picture lies over the button: grey it too
        button->setTouchEnabled(isEarned);
        // An unearned title stays grey and untouchable, and gets neither a handler nor a light.
        if (!isEarned) continue;
        // The title is chosen on the press, not on the release. Sliding off the button therefore
        // keeps the choice, and the cancelled touch still restores the size and closes the panel.
        button->addTouchEventListener([this, id, button](engine::Ref*, Phase p) {
            if (p == Phase::BEGAN) {
                button->setScale(1.1f);
                playSound(SoundManager::CLICK);
                onChooseTitle(id);
            } else if (p == Phase::ENDED || p == Phase::CANCELLED) {
                button->setScale(1.f);
                if (_titlePanel) _titlePanel->setVisible(false);
            }
        });
        if (!entry->getChildByTag(kTitleLightTag)) {
            engine::Sprite* light = engine::Sprite::create("win_light.png");
            light->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            light->setScale(0.5f);
            light->setPosition(80.f, 70.f);
            // Half a turn per second, repeated without end, so a full turn takes two seconds.
            light->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.f, 180.f)));
            // The negative order draws the light beneath the entry's own content.
            entry->addChild(light, -1, kTitleLightTag);
        }
    }
    refreshTitleChecks();
}

// Shows the check on the entry whose id equals the profile's title. The ids are compared as text
// because the profile keeps the title as a string; when none matches, no entry is checked.
void House::refreshTitleChecks() {
    if (!_titlePanel) return;
    const std::string current = PlayerInfoMgr::getInstance()->getPlayerTitleID();
    const std::vector<int>& ids = HouseRules::titleIds();
    for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
        engine::Node* entry = OverlayUI::node(_titlePanel, "title" + std::to_string(i + 1));
        OverlayUI::setVisible(entry, "check", std::to_string(ids[i]) == current);
    }
}

// The profile has to be written first, since the figure takes its title from there. The icon is
// then set and the badge placed, in that order.
void House::onChooseTitle(int titleId) {
    PlayerInfoMgr::getInstance()->setPlayerTitleID(std::to_string(titleId));
    if (_figure) {
        _figure->updatePlayerState(0); // rereads the profile, title included
        _figure->setTitleIcon();
        placeTitleBadge();
    }
}
