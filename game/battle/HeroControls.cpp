/*
 * Turns the stick and the battle buttons into hero actions and carries each attack from the touch
 * to the damage. A button handler sets the attack step, the damage and the shake mode; attackDelay
 * then moves the step on and lands each hit through heroAttack or enemyBeHit. steer applies the
 * stored stick direction, while frame handles what must be polled: a queued attack, the sprint's
 * hits and the long shake of the screen attack. The flags _skillPlaying and _screenAttack block
 * walking during a skill and are lowered when the fire effect completes. Healing by bottle, by
 * hand or automatic, is handled here too.
 */
#include "game/battle/HeroControls.h"

#include <algorithm>
#include <utility>

#include "engine/armature/Armature.h"
#include "engine/core/CallFunc.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/core/MoveTo.h"
#include "engine/core/Sequence.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Slider.h"
#include "game/actors/HeroStrike.h"
#include "game/actors/Monster.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"
#include "game/battle/BattleHud.h"
#include "game/battle/BattleInfoMgr.h"
#include "game/battle/BattleRules.h"
#include "game/battle/BattleScene.h"
#include "game/battle/LootDraw.h"
#include "game/battle/ResurrectLayer.h"
#include "game/foundation/SoundManager.h"
#include "game/foundation/StageId.h"
#include "game/profile/PlayerInfoMgr.h"

using engine::Vec2;

namespace {
constexpr int kBottle = LootDraw::kBottle;
} // namespace

HeroControls::HeroControls(BattleScene& battle, BattleHud& hud) : _battle(battle), _hud(hud) {}

// The hero is asked from the battle on each call and not kept here, so code that has just dealt a
// hit must ask again instead of reusing an older pointer.
Player* HeroControls::hero() const {
    return _battle.getPlayer();
}

// Must run before the first skill: the effects start hidden, and animationHandler shows them at
// START and hides them at COMPLETE. The fire's COMPLETE is also what brings the dials back after a
// skill.
void HeroControls::buildEffects() {
    const engine::Rect visible = engine::Director::getInstance()->getVisibleRect();
    // The skills' fire: a dark full-screen overlay holding the "pandafire" armature.
    _fireOverlay = engine::Sprite::create();
    _fireOverlay->setAnchorPoint(Vec2(0, 0));
    // The overlay sticks out 20 points on both sides, so a sideways shift of up to 20 bares no
    // edge. With a visible width of 800 it spans -20 to 820, and the armature at 420 inside it
    // stands at 400, the middle of the screen.
    _fireOverlay->setContentSize(engine::Size(visible.size.width + 40.f, visible.size.height));
    _fireOverlay->setPosition(Vec2(-20, 0));
    _fireOverlay->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 230),
                                                      visible.size.width + 40.f, visible.size.height),
                           -1);
    _fireOverlay->setVisible(false);
    _battle.addChild(_fireOverlay, 10);
    _fireArmature = engine::Armature::create("pandafire");
    _fireArmature->setPosition(Vec2(visible.size.width * 0.5f + 20.f, visible.size.height * 0.5f));
    _fireOverlay->addChild(_fireArmature);
    _fireArmature->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature* a, engine::MovementEventType t, const std::string& id) {
            animationHandler(a, static_cast<int>(t), id);
        });

    // The XP attack's two rows of running pandas.
    const float cy = visible.getMidY();
    _pandasRunner = engine::Node::create();
    _pandasRunner->setPosition(Vec2(0, cy));
    _pandasRunner->setVisible(false);
    _battle.addChild(_pandasRunner, 10);
    _smallPandas[0] = engine::Armature::create("smallpandarun");
    // Positions are relative to the runner, which already stands at cy, so cy cancels out: the
    // rows lie 150 above and 50 below the middle.
    _smallPandas[0]->setPosition(Vec2(0, cy + 150.f - cy));
    _smallPandas[1] = engine::Armature::create("smallpandarun");
    _smallPandas[1]->setPosition(Vec2(0, cy - 50.f - cy));
    _pandasRunner->addChild(_smallPandas[0]);
    _pandasRunner->addChild(_smallPandas[1]);
    // Only the first row reports its events; its COMPLETE hides the runner and stops both rows.
    _smallPandas[0]->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature* a, engine::MovementEventType t, const std::string& id) {
            animationHandler(a, static_cast<int>(t), id);
        });

    _criEffect = engine::Armature::create("cri");
    _criEffect->setVisible(false);
    // Far above the fire and the pandas at 10, so the critical effect is not covered by a skill's
    // dark overlay.
    _battle.addChild(_criEffect, 15001);
    _criEffect->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature* a, engine::MovementEventType t, const std::string& id) {
            animationHandler(a, static_cast<int>(t), id);
        });
}

// Any widget may be null and is then skipped. The listeners capture this, so the widgets must not
// report touches after this object is gone. Attack and skills react to BEGAN, the heal button to
// ENDED.
void HeroControls::bindButtons(engine::ui::Widget* attack,
                               const std::array<engine::ui::Widget*, 5>& buttons) {
    using Phase = TouchType;
    if (attack) attack->addTouchEventListener([this](engine::Ref*, Phase t) { attackButtonClick(t); });
    if (auto* heal = buttons[BattleScene::DIAL_HEAL])
        heal->addTouchEventListener([this](engine::Ref* s, Phase t) { addHPClick(s, t); });
    if (buttons[0]) buttons[0]->addTouchEventListener([this](engine::Ref*, Phase t) { onClickSkill1(t); });
    if (buttons[1]) buttons[1]->addTouchEventListener([this](engine::Ref*, Phase t) { onClickSkill2(t); });
    if (buttons[2]) buttons[2]->addTouchEventListener([this](engine::Ref*, Phase t) { onClickSkill3(t); });
    if (buttons[3]) buttons[3]->addTouchEventListener([this](engine::Ref*, Phase t) { xpButtonClick(t); });
}

// The stick is returned without a parent; the caller has to add it to a node.
Joystick* HeroControls::createJoystick(std::function<void(JoystickEnum)> onDirection) {
    Joystick* stick = Joystick::create("img_joystick_bg.png", "img_joystick.png");
    stick->setPosition(Vec2(110, 100));
    stick->setDirectionCallback(std::move(onDirection));
    stick->setDieRadius(60);
    stick->setFailRadius(1);
    stick->setAutoPosition(true);
    stick->setVisibleJoystick(false);
    return stick;
}

// Only stores the direction; the hero moves when steer reads it, and keeps moving until a neutral
// direction or stopForResult sets both values to 0.
void HeroControls::onDirection(JoystickEnum direction) {
    Joystick::toStick(direction, _stickX, _stickY);
}

bool HeroControls::steer(bool guideActive, bool goShown) {
    // A hero must exist when this is called, as the pointer is used without a test.
    Player* h = hero();
    if (h->getState() == "dead") return false;
    const std::string state = h->getState();
    if (_stickX == 0 && _stickY == 0) {
        // Going idle would cut an attack short, so a released stick waits for the running attack,
        // a queued one and the hit reaction to pass.
        if (state != "attacking" && state != "beingHit" && !_attacking && !_attackQueued) h->onIdle();
    } else if (!_skillPlaying && !_screenAttack) {
        if (state == "attacking") {
            // During an attack the stick only turns the hero. Flipped means facing right, the same
            // reading heroAttack uses for its direction.
            if (_stickX == -1 && h->getFlipped()) h->changeDirection(false);
            if (_stickX == 1 && !h->getFlipped()) h->changeDirection(true);
        } else if (!guideActive) {
            const Vec2 from = h->getPosition();
            const Vec2 to = BattleRules::heroStep(from, _stickX, _stickY);
            // While the go sign is shown, a step to the right past x 400 is not walked: only its
            // vertical part is applied. With from.x 398 and to.x 403 the hero stays at 398, and
            // true tells the caller that he pushes on to the right. In all other cases the result
            // is false.
            if (goShown && to.x > 400.f && _stickX == 1) {
                h->walkTo(Vec2(from.x, to.y));
                h->changeDirection(true);
                return true;
            }
            h->walkTo(to);
        }
    }
    return false;
}

void HeroControls::frame() {
    if (_attackQueued) waitAct();
    if (_sprinting) sprintAttackCheckHit();
    // Called on each frame of the screen attack, but shackScreen ignores calls while a shake runs,
    // so the shakes follow one another without overlapping.
    if (_screenAttack) shackScreen(_shakeMode, _shakeSound);
}

void HeroControls::stopForResult() {
    // Lowering _skillPlaying also keeps a late START of the fire from showing the overlay again,
    // since animationHandler tests the flag.
    _skillPlaying = _screenAttack = _sprinting = false;
    _stickX = _stickY = 0;
    if (_fireArmature) _fireArmature->getAnimation()->stop();
    if (_fireOverlay) _fireOverlay->setVisible(false);
    for (auto* panda : _smallPandas)
        if (panda) panda->getAnimation()->stop();
    if (_pandasRunner) _pandasRunner->setVisible(false);
    if (_criEffect) _criEffect->setVisible(false);
}

void HeroControls::attackButtonClick(TouchType type) {
    if (type != TouchType::BEGAN || !hero() || hero()->getState() == "dead") return;
    // Drops the mode left by the last skill, because mode 0 makes shackScreen do nothing: plain
    // attacks shake the screen only on a critical hit.
    _shakeMode = 0;
    if (hero()->getState() != "attacking") {
        hero()->attack();
        _hitDamage = hero()->getAttackDamage();
        _attacking = true;
        _attackStep = "attack1_1";
    } else if (!_attackQueued) {
        // One press is remembered at most; further presses are ignored until waitAct takes this
        // one. The step is chosen from the animation running now, and an empty answer leaves it as
        // it was.
        _attackQueued = true;
        std::string next = BattleRules::queuedStepForAnimation(hero()->getCurrentAnimation());
        if (!next.empty()) _attackStep = next;
    }
}

void HeroControls::waitAct() {
    if (!hero() || hero()->getState() == "dead") return;
    // The current animation has completed: its completion flag, or, since the hero goes idle (and
    // starts "stand") within the completion itself, its having left "attacking".
    if (!hero()->getHitWindow(2) && hero()->getState() == "attacking") return;
    // Cleared before the new move starts, so a press during that move can be queued in turn.
    _attackQueued = false;
    hero()->attack();
    // The queued step names the combo move that follows the one that has just ended.
    const char* next = _attackStep == "attack2_1"   ? "act02"
                       : _attackStep == "attack3_1" ? "act03"
                       : _attackStep == "attack1_1" ? "act01"
                                                    : nullptr;
    // attack() has already started an animation; if it is not the queued combo move, that move is
    // played over it. A step of "attack2_1", for example, asks for "act02".
    if (next && hero()->getCurrentAnimation() != next) hero()->playDBAnimation(next);
    _hitDamage = hero()->getAttackDamage();
    if (_attackStep == "attack1_1" || _attackStep == "attack2_1" || _attackStep == "attack3_1")
        _attacking = true;
}

// Each call lands one hit and moves the step on. A last step, or "attack7_5" for the XP attack,
// lands its hit and closes the attack, so later calls need a new step from a button handler to
// start another.
void HeroControls::attackDelay() {
    if (!hero()) return;
    if (BattleRules::isLastStep(_attackStep)) {
        heroAttack();
        _attacking = false;
    } else if (_attackStep == "attack7_5") {
        enemyBeHit();
        _attacking = false;
        _screenAttack = false;
    } else {
        const int move = BattleRules::moveOf(_attackStep);
        if (move == 0) return; // no attack under way (a stray frame event)
        _attackStep = BattleRules::nextStep(_attackStep);
        // Move 7 is the XP attack, which strikes without moving the hero; the other moves go
        // through heroAttack with its lunge or sprint.
        if (move == 7)
            enemyBeHit();
        else
            heroAttack();
        if (hero()) hero()->setHitWindow(1, false);
    }
}

void HeroControls::heroAttack() {
    if (!hero()) return;
    shackScreen(_shakeMode, _shakeSound);
    // The screen attack counts as facing right whatever way the hero looks.
    _facing = _screenAttack ? 1 : (hero()->getFlipped() ? 1 : -1);
    const Vec2 at = hero()->getPosition();
    if (hero()->getLastFrameEvent() == "attack5_1") {
        // The sprint stays on the field as walking does (x 0 to 800): from near an edge it stops
        // there instead of carrying the hero out of sight.
        const int targetX = std::clamp(static_cast<int>(at.x + static_cast<float>(_facing) * 250.f), 0, 800);
        _sprinting = true;
        hero()->runAction(
            engine::Sequence::create(engine::MoveTo::create(0.15f, Vec2(static_cast<float>(targetX), at.y)),
                                     engine::CallFunc::create([this] { _sprinting = false; })));
        // No hit is dealt at the start of the sprint: frame deals them on every frame until the
        // move's end clears _sprinting 0.15 seconds later.
        return;
    }
    // A small step forward with each blow, held to the field as well: from x 798 facing right it
    // ends at 800, not 803.
    const int lungeX = std::clamp(static_cast<int>(at.x + static_cast<float>(_facing) * 5.f), 0, 800);
    hero()->runAction(engine::MoveTo::create(0.1f, Vec2(static_cast<float>(lungeX), at.y)));
    enemyBeHit();
}

void HeroControls::enemyBeHit() {
    if (!hero() || hero()->getState() == "dead") return;
    // A hit can change the battle, so a reference keeps the scene alive until this call has
    // finished using it.
    engine::RefPtr<BattleScene> keep(&_battle);
    const int repel = hero()->getProfile().stat("repel");
    auto result = HeroStrike::resolve(hero(), _battle.getEnemys(), _hitDamage, _facing, _screenAttack, repel);
    if (result.critical) {
        // A critical hit shakes in mode 1 even when the attack itself has mode 0.
        shackScreen(1, _shakeSound);
        if (_criEffect) _criEffect->getAnimation()->play("cri");
    }
    // The combo rises by one for each scoring call, not for each enemy struck. A sprint calls this
    // on every frame and can therefore raise it several times.
    if (result.scoring) _hud.showCombo(++_comboCount);
}

void HeroControls::sprintAttackCheckHit() {
    enemyBeHit();
}

void HeroControls::shackScreen(int mode, int /*sound*/) {
    engine::Node* target = _battle.getParent();
    // The resting place is read from the node's current position. A second shake begun halfway
    // would take a shifted point for it and leave the scene displaced, so only one may run at a
    // time.
    if (mode == 0 || _shaking || !target) return;
    _shaking = true;
    const Vec2 p = target->getPosition();
    auto [p1, p2] = BattleRules::shakePoints(p, mode);
    // The battle's parent is moved, so everything in the battle shakes together. The five moves
    // take 0.21 seconds and end exactly at p.
    target->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.03f, p1), engine::MoveTo::create(0.06f, p2),
        engine::MoveTo::create(0.03f, p1), engine::MoveTo::create(0.06f, p2),
        engine::MoveTo::create(0.03f, p), engine::CallFunc::create([this] { _shaking = false; })));
}

// More than a test: it may cut the combo, and on success it hides the dials. A caller that gets
// true must start a skill, because in this class only the end of the fire effect shows them again.
bool HeroControls::checkPlayerCanPlaySkill() {
    if (!hero()) return false;
    if (BattleRules::isComboAnimation(hero()->getCurrentAnimation()) && hero()->getState() == "attacking") {
        // A skill cuts the normal combo.
        hero()->onIdle();
        _attacking = false;
        _attackQueued = false;
    }
    // Read again because onIdle may have just changed it. A hero still attacking here is in a move
    // that is not a combo, such as another skill, and that is not interrupted.
    const std::string state = hero()->getState();
    if (state == "dead" || state == "attacking") return false;
    _hud.setDialsVisible(false);
    return true;
}

void HeroControls::startSkill(int dial, const std::string& fire, int shakeMode, const std::string& firstStep,
                              int damage) {
    // Set before the fire plays, since the START handler shows the overlay only while this flag is
    // true.
    _skillPlaying = true;
    _shakeMode = shakeMode;
    if (_fireArmature) _fireArmature->getAnimation()->play(fire, -1, 1);
    if (dial == BattleScene::DIAL_SKILL1)
        hero()->skill01();
    else if (dial == BattleScene::DIAL_SKILL2)
        hero()->skill02();
    else
        hero()->skill03();
    // The damage is taken once, at the touch, and holds for all hits of this skill.
    _hitDamage = damage;
    _attacking = true;
    _attackStep = firstStep;
    // With the no-cooldown state on, the dial stays enabled and the skill can be used again as
    // soon as the hero is free.
    if (!hero()->isPlayerNoSkillCD()) {
        _hud.setDialEnabled(dial, false);
        _hud.startCoolDown(dial);
    }
}

// The order of the tests matters: checkPlayerCanPlaySkill comes last because it cuts the combo and
// hides the dials, which must not happen for a disabled dial or for the end of a touch.
void HeroControls::onClickSkill1(TouchType type) {
    if (type != TouchType::BEGAN || !_hud.isDialEnabled(BattleScene::DIAL_SKILL1) ||
        !checkPlayerCanPlaySkill())
        return;
    startSkill(BattleScene::DIAL_SKILL1, "fire", 1, "attack4_1", hero()->getSkill01Damage());
}

void HeroControls::onClickSkill2(TouchType type) {
    if (type != TouchType::BEGAN || !_hud.isDialEnabled(BattleScene::DIAL_SKILL2) ||
        !checkPlayerCanPlaySkill())
        return;
    // The frame event named like this first step, "attack5_1", is what makes heroAttack sprint
    // instead of lunge.
    startSkill(BattleScene::DIAL_SKILL2, "fire", 3, "attack5_1", hero()->getSkill02Damage());
}

void HeroControls::onClickSkill3(TouchType type) {
    if (type != TouchType::BEGAN || !_hud.isDialEnabled(BattleScene::DIAL_SKILL3) ||
        !checkPlayerCanPlaySkill())
        return;
    // The "fire3" animation is treated like "fire" by animationHandler, so this skill ends in the
    // same way.
    startSkill(BattleScene::DIAL_SKILL3, "fire3", 2, "attack6_1", hero()->getSkill03Damage());
}

void HeroControls::xpButtonClick(TouchType type) {
    if (type != TouchType::BEGAN || !hero() || !_hud.isDialEnabled(BattleScene::DIAL_SKILL4)) return;
    // The tutorial and stage 10201 use a fixed 5000 instead of the hero's own value.
    const int damage = (StageId(_battle.getStageId()).isTutorial() || _battle.getStageId() == 10201)
                           ? 5000
                           : hero()->getXpAttackDamage();
    // Without damage the attack is refused here, before the dials are hidden or a cooldown starts.
    if (damage <= 0) return;
    _hitDamage = damage;
    useXPAttack();
}

void HeroControls::useXPAttack() {
    if (!checkPlayerCanPlaySkill()) return;
    _shakeMode = 1;
    _skillPlaying = true;
    SoundManager::getInstance()->playCommonSound(SoundManager::RELEASE_SKILL);
    for (auto* panda : _smallPandas)
        if (panda) panda->getAnimation()->play("pandarun", -1, 1);
    if (_fireArmature) _fireArmature->getAnimation()->play("fire", -1, 1);
    hero()->XPAttack();
    _attacking = true;
    // This flag makes frame repeat the shake, stops steer from moving or turning the hero, and is
    // passed to HeroStrike with each hit.
    _screenAttack = true;
    _attackStep = "attack7_1";
    if (!hero()->isPlayerNoSkillCD()) {
        _hud.setDialEnabled(BattleScene::DIAL_SKILL4, false);
        _hud.startCoolDown(BattleScene::DIAL_SKILL4);
    }
}

// Serves all three effects, told apart by the animation's name and not by the armature. Event
// types other than START and COMPLETE are ignored.
void HeroControls::animationHandler(engine::Armature* /*armature*/, int movementType,
                                    const std::string& animation) {
    const auto type = static_cast<engine::MovementEventType>(movementType);
    if (type == engine::MovementEventType::START) {
        if (animation == "cri") {
            if (_criEffect) _criEffect->setVisible(true);
        } else if ((animation == "fire" || animation == "fire3") && _skillPlaying) {
            if (_fireOverlay) _fireOverlay->setVisible(true);
            // The whole battle UI is hidden for as long as the fire burns; the COMPLETE branch
            // shows it again.
            if (_battle.getUIRoot()) _battle.getUIRoot()->setVisible(false);
        } else if (animation == "pandarun") {
            if (_pandasRunner) _pandasRunner->setVisible(true);
        }
    } else if (type == engine::MovementEventType::COMPLETE) {
        if (animation == "cri") {
            if (_criEffect) {
                _criEffect->setVisible(false);
                _criEffect->getAnimation()->stop();
            }
        } else if (animation == "fire" || animation == "fire3") {
            if (_fireOverlay) _fireOverlay->setVisible(false);
            // The screen attack ends here or at step "attack7_5" in attackDelay, whichever comes
            // first; clearing it twice does no harm.
            _screenAttack = false;
            if (_battle.getUIRoot()) _battle.getUIRoot()->setVisible(true);
            _hud.setDialsVisible(true);
            _skillPlaying = false;
        } else if (animation == "pandarun") {
            if (_pandasRunner) _pandasRunner->setVisible(false);
            for (auto* panda : _smallPandas)
                if (panda) panda->getAnimation()->stop();
        }
    }
}

// Serves both the heal button, which heals the hero, and the partner portraits, which heal a
// partner or offer a revival.
void HeroControls::addHPClick(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED || !hero() || hero()->getState() == "dead") return;
    auto* profile = PlayerInfoMgr::getInstance();
    auto* node = dynamic_cast<engine::Node*>(sender);
    // A portrait is known by its name: a sender that is the heal button, has no name or is called
    // "Button_2" counts as a request for the hero.
    const bool fromPortrait = node && node != _hud.button(BattleScene::DIAL_HEAL) &&
                              !node->getName().empty() && node->getName() != "Button_2";
    if (!fromPortrait) {
        if (!_hud.isDialEnabled(BattleScene::DIAL_HEAL)) return;
        if (profile->getItemNum(kBottle) <= 0) return;
        // Health is tested first, so at full health useItem is not reached and no bottle is spent.
        if (hero()->getHealth() < hero()->getMaxHealth() && profile->useItem(kBottle)) {
            hero()->useAddHp();
            _hud.startCoolDown(BattleScene::DIAL_HEAL);
            auto* battle = BattleInfoMgr::getInstance();
            // Counts bottles drunk by the hero, here and in autoAddHp; a partner's bottle does not
            // add to it.
            battle->setAddHpTimes(battle->getAddHpTimes() + 1);
        }
        _battle.updateAddHpItem();
        _hud.setDialEnabled(BattleScene::DIAL_HEAL, false);
        return;
    }
    const std::string name = node->getName();
    const auto partners = _battle.getpartners();
    auto it = std::find_if(partners.begin(), partners.end(),
                           [&name](const auto& p) { return p->getPlayerName() == name; });
    // The name serves twice, as text to find the partner on the field and as a number for the
    // revival. A name of "12" gives id 12; one that does not start with a number gives 0.
    const int partnerId = std::atoi(name.c_str());
    auto openRevive = [this, partnerId] {
        auto& o = BattleScene::overlays();
        _battle.setRevivePartnerUI(true);
        // A handler registered in the overlays takes the place of the built-in ResurrectLayer.
        if (o.revivePartner) {
            o.revivePartner(&_battle, partnerId);
        } else if (auto* layer = ResurrectLayer::create()) {
            layer->createPartnerUI(partnerId);
            _battle.addChild(layer, ResurrectLayer::kZOrder);
        }
    };
    // A portrait without a partner in the battle's list leads to the revival offer and costs no
    // bottle here.
    if (it == partners.end()) {
        openRevive();
        return;
    }
    Partner* partner = *it;
    if (partner->getState() == "dead") return;
    if (profile->getItemNum(kBottle) <= 0) return;
    if (partner->getHealth() < partner->getMaxHealth()) {
        if (!profile->useItem(kBottle)) return;
        partner->useAddHp();
        partner->setHealth(partner->getMaxHealth()); // a bottle heals a partner fully
        _hud.setPortraitGrey(*partner, false);
        _battle.updatePartnerHp();
        _battle.updateAddHpItem();
        _hud.setDialEnabled(BattleScene::DIAL_HEAL, false);
    } else if (partner->getHealth() < 1) {
        openRevive();
    }
}

void HeroControls::autoAddHp() {
    if (!hero()) return;
    auto* profile = PlayerInfoMgr::getInstance();
    // Each bottle posts "updatePlayerHP" again, which lands here: bottles go one after another
    // until the threshold is reached or they run out.
    if (!BattleRules::wantsAutoHeal(_autoHealPercent, hero()->getHealth(), hero()->getMaxHealth(),
                                    profile->getItemNum(kBottle)))
        return;
    if (!profile->useItem(kBottle)) return;
    auto* battle = BattleInfoMgr::getInstance();
    battle->setAddHpTimes(battle->getAddHpTimes() + 1);
    _battle.updateAddHpItem();
    // Comes last because it leads back into this method: by then the bottle is gone from the stock
    // and counted, so the nested call sees the right number.
    hero()->useAddHp();
}

void HeroControls::bindHealSlider(engine::ui::Widget* widget,
                                  std::function<void(engine::Ref*, int)> onEvent) {
    // Loaded before the widget is checked, so automatic healing has its threshold even when there
    // is no slider.
    setAutoHealPercent(PlayerInfoMgr::getInstance()->getAutoAddHpPercent());
    auto* slider = dynamic_cast<engine::ui::Slider*>(widget);
    if (!slider) return;
    slider->setPercent(getAutoHealPercent());
    // The slider only reports to onEvent; moving it does not change the threshold here, so the
    // receiver has to set it.
    slider->addEventListener([onEvent](engine::Ref* sender, engine::ui::Slider::EventType type) {
        onEvent(sender, static_cast<int>(type));
    });
}

// Places the hero half his width in from the left edge at half the height: with a width of 120 and
// a visible area of 800 by 480 from (0, 0), at (60, 240). The result may be null, and it is not
// stored here, so the caller must keep it for hero() to find.
Player* HeroControls::createHero(engine::Node* field) {
    const engine::Rect visible = engine::Director::getInstance()->getVisibleRect();
    Player* hero = Player::create(AvatarBase::AVATAR_PLAYER, "");
    if (hero) {
        hero->setPosition(
            engine::Vec2(visible.getMinX() + hero->getContentSize().width * 0.5f, visible.getMaxY() * 0.5f));
        field->addChild(hero, 10);
    }
    return hero;
}
