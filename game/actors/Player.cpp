/*
 * Builds the hero from stacked armature layers, derives its statistics from a HeroProfile and runs
 * its attacks, damage, recovery and death. updatePlayerState stores the profile that the
 * cooldowns, title and chance rolls read later, so it comes first during setup. An attack sends
 * its event to the state machine and then plays one animation on all layers together. beHit sends
 * "beHit" or "die", whose entry actions choose the next animation, and notifications tell the rest
 * of the game about health and death.
 */
#include "game/actors/Player.h"

#include <algorithm>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Blink.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/LayoutReader.h"
#include "game/foundation/SoundManager.h"

// A stat missing from the profile counts as 0, which means no bonus, no defence or no chance.
int HeroProfile::stat(const std::string& name) const {
    auto it = battleInfo.find(name);
    return it == battleInfo.end() ? 0 : it->second;
}

Player* Player::createWithProfile(int avatarType, const HeroProfile& profile) {
    auto* p = new Player();
    if (!p->initWithProfile(avatarType, profile)) {
        p->release();
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool Player::initWithProfile(int avatarType, const HeroProfile& profile) {
    _deathFlag = false;
    _invincible = false;
    _invincibleInOne = false;
    _avatarType = avatarType;
    _avatarSize = 0.9f;
    _armatureOffset = engine::Vec2(70.f, 50.f);
    _aiCountdown = _aiAttackCount = _aiAction = _aiAggressive = 0;
    _isCanAttack = false;
    _hitWindow[0] = _hitWindow[1] = _hitWindow[2] = false;
    _flip = false;
    _flipped = true;
    setName("player1");
    _moveSpeed = 700.f;
    _profile = profile;

    // Mode 1 starts the hero at full health. This call also stores the profile that setCoolDowns
    // and setTitleIcon need.
    updatePlayerState(1, profile);
    setArmour(profile.armourSet == 9 ? 1 : profile.armourSet);
    setWeapon(profile.weaponSet);
    setCoolDowns();

    // The layers stack by z order: shadow 0, lower weapon 1, body 2, upper weapon 3, effect 4, hit
    // effect 5. Shadow and effect do not exist yet while setArmour and setWeapon run, which is why
    // the layer loops skip null pointers.
    _shadow = engine::Armature::create("panda_shadow");
    _shadow->setPosition(_armatureOffset);
    _shadow->setScale(_avatarSize);
    addChild(_shadow, 0);
    _effect = engine::Armature::create("panda_effect");
    _effect->setPosition(_armatureOffset);
    _effect->setScale(_avatarSize);
    addChild(_effect, 4);
    buildHitEffect();
    _hitEffect->setLocalZOrder(5);

    if (!engine::Sprite::init()) return false;
    setContentSize(engine::Size(150.f, 200.f));
    // The box is 100 by 100, half the content height, so the content size has to be set first. The
    // collision mask of 0 lets contacts be reported without the bodies pushing each other.
    auto* body = engine::PhysicsBody::createBox(engine::Size(100.f, getContentSize().height * 0.5f));
    body->setCategoryBitmask(1);
    body->setContactTestBitmask(2);
    body->setCollisionBitmask(0);
    setPhysicsBody(body);
    setTag(0);

    initFSM();
    setTitleIcon();
    schedule([this](float dt) { RecoveryHp(dt); }, 4.f, "RecoveryHp");
    return true;
}

void Player::updatePlayerState(int mode) {
    // Without the live profile, the statistics are worked out again from the stored one.
    if (_useLiveProfile) _profile = HeroProfile::current();
    updatePlayerState(mode, _profile);
}

void Player::updatePlayerState(int mode, const HeroProfile& profile) {
    _profile = profile;
    _playerLV = profile.level;
    _exp = profile.exp;
    _nextLvExp = profile.nextLevelExp;

    const int hp = profile.stat("hp");
    // Mode 1 fills the health and mode 2 adds 500: 1700 of 2000 becomes 2000, not 2200. Other
    // modes keep the present health, except that 0 is filled up.
    if (mode == 1) {
        _health = hp;
    } else if (mode == 2) {
        _health = std::min(hp, _health + 500);
    } else if (_health == 0) {
        _health = hp;
    }
    _maxHealth = hp;
    // Needed when the new maximum is lower than the health carried over.
    _health = std::min(_health, _maxHealth);

    // The bonus is a percentage: damage 200 with damageP 50 gives 300. The skills below build on
    // this raised value.
    _attackDamage = static_cast<int>(profile.stat("damage") * (1.0 + profile.stat("damageP") / 100.0));
    _defenceValue = profile.stat("defense");

    int* slots[4] = {&_skill01Damage, &_skill02Damage, &_skill03Damage, &_xpAttackDamage};
    for (int i = 0; i < 4; ++i) {
        // A missing or negative level marks the skill with damage -1. A level past the end of its
        // percent list gives 0 instead. With 300 attack and 150 percent, the skill does 450.
        const int level = i < int(profile.skillLevels.size()) ? profile.skillLevels[size_t(i)] : -1;
        if (level < 0) {
            *slots[i] = -1;
            continue;
        }
        int percent = 0;
        if (i < int(profile.skillPercents.size()) && level < int(profile.skillPercents[size_t(i)].size())) {
            percent = profile.skillPercents[size_t(i)][size_t(level)];
        }
        *slots[i] = static_cast<int>(_attackDamage * percent / 100.0);
    }
    _recoveryPercent = profile.stat("recoveryHP");
}

void Player::setCoolDowns() {
    // A reduction of 50 halves the base values 20, 30, 45 and 60 to 10, 15, 22 and 30, as the cast
    // drops the half of 22.5.
    const double f = (100 - _profile.stat("skillCD")) / 100.0;
    _skillCD[0] = static_cast<int>(f * 20);
    _skillCD[1] = static_cast<int>(f * 30);
    _skillCD[2] = static_cast<int>(f * 45);
    _skillCD[3] = static_cast<int>(f * 60);
    _addHPCD = 0;
}

void Player::setArmour(int setId) {
    const int id = setId == 9 ? 1 : setId;
    if (_body) {
        _body->removeFromParent();
        _body = nullptr;
    }
    _armourAtlas = "armatures/panda/texture" + std::to_string(id) + ".xml";
    auto* data = engine::ArmatureDataManager::getInstance();
    // Every armour set registers under the same name "panda", so the old atlas has to go before
    // the new one is added, and both steps must precede building the body.
    if (data->hasTextureAtlas("panda")) data->removeTextureAtlas("panda");
    data->addTextureAtlas(_armourAtlas, "panda");
    _body = buildArmature("panda", true);
    _body->setScale(_avatarSize);
    _body->setPosition(_armatureOffset);
    addChild(_body, 2);
    // The new body starts facing right. If the hero faced left, this turns the other layers to
    // match; otherwise it does nothing.
    changeDirection(true);
    // Restarts all layers together, so the new body moves in step with the weapon and shadow.
    playDBAnimation("stand");
}

void Player::setWeapon(int weaponId) {
    // Goes through the addresses of the two fields so that each can be set to null after its
    // removal; getLayers and playDBAnimation would otherwise use the old pointers.
    for (engine::Armature** layer : {&_weaponTop, &_weaponBottom}) {
        if (*layer) {
            (*layer)->removeFromParent();
            *layer = nullptr;
        }
    }
    _weaponTopAtlas = "armatures/panda_weapon/texture_weapon_top" + std::to_string(weaponId) + ".xml";
    _weaponBottomAtlas = "armatures/panda_weapon/texture_weapon_bottom" + std::to_string(weaponId) + ".xml";
    auto* data = engine::ArmatureDataManager::getInstance();
    for (const char* atlas : {"panda_weapon_top", "panda_weapon_bottom"}) {
        if (data->hasTextureAtlas(atlas)) data->removeTextureAtlas(atlas);
    }
    data->addTextureAtlas(_weaponTopAtlas, "panda_weapon_top");
    data->addTextureAtlas(_weaponBottomAtlas, "panda_weapon_bottom");
    _weaponTop = engine::Armature::create("panda_weapon_top");
    _weaponTop->setScale(_avatarSize);
    _weaponTop->setPosition(_armatureOffset);
    // The body at z 2 lies between the two weapon parts, this one in front and the other behind.
    addChild(_weaponTop, 3);
    _weaponBottom = engine::Armature::create("panda_weapon_bottom");
    _weaponBottom->setScale(_avatarSize);
    _weaponBottom->setPosition(_armatureOffset);
    addChild(_weaponBottom, 1);
    changeDirection(true);
    playDBAnimation("stand");
}

std::vector<engine::Armature*> Player::getLayers() const {
    std::vector<engine::Armature*> layers;
    for (engine::Armature* n : {_body, _weaponTop, _weaponBottom, _shadow, _effect}) {
        if (n) layers.push_back(n);
    }
    return layers;
}

void Player::playDBAnimation(const std::string& name) {
    // Recorded before playing: if the body's start event begins another animation, that later name
    // has to remain.
    _playedAnimation = name;
    // The body last: its start event may lead straight into the next animation.
    for (engine::Armature* layer : {_weaponTop, _weaponBottom, _shadow, _effect, _body}) {
        if (layer) layer->getAnimation()->play(name);
    }
}

// The hero faces right while _flipped differs from _flip, and left while they are equal. A call
// for the present direction returns early. Only the armature layers are mirrored, so the title
// badge stays readable.
void Player::changeDirection(bool right) {
    if (right) {
        if (_flipped != _flip) return;
        _flipped = !_flip;
    } else {
        if (_flipped == _flip) return;
        _flipped = _flip;
    }
    for (engine::Node* layer : getLayers())
        layer->setScaleX(right ? _avatarSize : -_avatarSize);
}

// Steps through a combo of three: act01 leads to act02, act02 to act03, and anything else starts
// again at act01. The event goes first, as the "attacking" entry opens the hit window the blow
// relies on.
void Player::attack() {
    sendEvent("attack");
    if (_curAnimation == "act01") {
        playDBAnimation("act02");
    } else if (_curAnimation == "act02") {
        playDBAnimation("act03");
    } else {
        playDBAnimation("act01");
    }
}

// The four skill methods test neither a cooldown nor a damage of -1, so the caller decides whether
// the skill may be used.
void Player::skill01() {
    sendEvent("attack");
    SoundManager::getInstance()->playPlayerSound(SoundManager::PANDA_SKILL1);
    playDBAnimation("act04");
}

void Player::skill02() {
    sendEvent("attack");
    SoundManager::getInstance()->playPlayerSound(SoundManager::PANDA_SKILL2);
    playDBAnimation("act05");
}

void Player::skill03() {
    sendEvent("attack");
    SoundManager::getInstance()->playPlayerSound(SoundManager::PANDA_SKILL3);
    playDBAnimation("act06");
}

void Player::XPAttack() {
    sendEvent("attack");
    SoundManager::getInstance()->playPlayerSound(SoundManager::PANDA_SKILL4);
    playDBAnimation("act07");
}

// Invincibility skips the health loss and the number, but the hit sound, the "beHit" event and the
// health notification still follow.
void Player::beHit(int damage) {
    engine::RefPtr<Player> keep(this);
    auto* center = engine::NotificationCenter::getInstance();
    if (!_invincible) {
        _health = static_cast<int>(_health - damage * ((100 - _defenceValue) / 100.0));
        // This weaker protection lets health fall but not below 1: 10 health, damage 50 and
        // defence 20 would give -30 and end at 1.
        if (_invincibleInOne && _health < 1) _health = 1;
    }
    // An invincible hero (the tutorial, the moments after a revive) shows no number: a row of
    // "0"s over every blow reads as a fault, not as protection.
    if (!_invincible) showDamageNumber(damage, false);
    if (_health > 0) {
        SoundManager::getInstance()->playCommonAttackSound(SoundManager::HIT_0);
        sendEvent("beHit");
    } else {
        _health = 0;
        // Flag and state change come before "playerDead", so its listeners find the hero already
        // marked dead.
        _deathFlag = true;
        sendEvent("die");
        center->postNotification("playerDead", this);
    }
    center->postNotification("updatePlayerHP");
}

void Player::RecoveryHp(float /*dt*/) {
    // The percentage is of the present health, not the maximum: at 5 percent, 1000 grows to 1050,
    // while 10 stays 10 because the fraction is dropped. A health of 0 stays 0, so this cannot
    // revive the hero.
    _health = std::min(_maxHealth, static_cast<int>(_health * (1.0 + _recoveryPercent / 100.0)));
    engine::NotificationCenter::getInstance()->postNotification("updatePlayerHP");
}

void Player::specialEffect(int kind) {
    // The effect is held by reference, so the pointer stays valid even after it has left the hero;
    // the parent test avoids removing it twice.
    if (_specialEffect && _specialEffect->getParent() == this) _specialEffect->removeFromParent();
    std::string layout = "effect/reviviscence";
    if (kind == 0) {
        SoundManager::getInstance()->playCommonSound(SoundManager::LEVELUP_SUCCESS);
        layout = "effect/LVUP2";
    }
    engine::Node* effect = engine::ui::LayoutReader::createNode(layout);
    engine::ui::ActionTimeline* timeline = engine::ui::LayoutReader::createTimeline(layout);
    effect->setPosition(80.f, 40.f);
    addChild(effect, 1001);
    effect->runAction(timeline);
    timeline->gotoFrameAndPlay(0, false);
    _specialEffect.reset(effect);
    _specialEffectKind = kind;
}

void Player::setTitleIcon() {
    // Removed before the empty test, so a hero whose title was taken away loses the badge too.
    if (engine::Node* old = getChildByName("Title")) old->removeFromParent();
    if (_profile.titleId.empty()) return;
    auto* badge = engine::Sprite::create("title_img/" + _profile.titleId + ".png");
    badge->setPosition(75.f, 200.f);
    addChild(badge, 0, "Title");
}

bool Player::isPlayerNoSkillCD() const {
    // Each call rolls anew, so one skill use should ask once and keep the answer. A chance of 0
    // never succeeds and 100 always does.
    return engine::Random::randomInt(1, 100) <= _profile.stat("noSkillCD");
}

bool Player::getIsHitWithDaze() const {
    return engine::Random::randomInt(1, 100) <= _profile.stat("sleep");
}

void Player::installEntryActions() {
    _fsm->setOnEnter("idle", [this] {
        // Entering idle while already standing does not restart the stand animation.
        if (_playerState != ANIM_STAND) {
            _playerState = ANIM_STAND;
            playDBAnimation("stand");
        }
    });
    _fsm->setOnEnter("attacking", [this] {
        // Only the window and the state are set here; the attack and skill methods choose the
        // animation themselves.
        _hitWindow[0] = true;
        _playerState = ANIM_ATTACK;
    });
    _fsm->setOnEnter("beingHit", [this] {
        showHitEffect();
        playDBAnimation("hit");
        _playerState = ANIM_HIT;
    });
    _fsm->setOnEnter("dead", [this] {
        setIsCanAttack(false);
        playDBAnimation("death");
        // Comes before the blink, which it would otherwise stop.
        stopAllActions();
        runAction(engine::Blink::create(3.f, 5)); // the hero stays on the field
    });
    _fsm->setOnEnter("walking", [this] { onWalk(); });
}

void Player::resolveFrameEvent(const std::string& eventName) {
    // Sent for every frame event, including those without a sound below. No damage is dealt here.
    engine::NotificationCenter::getInstance()->postNotification("attackDelay");
    auto* sound = SoundManager::getInstance();
    if (eventName == "attack1_1") {
        sound->playPlayerSound(SoundManager::PANDA_ATTACK_1);
    } else if (eventName == "attack2_1") {
        sound->playPlayerSound(SoundManager::PANDA_ATTACK_2);
    } else if (eventName == "attack3_1" || eventName == "attack3_2") {
        sound->playPlayerSound(SoundManager::PANDA_ATTACK_3);
    }
}

void Player::onExit() {
    engine::RefPtr<Player> keep(this);
    // Anyone still holding the hero after it leaves the scene sees it as dead.
    _deathFlag = true;
    AvatarBase::onExit();
    _specialEffect.reset();
}
