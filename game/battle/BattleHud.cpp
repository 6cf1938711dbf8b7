/*
 * Finds the layout's widgets by name and writes numbers, bar percentages, colours and visibility
 * to them, skipping that work when the layout is null. build() comes first, because it caches the
 * three bars and the starting gold that later calls use. buildDials() likewise fills the button
 * and dial arrays behind the cooldown methods. addPortrait() renames the widgets of a place from
 * the place's number to the partner's id, and the later portrait calls search by those new names.
 * A cooldown runs through setDialEnabled(dial, false), startCoolDown() and then stepCoolDown()
 * each frame until the button opens again.
 */
#include "game/battle/BattleHud.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Blink.h"
#include "engine/core/Director.h"
#include "engine/core/MoveTo.h"
#include "engine/core/RepeatForever.h"
#include "engine/core/Sprite.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/UIHelper.h"
#include "game/actors/Monster.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"
#include "game/battle/BattleRules.h"
#include "game/battle/Joystick.h"
#include "game/partners/PartnerData.h"
#include "game/profile/PlayerInfoMgr.h"

using engine::Vec2;
using engine::ui::UIHelper;

namespace {

// Sets a number or text label whichever kind of label the layout gives.
void setLabel(engine::Node* node, const std::string& text) {
    // dynamic_cast turns a null node into null, so a failed lookup can be passed straight in;
    // neither that nor a node of another type changes anything.
    if (auto* t = dynamic_cast<engine::ui::Text*>(node))
        t->setString(text);
    else if (auto* b = dynamic_cast<engine::ui::TextBMFont*>(node))
        b->setString(text);
}

// 30 of 120 gives 25. A maximum of 0 gives 0 instead of a division by zero. The result is not
// clamped, so 150 of 100 gives 150.
float percentOf(int value, int max) {
    return max > 0 ? static_cast<float>(value) / static_cast<float>(max) * 100.f : 0.f;
}

// The attack and skill buttons' panel while a fighter stands under them.
constexpr uint8_t kButtonsSeeThrough = 110;

const engine::Color3B kGreyed(100, 100, 100);
const engine::Color3B kLit(255, 255, 255);

} // namespace

// Null without a layout or without the panel, so callers check it before use.
engine::Node* BattleHud::partnerUI() const {
    return _ui ? UIHelper::seekNodeByNameOrNull(_ui, "partnerUI") : nullptr;
}

void BattleHud::build(int gold) {
    // stepGold() counts on from this value, and showStart() prints it.
    _shownGold = gold;
    if (_ui) {
        _hpBar = UIHelper::seekByName<engine::ui::LoadingBar>(_ui, "hpProgress");
        // Searched inside the "Boss" panel only; without that panel the bar stays null and
        // showBossHealth() changes nothing.
        if (auto* boss = UIHelper::seekNodeByName(_ui, "Boss"))
            _bossHpBar = UIHelper::seekByName<engine::ui::LoadingBar>(boss, "boss_hp_bar");
        _expBar = UIHelper::seekByName<engine::ui::LoadingBar>(_ui, "expProgress");
    }
}

void BattleHud::showStart(const Player* hero) {
    if (!_ui || !hero) return;
    auto* profile = PlayerInfoMgr::getInstance();
    // Only the number is written here; the health bar itself moves in showHeroHealth().
    setLabel(UIHelper::seekNodeByName(_ui, "hp_num"), std::to_string(hero->getHealth()));
    setLabel(UIHelper::seekNodeByName(_ui, "money_all"), BattleRules::goldText(_shownGold));
    setLabel(UIHelper::seekNodeByName(_ui, "exp_num"), std::to_string(profile->getExp()));
    if (_expBar) _expBar->setPercent(percentOf(profile->getExp(), profile->getLevelExp()));
    setLabel(UIHelper::seekNodeByName(_ui, "hero_lv_num"), std::to_string(profile->getPlayerLV()));
}

void BattleHud::showHeroHealth(const Player& hero) {
    // The bar comes from build() while the number is looked up on each call, so either one works
    // when the other is absent.
    if (_hpBar) _hpBar->setPercent(percentOf(hero.getHealth(), hero.getMaxHealth()));
    if (_ui) setLabel(UIHelper::seekNodeByNameOrNull(_ui, "hp_num"), std::to_string(hero.getHealth()));
}

void BattleHud::showExp() {
    auto* profile = PlayerInfoMgr::getInstance();
    if (_ui) setLabel(UIHelper::seekNodeByNameOrNull(_ui, "exp_num"), std::to_string(profile->getExp()));
    if (_expBar) _expBar->setPercent(percentOf(profile->getExp(), profile->getLevelExp()));
}

void BattleHud::showLevel() {
    if (_ui)
        setLabel(UIHelper::seekNodeByNameOrNull(_ui, "hero_lv_num"),
                 std::to_string(PlayerInfoMgr::getInstance()->getPlayerLV()));
}

void BattleHud::showBossHealth(const std::vector<Monster*>& enemies) {
    // With several bosses in the list the last one decides the bar. The entries are used
    // unchecked, so none may be null.
    for (auto* e : enemies)
        if (e->getAvatarType() == AvatarBase::AVATAR_BOSS && _bossHpBar)
            _bossHpBar->setPercent(percentOf(e->getHealth(), e->getMaxHealth()));
}

void BattleHud::showBossEntrance(int bossId) {
    auto* boss = _ui ? UIHelper::seekNodeByName(_ui, "Boss") : nullptr;
    if (!boss) return;
    // Slides for 0.8 seconds to x = 530 and keeps the panel's own height. Each call also adds a
    // new portrait, so it is meant for one call per entrance.
    boss->runAction(engine::MoveTo::create(0.8f, Vec2(530.f, boss->getPositionY())));
    auto* portrait = engine::Sprite::create(BattleRules::bossPortrait(bossId));
    portrait->setPosition(Vec2(225.38f, 41.49f));
    portrait->setScale(1.4f);
    portrait->setFlippedX(true);
    boss->addChild(portrait, 15000);
}

void BattleHud::showPartnerHealth(const std::vector<Partner*>& partners) {
    engine::Node* ui = partnerUI();
    // The panel has five places, so partners past the fifth are passed over, for greying as well
    // as for bars.
    for (size_t i = 0; i < partners.size() && i < 5; ++i) {
        Partner* p = partners[i];
        if (ui) {
            // The bar's name in a string kept between calls: this runs on every partner hit.
            _nameBuffer.assign("partner_hp_bar0");
            // Matches the name addPortrait() gave the bar, which ends in the partner's id; the
            // player name has to be that same text.
            _nameBuffer += p->getPlayerName();
            if (auto* bar =
                    dynamic_cast<engine::ui::LoadingBar*>(UIHelper::seekNodeByNameOrNull(ui, _nameBuffer)))
                bar->setPercent(percentOf(p->getHealth(), p->getMaxHealth()));
        }
        // Outside the panel check, so the list of greyed partners stays right without a layout.
        if (p->getHealth() <= 0) setPortraitGrey(*p, true);
    }
}

void BattleHud::showBottles(int bottles, bool tutorial) {
    if (!_ui) return;
    auto* label = UIHelper::seekNodeByNameOrNull(_ui, "hp_bottle");
    if (!label) return;
    // The number is still written while the label is hidden, so it is current when the label shows
    // again.
    label->setVisible(bottles > 0 && !tutorial);
    setLabel(label, std::to_string(bottles));
}

bool BattleHud::stepGold() {
    bool counting = false;
    // The rule sets counting and returns the next value to show. The label is rewritten on the
    // finishing step too, so it ends on the exact gold.
    _shownGold = BattleRules::stepShownGold(_shownGold, PlayerInfoMgr::getInstance()->getMoney(), counting);
    if (_ui) setLabel(UIHelper::seekNodeByNameOrNull(_ui, "money_all"), BattleRules::goldText(_shownGold));
    return counting;
}

void BattleHud::buildCombo() {
    // The combo counter on the right, replayed on every scoring hit.
    const engine::Rect visible = engine::Director::getInstance()->getVisibleRect();
    _comboDisplay = engine::ui::LayoutReader::createNode("effect/ComboNum");
    _comboDisplay->setScale(1.5f);
    _comboDisplay->setPosition(Vec2(visible.getMaxX() - 70.f, visible.getMaxY() * 0.5f - 20.f));
    _comboDisplay->setVisible(false);
    _scene->addChild(_comboDisplay, 15000);
    _comboTimeline = engine::ui::LayoutReader::createTimeline("effect/ComboNum");
    // The timeline has to run as an action on the display before it can move it; it is then parked
    // on frame 0 until showCombo() plays it.
    _comboDisplay->runAction(_comboTimeline);
    _comboTimeline->gotoFrameAndPause(0);
    _comboDisplay->setVisible(false); // shown by the first scoring hit
}

void BattleHud::showCombo(int count) {
    if (!_comboDisplay) return;
    _comboDisplay->setVisible(true);
    setLabel(UIHelper::seekNodeByName(_comboDisplay, "combo_num"), std::to_string(count));
    // Starts again from frame 0 without looping, so a hit during the animation restarts it.
    if (_comboTimeline) _comboTimeline->gotoFrameAndPlay(0, false);
}

void BattleHud::hideCombo() {
    if (_comboDisplay) _comboDisplay->setVisible(false);
}

void BattleHud::showGo() {
    if (auto* go = _ui ? UIHelper::seekNodeByName(_ui, "goItem") : nullptr) {
        go->setVisible(true);
        // Drops a blink left from an earlier call, so that repeated calls do not run several at
        // once.
        go->stopAllActions();
        go->runAction(engine::RepeatForever::create(engine::Blink::create(1.f, 1)));
    }
}

void BattleHud::hideGo() {
    if (auto* go = _ui ? UIHelper::seekNodeByNameOrNull(_ui, "goItem") : nullptr) {
        // Blink switches visibility by itself, so it must stop before the arrow is hidden or it
        // could show the arrow again.
        go->stopAllActions();
        go->setVisible(false);
    }
}

void BattleHud::addPortrait(engine::Node* ui, int n, const Partner& partner,
                            engine::ui::Widget::TouchCallback onTouch) {
    // Keeps the highest place number seen, so the count does not depend on the order in which
    // portraits are added.
    _portraitCount = std::max(_portraitCount, n);
    const int id = partner.getPartnerID();
    const bool down = partner.getHealth() < 1;
    if (ui) {
        const std::string ns = std::to_string(n), ids = std::to_string(id);
        auto info = PartnerData::getInstance()->getPartnerInfo(id);
        auto* portrait = engine::ui::Button::create("partnerIcon/" + info["PartnerPic"] + ".png");
        portrait->setName(ids);
        portrait->setAnchorPoint(Vec2(0, 0));
        // The place's widgets pass from place number to partner id: with partner 7 in place 2,
        // "partner02_frame" becomes "partner07_frame" and "partner_hp_bar02" becomes
        // "partner_hp_bar07".
        if (auto* frame = UIHelper::seekNodeByName(ui, "partner0" + ns + "_frame")) {
            portrait->setPosition(frame->getPosition() + Vec2(5, 5));
            frame->setName("partner0" + ids + "_frame");
        }
        ui->addChild(portrait);
        portrait->setTouchEnabled(true);
        portrait->addTouchEventListener(std::move(onTouch));
        if (auto* bar = UIHelper::seekByName<engine::ui::LoadingBar>(ui, "partner_hp_bar0" + ns)) {
            bar->setName("partner_hp_bar0" + ids);
            bar->setPercent(percentOf(partner.getHealth(), partner.getMaxHealth()));
        }
        if (auto* caption = UIHelper::seekNodeByName(ui, "partner_re_0" + ns + "_txt")) {
            caption->setLocalZOrder(1002);
            // setPortraitGrey() finds the caption by this tag, so the 1000 offset must be the same
            // in both places.
            caption->setTag(1000 + id);
            caption->setVisible(down);
        }
        if (down) portrait->setColor(kGreyed);
    }
    // Recorded even without a panel, so isPortraitGreyed() knows about a partner who enters the
    // battle already down.
    if (down) _greyedPortraits.push_back(id);
}

void BattleHud::hidePortraitsAfter(engine::Node* ui, int used) {
    if (!ui) return;
    // With used = 3 the loop goes through places 4 and 5; with 5 or more it does nothing.
    for (int k = used + 1; k <= 5; ++k) {
        const std::string ks = std::to_string(k);
        for (const std::string& name : {"partner0" + ks + "_frame", "partner_hp_bar0" + ks,
                                        "partner_hp_frame0" + ks, "partner_re_0" + ks + "_txt"})
            if (auto* node = UIHelper::seekNodeByName(ui, name)) node->setVisible(false);
    }
}

void BattleHud::setPortraitGrey(const Partner& partner, bool grey) {
    const int id = partner.getPartnerID();
    // The list changes before the panel is looked up, so it holds without a layout. Greying a
    // partner twice adds the id once, and lighting one that is not listed is harmless.
    auto it = std::find(_greyedPortraits.begin(), _greyedPortraits.end(), id);
    if (grey && it == _greyedPortraits.end()) _greyedPortraits.push_back(id);
    if (!grey && it != _greyedPortraits.end()) _greyedPortraits.erase(it);
    engine::Node* ui = partnerUI();
    if (!ui) return;
    // The button was named with the partner's id in addPortrait(), so this lookup relies on
    // getPlayerName() giving the same text.
    if (auto* portrait = ui->getChildByName(partner.getPlayerName()))
        portrait->setColor(grey ? kGreyed : kLit);
    if (auto* caption = UIHelper::seekNodeByTagOrNull(ui, 1000 + id)) caption->setVisible(grey);
}

bool BattleHud::isPortraitGreyed(int partnerId) const {
    return std::find(_greyedPortraits.begin(), _greyedPortraits.end(), partnerId) != _greyedPortraits.end();
}

engine::ui::ProgressTimer* BattleHud::makeDial(const Vec2& position) {
    auto* dial = engine::ui::ProgressTimer::create(engine::Sprite::create("battle_skill_mark.png"));
    dial->setType(engine::ui::ProgressTimer::Type::RADIAL);
    dial->setReverseDirection(true);
    dial->setScale(0.65f);
    dial->setOpacity(185);
    dial->setPercentage(0.f);
    dial->setPosition(position);
    // Inside "skillUI" the dial fades with the panel in seeThroughButtons(); without that panel it
    // goes on the scene.
    engine::Node* skillUI = _ui ? UIHelper::seekNodeByName(_ui, "skillUI") : nullptr;
    (skillUI ? skillUI : _scene)->addChild(dial, 1001);
    return dial;
}

void BattleHud::buildDials(const Buttons& buttons) {
    _buttons = buttons;
    // A missing button still gets a dial, placed at the default position, so the cooldown steps
    // work the same for each index.
    for (int i = 0; i < kDials; ++i)
        _dials[i] = makeDial(_buttons[i] ? _buttons[i]->getPosition() : Vec2());
}

void BattleHud::takeCoolDowns(const Player& hero) {
    // The order must match the dial indexes: 0 to 3 are the skills and 4 is the heal button. A
    // cooldown of 10 seconds gives a rate of about 0.167 percent a frame.
    const int cooldowns[kDials] = {hero.getSkillCD1(), hero.getSkillCD2(), hero.getSkillCD3(),
                                   hero.getSkillCD4(), hero.getAddHPCD()};
    for (int d = 0; d < kDials; ++d)
        _rate[d] = BattleRules::coolDownRate(static_cast<float>(cooldowns[d]));
}

void BattleHud::setDialEnabled(int dial, bool enabled) {
    // at() throws on an index outside 0 to 4. The flag is kept even when there is no button to
    // lock.
    _enabled.at(dial) = enabled;
    if (_buttons.at(dial)) _buttons[dial]->setEnabled(enabled);
}

void BattleHud::startCoolDown(int dial) {
    // Only fills the dial. The lock is a separate setDialEnabled(dial, false), and without it
    // stepCoolDown() returns early and the dial stays full.
    _percent.at(dial) = 100.f;
    if (_dials[dial]) _dials[dial]->setPercentage(100.f);
}

void BattleHud::stepCoolDown(int dial) {
    // An open dial has nothing to run down. The at() also checks the index for the plain []
    // accesses below.
    if (_enabled.at(dial)) return;
    // The rule reports true only when the dial was already empty, so the button opens one call
    // after the percentage reaches 0.
    if (BattleRules::stepCoolDown(_percent[dial], _rate[dial])) setDialEnabled(dial, true);
    if (_dials[dial]) _dials[dial]->setPercentage(_percent[dial]);
}

void BattleHud::setDialsVisible(bool visible) {
    for (auto* dial : _dials)
        if (dial) dial->setVisible(visible);
}

void BattleHud::hideSkillDials() {
    // Stops before index 4, so the heal button's dial keeps its visibility.
    for (int d = 0; d < 4; ++d)
        if (_dials[d]) _dials[d]->setVisible(false);
}

void BattleHud::glowAid(engine::ui::Widget* aid) {
    auto* glow = engine::ui::LayoutReader::createNode("effect/bear_up");
    // Half the button's size puts the glow in its middle: a button of 100 by 80 gets it at (50,
    // 40). The order of -1 draws it behind the button.
    glow->setPosition(engine::Vec2(aid->getContentSize().width * 0.5f, aid->getContentSize().height * 0.5f));
    aid->addChild(glow, -1);
    auto* glowTimeline = engine::ui::LayoutReader::createTimeline("effect/bear_up");
    glow->runAction(glowTimeline);
    glowTimeline->gotoFrameAndPlay(0, true);
}

void BattleHud::hideHealing(engine::ui::Widget* heal) {
    // The box and the bottle below are hidden even when there is no heal button.
    if (heal) {
        heal->setVisible(false);
        heal->setTouchEnabled(false);
    }
    if (!_ui) return;
    if (auto* box = UIHelper::seekNodeByName(_ui, "battle_salve_box")) box->setVisible(false);
    if (auto* bottle = UIHelper::seekNodeByName(_ui, "hp_bottle")) bottle->setVisible(false);
}

void BattleHud::seeThroughButtons(engine::ui::Widget* attackButton,
                                  const std::vector<engine::Node*>& fighters) {
    engine::Node* skills = _ui ? UIHelper::seekNodeByNameOrNull(_ui, "skillUI") : nullptr;
    if (!skills) return;
    // A width of 0 means the area is not known yet. If no button is there to measure, it stays 0
    // and the search is repeated on the next call.
    if (_buttonsArea.size.width <= 0.f) {
        // The area the attack and skill buttons cover on the screen, found once.
        for (engine::ui::Widget* w : {attackButton, _buttons[0], _buttons[1], _buttons[2], _buttons[3]}) {
            if (!w) continue;
            const engine::Size s = w->getContentSize();
            // Two opposite corners in world space; the minimum and the absolute difference below
            // keep the size positive even if a parent mirrors the button.
            const Vec2 a = w->convertToWorldSpace(Vec2(0, 0)),
                       b = w->convertToWorldSpace(Vec2(s.width, s.height));
            const engine::Rect box(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                                   std::abs(b.y - a.y));
            // The first box replaces the empty area, since a union with it would stretch the area
            // to the origin. Boxes from x 600 to 660 and from 680 to 740 join to 600 to 740, gap
            // included.
            _buttonsArea = _buttonsArea.size.width <= 0.f ? box : _buttonsArea.unionWithRect(box);
        }
        // Lets the panel's opacity reach its children; without it the buttons would stay opaque.
        skills->setCascadeOpacityEnabled(true);
    }
    // A fighter standing where the buttons are is seen through them.
    bool covered = false;
    // The area is in world space and getPosition() is relative to the fighter's parent, so the
    // test needs the two to agree. Hidden and null fighters are ignored.
    for (engine::Node* n : fighters)
        covered = covered || (n && n->isVisible() && _buttonsArea.containsPoint(n->getPosition()));
    const uint8_t opacity = covered ? kButtonsSeeThrough : 255;
    if (skills->getOpacity() != opacity) skills->setOpacity(opacity);
}

void BattleHud::playIntro(int startFrame, std::function<void()> onDone) {
    // Without a layout there is no timeline, and onDone is not called.
    if (!_ui) return;
    // Made and attached once; later calls replay the same timeline with a new callback.
    if (!_intro) {
        _intro = engine::ui::LayoutReader::createTimeline("SceneUI/BattleScene");
        _ui->runAction(_intro);
    }
    auto* intro = _intro;
    // The callback is removed before done() runs, so done() can start another intro without its
    // callback being cleared. onDone must hold a function, because calling an empty one throws.
    intro->setLastFrameCallFunc([intro, onDone] {
        auto done = onDone; // clearing the call drops this closure
        intro->clearLastFrameCallFunc();
        done();
    });
    // Only the upper end is held: frame 500 of a 300-frame timeline starts at 300, while a
    // negative frame passes through.
    intro->gotoFrameAndPlay(std::min(startFrame, std::max(0, intro->getDuration())), false);
}

void BattleHud::hideForResult(Joystick* joystick) {
    hideCombo();
    if (_ui) _ui->setVisible(false);
    // Hidden separately from the layout, because makeDial() puts the dials on the scene when there
    // is no "skillUI".
    setDialsVisible(false);
    if (joystick) {
        joystick->setCanTouch(false);
        joystick->setVisibleJoystick(false);
    }
}

void BattleHud::addDebugLine() {
    auto* debugLabel = engine::ui::Text::create("", "Arial", 24);
    debugLabel->setPosition(engine::Vec2(350, 70));
    debugLabel->setVisible(false);
    debugLabel->setTextHorizontalAlignment(engine::ui::TextHAlignment::LEFT);
    _scene->addChild(debugLabel, 1000);
}

void BattleHud::wireAid(engine::ui::Widget* aid, bool tutorial,
                        std::function<void(engine::Ref*, engine::ui::Widget::TouchEventType)> onTouch) {
    if (!aid) return;
    aid->addTouchEventListener(std::move(onTouch));
    glowAid(aid);
    // The tutorial only hides the button; its listener and glow are already in place.
    if (tutorial) aid->setVisible(false);
}

void BattleHud::wirePause(engine::ui::Widget* pause, bool tutorial, std::function<void()> onOpen) {
    if (!pause) return;
    if (tutorial) pause->setVisible(false);
    // Reacts to BEGAN alone, so one press opens the menu once and not again on release. The
    // listener holds its own copy of onOpen.
    pause->addTouchEventListener([onOpen](engine::Ref*, engine::ui::Widget::TouchEventType t) {
        if (t == engine::ui::Widget::TouchEventType::BEGAN) onOpen();
    });
}

void BattleHud::hideGoAtStart() {
    if (!_ui) return;
    // Tried first as a widget, then as a plain node, so the arrow is hidden whichever type the
    // layout gives it.
    if (auto* go = UIHelper::seekByName<engine::ui::Widget>(_ui, "goItem"))
        go->setVisible(false);
    else if (auto* goNode = UIHelper::seekNodeByNameOrNull(_ui, "goItem"))
        goNode->setVisible(false);
}

void BattleHud::showXpDial(engine::ui::Widget* dial) {
    if (!dial) return;
    dial->setVisible(true);
    dial->setOpacity(250);
}
