/*
 * Drives what fighters do through a state machine and reacts to what their animations report.
 * Public calls mostly send an event name; the entry actions of the states then move the fighter
 * and play animations. The body armature calls back into onAnimationStart, onFrameEvent and
 * onAnimationComplete, which set the hit windows, resolve attacks and send "stop" when an attack
 * or hit is over. Fighters in contact hold retained pointers to each other, dropped on leaving the
 * scene. initFSM must come before any event can have effect, and initFighterBody before
 * attachFighterBox.
 */
#include "game/actors/AvatarBase.h"

#include <algorithm>
#include <cmath>

#include "engine/armature/Armature.h"
#include "engine/core/MoveBy.h"
#include "engine/core/MoveTo.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/UIHelper.h"
#include "game/actors/AvatarSeparate.h"
#include "game/foundation/Qeb_Utility.h"
#include "game/foundation/SoundManager.h"

namespace {
// How many shown damage numbers a fighter remembers.
constexpr size_t kShownNumbersKept = 32;
} // namespace

// After onExit this finds an empty list and no machine, so running it a second time does nothing.
AvatarBase::~AvatarBase() {
    releaseReferences();
}

void AvatarBase::onIdle() {
    sendEvent("stop");
}

void AvatarBase::walkTo(const engine::Vec2& destination) {
    // Stored before the event, because onWalk reads the destination as soon as "walking" is
    // entered.
    _moveDestination = destination;
    sendEvent("walk");
}

std::string AvatarBase::getState() const {
    return _fsm ? _fsm->getState() : std::string();
}

// Compares the distance from `from` to both side points. With the fighter at (500, 200) and `from`
// at (300, 200), the right point is 300 away and the left 100, so (400, 200) is returned. A tie
// goes to the right.
engine::Vec2 AvatarBase::getBestAttackPosition(const engine::Vec2& from) const {
    const engine::Vec2 p = getPosition();
    const engine::Vec2 right = p + engine::Vec2(100.f, 0.f);
    const engine::Vec2 left = p - engine::Vec2(100.f, 0.f);
    const double dr = std::hypot(double(right.x) - from.x, double(right.y) - from.y);
    const double dl = std::hypot(double(left.x) - from.x, double(left.y) - from.y);
    return dr > dl ? left : right;
}

void AvatarBase::addAttacker(AvatarBase* fighter) {
    if (!fighter) return;
    // One reference per entry: a fighter added twice is retained twice and needs two removals.
    fighter->retain();
    _attackers.push_back(fighter);
}

// The pointer is only dereferenced once found in the list, so null or an absent fighter is
// harmless. The release comes last, as it may destroy the fighter.
void AvatarBase::removeAttacker(AvatarBase* fighter) {
    auto it = std::find(_attackers.begin(), _attackers.end(), fighter);
    if (it == _attackers.end()) return;
    _attackers.erase(it);
    fighter->release();
}

bool AvatarBase::isInRange(const AvatarBase* fighter) const {
    return fighter && std::find(_attackers.begin(), _attackers.end(), fighter) != _attackers.end();
}

// With origin x 100, front 200 and back 40, direction 1 accepts x strictly between 60 and 300, and
// direction -1 x strictly between -100 and 140. The vertical test does not depend on the facing.
bool AvatarBase::isInAttackRange(int up, int down, int front, int back, const engine::Vec2& origin,
                                 int direction, const engine::Vec2& point) {
    const float x0 = origin.x, y0 = origin.y, x = point.x, y = point.y;
    if (!(y < y0 + float(up) && y > y0 - float(down))) return false;
    if (direction == 1) return x < x0 + float(front) && x > x0 - float(back);
    if (direction == -1) return x > x0 - float(front) && x < x0 + float(back);
    return false;
}

void AvatarBase::toDaze() {
    sendEvent("beDaze");
}

void AvatarBase::beStabEffect() {
    // An earlier stab is not taken away: each plays out and goes when it ends.
    _stabEffect = playEffect("01sheepeffect/Ext_Vain_Stab", "Ext_Vain_Stab", engine::Vec2(70.f, 40.f), 1000);
    // Counts the stabs started, not those still showing.
    ++_stabEffects;
}

void AvatarBase::useAddHp() {
    SoundManager::getInstance()->playCommonAttackSound(SoundManager::ADD_HP);
    // The fraction is cut off: 100 of 333 becomes 166.6, stored as 166. The cap is applied after
    // the sum, so 300 of 333 ends at 333.
    _health = std::min(_maxHealth, static_cast<int>(double(_health) + double(_maxHealth) * 0.2));
    // Runs after _health has changed, so listeners that read it get the new value. The player and
    // the boss are only announced, a partner is announced and has its small bar moved, and the
    // other kinds only get the bar.
    switch (_avatarType) {
    case AVATAR_PLAYER:
        engine::NotificationCenter::getInstance()->postNotification("updatePlayerHP");
        break;
    case AVATAR_PARTNER:
        engine::NotificationCenter::getInstance()->postNotification("updatePartnerHp");
        setHpBarPercent(healthPercent());
        break;
    case AVATAR_BOSS:
        engine::NotificationCenter::getInstance()->postNotification("updateBossHp");
        break;
    default:
        setHpBarPercent(healthPercent());
        break;
    }
    // The two halves use z-orders 1000 and -1 so that they sort on either side of the body.
    _healFront = playEffect("01sheepeffect/Ext_Heal_F", "Ext_Heal_F", engine::Vec2(70.f, 60.f), 1000);
    _healBack = playEffect("01sheepeffect/Ext_Heal_B", "Ext_Heal_B", engine::Vec2(70.f, 60.f), -1);
    ++_healEffects;
}

// Leaves the first hit window alone: playAttack opens it through the "attacking" entry before the
// animation starts, and clearing it here would shut it again at once.
void AvatarBase::onAnimationStart(const std::string& animation) {
    _curAnimation = animation;
    _hitWindow[1] = false;
    _hitWindow[2] = false;
}

void AvatarBase::onAnimationComplete(const std::string& animation) {
    // Keeps the fighter alive to the end of the method, since the hook or "stop" below may lead to
    // its removal.
    engine::RefPtr<AvatarBase> keep(this);
    _hitWindow[0] = false;
    _hitWindow[1] = true;
    _hitWindow[2] = true;
    // The hit effect's armature reports to this same handler. Without the early return, its end
    // would send "stop" and cut short an attack in progress.
    if (animation == "effect_hit") {
        hideHitEffect();
        return;
    }
    onAnimationCompleted(animation);
    // Read after the hook, which may itself have changed the state.
    const std::string state = getState();
    // While attacking, the end of whichever animation was playing returns the fighter to standing.
    // Otherwise only "hit" does, and not in "daze", so a daze outlasts the hit animation.
    if (state == "attacking" || (state != "daze" && animation == "hit")) sendEvent("stop");
}

void AvatarBase::onFrameEvent(const std::string& eventName) {
    engine::RefPtr<AvatarBase> keep(this);
    _lastFrameEvent = eventName;
    // Set before the event is resolved, so that the kind's own code already sees the window open.
    _hitWindow[1] = true;
    _hitWindow[2] = false;
    resolveFrameEvent(eventName);
}

void AvatarBase::onExit() {
    // The attackers' lists may hold the last references to this fighter, and releaseReferences
    // drops them. From then on getState returns "" and events are ignored until initFSM is called
    // again.
    engine::RefPtr<AvatarBase> keep(this);
    engine::Sprite::onExit();
    releaseReferences();
}

void AvatarBase::initFSM() {
    // Calling initFSM again replaces the machine instead of leaking the old one.
    releaseFSM();
    _fsm = FSM::create("idle");
    _fsm->retain();
    installEntryActions();
}

void AvatarBase::sendEvent(const std::string& eventName) {
    if (!_fsm) return;
    engine::RefPtr<AvatarBase> keep(this);
    // An entry action can take the fighter off the scene, which releases the machine in the middle
    // of doEvent. Both are held until it returns.
    engine::RefPtr<FSM> machine(_fsm);
    machine->doEvent(eventName);
}

void AvatarBase::releaseFSM() {
    if (!_fsm) return;
    FSM* fsm = _fsm;
    // Cleared before the release, so code reached from it finds no machine rather than a dying
    // one.
    _fsm = nullptr;
    fsm->release();
}

void AvatarBase::installStandAndAttackEntries(float hitRecovery) {
    // Needs _fsm to be set, so it belongs in installEntryActions. The actions capture `this`
    // unretained: the fighter owns the machine, and a retained capture would keep both alive for
    // good.
    _fsm->setOnEnter("idle", [this] {
        if (_playerState != ANIM_STAND) {
            _playerState = ANIM_STAND;
            playAnimation("stand");
        }
    });
    _fsm->setOnEnter("attacking", [this] {
        _hitWindow[0] = true;
        _playerState = ANIM_ATTACK;
    });
    _fsm->setOnEnter("walking", [this] { onWalk(); });
    _fsm->setOnEnter("beingHit", [this, hitRecovery] {
        // Ends a walk or lunge under way, which would otherwise go on sliding the fighter while it
        // plays "hit".
        stopAllActions();
        playAnimation("hit");
        _playerState = ANIM_HIT;
        showHitEffect();
        // With no recovery time, the end of the "hit" animation sends the "stop" instead.
        if (hitRecovery > 0.f) scheduleOnce([this](float) { sendEvent("stop"); }, hitRecovery, "hitEnd");
    });
}

void AvatarBase::playAttack(int attackNumber) {
    // Sent before the animation is played, so the state and the first hit window are ready when
    // its frame events arrive. Numbers other than 2 and 3 play "act01".
    sendEvent("attack");
    if (attackNumber == 2)
        playAnimation("act02");
    else if (attackNumber == 3)
        playAnimation(BossAttackTable::get(3, _bossIndex).kind != 0 ? "act03" : "act01");
    else
        playAnimation("act01");
}

void AvatarBase::resolveAttackFrame(const std::string& eventName) {
    const AttackStyle style = attackStyle();
    // Must come before getDirection is read below, so that lunge, ball and sprint go toward the
    // target.
    if (_hero && _target && style.facesTarget) faceToward(_target->getPositionX());

    // The event's first piece before an "_" ("attack1_1" is "attack1"), the whole name when it
    // has none: read in place, as splitting it into a list would allocate on every attack frame.
    const size_t start = eventName.find_first_not_of('_');
    // "_act02_3" gives start 1 and the next "_" at 6, hence "act02". With no later "_" the count
    // is larger than the rest of the name and substr stops at its end. A name of underscores alone
    // is kept whole.
    const std::string action =
        start == std::string::npos ? eventName : eventName.substr(start, eventName.find('_', start) - start);
    // Reset on each event, since the previous attack may have left its row's box here.
    _attackBox[0] = 80;
    _attackBox[1] = 80;
    _attackBox[2] = style.boxFront;
    _attackBox[3] = 40;

    BossAttack a;
    int damage = 0;
    const int d = getDirection();
    // Takes a copy of the row, so changing `a` afterwards affects this attack only.
    auto useRow = [&](int attackNumber) {
        a = BossAttackTable::get(attackNumber, _bossIndex);
        _attackBox[0] = a.up;
        _attackBox[1] = a.down;
        _attackBox[2] = a.front;
        _attackBox[3] = a.back;
    };

    if (action == "attack2" || action == "act02") {
        useRow(2);
        damage = _skill01Damage;
        if (_partnerID == kPangolin && !style.showMode) {
            // A dash of 300 in a tenth of a second, while pangolinSprint ticks 60 times a second.
            // The tick goes on after the dash, until onAnimationCompleted unschedules it by its
            // key.
            runAction(engine::MoveBy::create(0.1f, engine::Vec2(300.f * float(d), 0.f)));
            schedule([this](float dt) { pangolinSprint(dt); }, 1.f / 60.f, kSprintKey);
        }
    } else if (action == "attack3" || action == "act03") {
        useRow(3);
        damage = _skill02Damage;
    } else if (action == "attack1" || (style.act01IsFirstAttack && action == "act01")) {
        switch (style.firstAttack) {
        case AttackStyle::FirstAttack::TRAP_TOUCH:
            // A trap uses no table row: it builds its attack from the default box, with kind 99
            // leading straight to hitStep below.
            a = BossAttack{99, _attackBox[0], _attackBox[1], _attackBox[2], _attackBox[3], 0.1f, 0.f, 0.f};
            break;
        case AttackStyle::FirstAttack::TABLE_LUNGE:
            useRow(1);
            // The first attack lunges whatever kind its row names; box, distance and duration
            // still come from the row.
            a.kind = 1;
            break;
        case AttackStyle::FirstAttack::STRIKE_TARGET:
            // An ordinary monster simply hits what it is after.
            if (_target && !_target->getDeathFlag()) _target->beHit(_attackDamage);
            // Damage has been dealt directly, so the switch and hitStep are skipped.
            return;
        }
        damage = _attackDamage;
    } else {
        // An unknown event name ends as kind 0 with no damage, which matters only to a style with
        // nothingStillTouches.
        a.kind = 0;
    }

    switch (a.kind) {
    case 3:
        healSide();
        hitStep(a.kind, action, damage, a.duration, a.lunge, a.push);
        break;
    case 4:
        // The ball is added to the fighter's parent, not to the fighter, so it flies on its own
        // and does not follow its thrower. Without a parent there is nowhere to put it and none is
        // thrown.
        if (_partnerID == kSnake && getParent()) {
            auto* ball = AvatarSeparate::create();
            ball->createAvatar(1, style.partnerSide, d, damage, _attackBox[0], _attackBox[1], _attackBox[2],
                               _attackBox[3], style.showMode);
            ball->setPosition(getPosition());
            getParent()->addChild(ball, getLocalZOrder());
            ball->runAction(engine::MoveBy::create(1.5f, engine::Vec2(800.f * float(d), 0.f)));
        }
        break;
    case 1:
    case 5:
        if (style.showMode) break;
        // From x 400, a lunge of 100 facing left ends at 300. hitStep is called as the move
        // starts, not when it arrives, and gets the duration and distance to work with.
        runAction(engine::MoveTo::create(a.duration, getPosition() + engine::Vec2(a.lunge * float(d), 0.f)));
        hitStep(a.kind, action, damage, a.duration, a.lunge, a.push);
        break;
    case 2:
        if (style.stabsItselfAlone && !_hero) beStabEffect();
        hitStep(a.kind, action, damage, a.duration, a.lunge, a.push);
        break;
    case 99:
        hitStep(a.kind, action, damage, a.duration, a.lunge, a.push);
        break;
    case 0:
        if (style.nothingStillTouches) hitStep(a.kind, action, damage, a.duration, a.lunge, a.push);
        break;
    default:
        break;
    }
}

void AvatarBase::onWalk() {
    // Facing depends on x alone; a purely vertical walk keeps the present one.
    if (_moveDestination.x != getPositionX()) changeDirection(_moveDestination.x > getPositionX());
    const double distance =
        std::hypot(double(_moveDestination.x) - getPositionX(), double(_moveDestination.y) - getPositionY());
    // A walk of 180 across and 240 up is 300 long and takes 5 seconds at speed 60. A speed of 0 or
    // less gives duration 0 rather than a division by zero.
    const float duration = _moveSpeed > 0.f ? static_cast<float>(distance / _moveSpeed) : 0.f;
    runAction(engine::MoveTo::create(duration, _moveDestination));
    if (_playerState != ANIM_WALK) {
        _playerState = ANIM_WALK;
        playAnimation("walk");
    }
}

void AvatarBase::changeDirection(bool right) {
    // _flip inverts the facing flag that getDirection reads, but not the body, whose scale sign
    // follows `right` directly.
    _flipped = right ? !_flip : _flip;
    if (_body) _body->setScaleX(right ? _avatarSize : -_avatarSize);
}

void AvatarBase::playAnimation(const std::string& name) {
    // Recorded even when there is no body, so getPlayedAnimation still tells what was asked for.
    _playedAnimation = name;
    if (_body) _body->getAnimation()->play(name);
}

engine::Armature* AvatarBase::buildArmature(const std::string& name, bool allEvents) {
    engine::Armature* armature = engine::Armature::create(name);
    engine::ArmatureAnimation* animation = armature->getAnimation();
    if (!animation) return armature;
    // The armature is this fighter's child: it never outlives the fighter.
    animation->setMovementEventCallFunc(
        [this, allEvents](engine::Armature*, engine::MovementEventType type, const std::string& id) {
            if (type == engine::MovementEventType::COMPLETE) {
                onAnimationComplete(id);
            } else if (type == engine::MovementEventType::START && allEvents) {
                onAnimationStart(id);
            }
        });
    // The hit effect is built without these events: its start would otherwise clear the hit
    // windows and overwrite the current animation's name.
    if (allEvents) {
        animation->setFrameEventCallFunc(
            [this](engine::Bone*, const std::string& eventName, int, int) { onFrameEvent(eventName); });
    }
    return armature;
}

engine::Armature* AvatarBase::playEffect(const std::string& armatureName, const std::string& animation,
                                         const engine::Vec2& position, int zOrder) {
    // One that has played (off the fighter) plays again: a stab over every fighter in reach
    // builds no armature once each fighter has had one.
    engine::Armature* effect = nullptr;
    // Two overlapping stabs need two armatures; a third, once either has ended, reuses the free
    // one.
    for (const Effect& e : _effects)
        if (!e.armature->getParent() && e.name == armatureName) {
            effect = e.armature.get();
            break;
        }
    if (!effect) {
        effect = engine::Armature::create(armatureName);
        _effects.push_back({armatureName, effect});
        if (engine::ArmatureAnimation* anim = effect->getAnimation()) {
            // Taken off without a cleanup, so that it keeps its per-frame update for the next time.
            anim->setMovementEventCallFunc(
                [effect](engine::Armature*, engine::MovementEventType type, const std::string&) {
                    if (type == engine::MovementEventType::COMPLETE)
                        effect->removeFromParentAndCleanup(false);
                });
        }
    }
    effect->setPosition(position);
    addChild(effect, zOrder);
    if (engine::ArmatureAnimation* anim = effect->getAnimation()) anim->play(animation);
    return effect;
}

void AvatarBase::buildHitEffect() {
    _hitEffect = buildArmature("effect_hit", false);
    _hitEffect->setVisible(false);
    _hitEffect->setPosition(70.f, 70.f);
    _hitEffect->setScale(2.f);
    addChild(_hitEffect);
}

bool AvatarBase::initFighterBody(const std::string& armature) {
    if (!engine::Sprite::init()) return false;
    // Set here because attachFighterBox and buildHpBar place things by this size.
    setContentSize(engine::Size(150.f, 200.f));
    _body = buildArmature(armature, true);
    _body->setScale(_avatarSize);
    addChild(_body);
    buildHitEffect();
    return true;
}

// Uses _body without a check, so initFighterBody must have succeeded. At 150 x 200 the body stands
// at (75, 50) and the box is 100 x 50.
void AvatarBase::attachFighterBox(int category, int contact) {
    _body->setPosition(getContentSize().width / 2.f, 50.f);
    auto* box = engine::PhysicsBody::createBox(engine::Size(100.f, getContentSize().height * 0.25f));
    box->setCategoryBitmask(category);
    box->setContactTestBitmask(contact);
    // Colliding with nothing, fighters overlap freely; the contact mask still has their touching
    // reported.
    box->setCollisionBitmask(0);
    setPhysicsBody(box);
}

void AvatarBase::faceToward(float x) {
    if (x == getPositionX()) return;
    changeDirection(x > getPositionX());
}

void AvatarBase::buildHpBar(float y) {
    _hpBar = engine::ui::LoadingBar::create("battle_bar_hp.png", 100.f);
    _hpBar->setPosition(getContentSize().width / 2.f, y);
    _hpBar->setScaleX(0.2f);
    _hpBar->setScaleY(0.5f);
    _hpBar->setDirection(engine::ui::LoadingBar::Direction::RIGHT);
    addChild(_hpBar);
    // Applies values set before the bar existed, which setHpBarPercent and setHpBarVisible have
    // remembered.
    _hpBar->setPercent(_hpBarPercent);
    _hpBar->setVisible(_hpBarVisible);
}

engine::Node* AvatarBase::showDamageNumber(int value, bool critical) {
    // Widened first, because the lowest int has no positive counterpart in int. 120 reads "-120",
    // and 0 reads "0".
    const std::string text = std::to_string(-static_cast<long long>(value));
    DamageNumber* shown = nullptr;
    // Normal and critical numbers come from different layouts, so one can only be reused for its
    // own sort.
    for (DamageNumber& n : _damageNumbers)
        if (n.critical == critical && !n.root->getParent()) {
            shown = &n;
            break;
        }
    if (!shown) {
        const char* layout = critical ? "effect/battle_num1" : "effect/battle_num2";
        const char* widget = critical ? "battle_num1" : "battle_num2";
        DamageNumber built;
        built.critical = critical;
        built.root = engine::ui::LayoutReader::createNode(layout);
        built.label = dynamic_cast<engine::ui::TextBMFont*>(
            engine::ui::UIHelper::seekWidgetByNameOrNull(built.root.get(), widget));
        built.timeline = engine::ui::LayoutReader::createTimeline(layout);
        // The number goes when its timeline has played: a long fight does not pile them up. It
        // goes without a cleanup, keeping its timeline (paused while it is off the fighter) for
        // the next time.
        engine::Node* root = built.root.get();
        built.timeline->setLastFrameCallFunc([root] { root->removeFromParentAndCleanup(false); });
        _damageNumbers.push_back(std::move(built));
        // Points into the vector and is good only until the next push_back, so it must not be kept
        // beyond this call.
        shown = &_damageNumbers.back();
    }
    if (shown->label) shown->label->setString(text);
    engine::Node* number = shown->root.get();
    // Around the middle of the fighter, drawn from the shared engine.
    const int dx = engine::Random::randomInt(-40, 40);
    const int dy = engine::Random::randomInt(-30, 50);
    // On a 150 x 200 fighter the number lands within x 35 to 115 and y 70 to 150.
    number->setPosition(getContentSize().width / 2.f + float(dx), getContentSize().height / 2.f + float(dy));
    addChild(number, 15000);
    // A number cleaned up when it was taken off lost its timeline: it gets it back. Either way the
    // timeline plays again from its first frame.
    if (!shown->timeline->isManaged()) number->runAction(shown->timeline.get());
    shown->timeline->gotoFrameAndPlay(0, false);

    // Makes room before adding, so the list stays at 32 texts at most and the 33rd pushes out the
    // oldest.
    if (_shownNumbers.size() >= kShownNumbersKept) _shownNumbers.erase(_shownNumbers.begin());
    _shownNumbers.push_back(text);
    return number;
}

void AvatarBase::setHpBarPercent(float percent) {
    _hpBarPercent = percent;
    if (_hpBar) _hpBar->setPercent(percent);
}

void AvatarBase::setHpBarVisible(bool visible) {
    _hpBarVisible = visible;
    if (_hpBar) _hpBar->setVisible(visible);
}

float AvatarBase::healthPercent() const {
    // The cast avoids integer division: 50 of 200 gives 25, not 0. The result is not clamped to 0
    // to 100.
    return _maxHealth > 0 ? static_cast<float>(_health) / static_cast<float>(_maxHealth) * 100.f : 0.f;
}

void AvatarBase::showHitEffect() {
    if (!_hitEffect) return;
    _hitEffect->getAnimation()->play("effect_hit");
    _hitEffect->setVisible(true);
    _hitEffectVisible = true;
}

void AvatarBase::hideHitEffect() {
    if (_hitEffect) _hitEffect->setVisible(false);
    _hitEffectVisible = false;
}

void AvatarBase::releaseReferences() {
    // Take this fighter out of the lists of those it touches: they hold it retained too.
    std::vector<AvatarBase*> attackers;
    // Emptied first, so that code reached from the releases below finds no entries and cannot
    // alter the list being walked.
    attackers.swap(_attackers);
    for (AvatarBase* other : attackers) {
        auto it = std::find(other->_attackers.begin(), other->_attackers.end(), this);
        if (it != other->_attackers.end()) {
            other->_attackers.erase(it);
            // Gives back the reference the other fighter's list held on this one. It may be the
            // last, so a caller such as onExit must hold its own.
            release();
        }
        other->release();
    }
    _target.reset();
    releaseFSM();
}
