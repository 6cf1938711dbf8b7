/*
 * Turns data rows into a monster, boss or trap and carries out its part in a fight. initWithData
 * sets the numbers and builds the body, installEntryActions ties daze and death to the state
 * machine, and setBattleLists supplies the fighters that hitStep, healSide and pangolinSprint work
 * on. Damage arrives through beHit, directly or by way of beHitWithNumEffect, and ends in a
 * "beHit" or "die" event. Hits can take fighters out of the scene, so the loops run over copies
 * that hold references, and onExit lets go of them.
 */
#include "game/actors/Monster.h"

#include <cstdlib>

#include "engine/armature/Armature.h"
#include "engine/core/Blink.h"
#include "engine/core/CallFunc.h"
#include "engine/core/MoveBy.h"
#include "engine/core/MoveTo.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Random.h"
#include "engine/core/Sequence.h"
#include "game/actors/AvatarSeparate.h"
#include "game/actors/BattleField.h"
#include "game/actors/Partner.h"
#include "game/foundation/SoundManager.h"

namespace {

// A missing key and text that does not start with a number both read as 0, so an incomplete row
// does not stop the build.
int readInt(const Monster::Row& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? 0 : std::atoi(it->second.c_str());
}

std::string readText(const Monster::Row& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? std::string() : it->second;
}

constexpr const char* kDazeKey = "dazeEnd";

} // namespace

Monster* Monster::createWithData(int monsterId, const Row& monsterRow, const Row& strength,
                                 const Row& partnerRow) {
    auto* m = new Monster();
    if (!m->initWithData(monsterId, monsterRow, strength, partnerRow)) {
        m->release();
        return nullptr;
    }
    m->autorelease();
    return m;
}

// A picture that is not listed falls back to kind 11, which is also how the lion gets its kind.
int Monster::bossKindOfPicture(const std::string& picture) {
    static const std::map<std::string, int> kinds = {
        {"01bosssheep", 12},    {"02bosssnake", 21},   {"02bossturtle", 22},
        {"03bosspangolin", 31}, {"03bosssixfish", 32}, {"04bosseagle", 41},
        {"04bossbear", 42},     {"05bossbigface", 51}, {"05bossgirl", 52},
    };
    auto it = kinds.find(picture);
    return it == kinds.end() ? 11 : it->second;
}

bool Monster::initWithData(int monsterId, const Row& monsterRow, const Row& strength, const Row& partnerRow) {
    _monsterID = monsterId;
    _attackBox[2] = 150;
    _deathFlag = false;
    _hero.reset();

    const std::string type = readText(monsterRow, "type");
    _avatarType = type == "2" ? AVATAR_BOSS : type == "3" ? AVATAR_TRAP : AVATAR_MONSTER;

    _health = _maxHealth = readInt(strength, "mHP");
    _attackDamage = readInt(strength, "mATK");
    _defenceValue = readInt(strength, "mDEF");
    _skill01Damage = 10;
    _skill02Damage = 10;
    _lootMonsterExp = readInt(monsterRow, "monsterExp");
    _lootTreasureBox = readText(monsterRow, "treasureBox");
    _lootMoney = readInt(monsterRow, "money");
    _isAlreadyLoot = false;

    _avatarSize = 0.7f;
    _moveSpeed = 60.f;
    _flip = false;
    _flipped = false;
    _aiCountdown = _aiAttackCount = _aiAction = _aiAggressive = 0;
    _isCanAttack = false;
    _hpBarVisible = true;
    _hitWindow[0] = _hitWindow[1] = _hitWindow[2] = false;
    _damageNumberCounter = 0;
    _monsterPic = readText(monsterRow, "monsterPic");

    std::string nodeName;
    if (_avatarType == AVATAR_MONSTER) {
        nodeName = "ENEMY";
    } else if (_avatarType == AVATAR_BOSS) {
        nodeName = "BOSS";
        _avatarSize = 1.1f;
        _hpBarVisible = false;
        // The leading part of the id raises the boss's defence by 18 + 2c. An id of 3000000 gives
        // c = 3 and adds 12 + 12 = 24, while a leading 9 counts as 0 and adds 18.
        int c = monsterId / 1000000;
        if (c == 9) c = 0;
        _defenceValue = static_cast<int>(_defenceValue + c * 4 + (9 - c) * 4 * 0.5);
        // This must come before the skill damages, which build on the raised attack. An attack of
        // 100 becomes 150, and a Strength1 of 50 then makes _skill01Damage 225.
        _attackDamage = static_cast<int>(_attackDamage * 1.5);
        _health = _maxHealth = static_cast<int>(_maxHealth * 3.0);
        _partnerID = bossKindOfPicture(_monsterPic);
        // The kind selects the row in BossAttackTable: "02bosssnake" is kind 21, and (2 - 1) * 2 +
        // 1 - 1 gives index 2.
        _bossIndex = BossAttackTable::bossIndexOf(_partnerID);
        _skill01Damage = static_cast<int>(_attackDamage * (1.0 + readInt(partnerRow, "Strength1") / 100.0));
        _skill02Damage = static_cast<int>(_attackDamage * (1.0 + readInt(partnerRow, "Strength2") / 100.0));
    }
    setName(nodeName);
    _playerName = nodeName;

    if (!initFighterBody(_monsterPic)) return false;
    _giddyEffect = engine::Armature::create("effect_Giddy");
    _giddyEffect->setVisible(false);
    _giddyEffect->setPosition(70.f, _avatarType == AVATAR_BOSS ? 80.f : 50.f);
    addChild(_giddyEffect);

    attachFighterBox(2, 1);
    if (_avatarType != AVATAR_TRAP) _body->setScaleX(-_avatarSize);
    _flipped = _flip;
    setTag(1);

    initFSM();
    buildHpBar(getContentSize().height - (_avatarType == AVATAR_BOSS ? 20.f : 50.f));
    return true;
}

bool Monster::isGiddyVisible() const {
    return _giddyEffect && _giddyEffect->isVisible();
}

// The scheduled tick is itself the sprint flag, so unscheduling kSprintKey, as the "dead" entry
// does, ends the sprint with nothing else to reset.
bool Monster::isSprinting() const {
    return isScheduled(kSprintKey);
}

// _fsm must already exist and know both states, since setOnEnter ignores a state that is not
// registered.
void Monster::installEntryActions() {
    installStandAndAttackEntries();
    _fsm->setOnEnter("daze", [this] {
        if (_body && _giddyEffect) {
            _giddyEffect->getAnimation()->play("effect_Giddy");
            _giddyEffect->setVisible(true);
        }
        // The daze ends after one second through "stop". The shared table has no "stop" from
        // "dead", so a monster killed while dazed is not brought back to idle.
        scheduleOnce(
            [this](float) {
                sendEvent("stop");
                if (_giddyEffect) _giddyEffect->setVisible(false);
            },
            1.f, kDazeKey);
    });
    _fsm->setOnEnter("dead", [this] {
        setIsCanAttack(false);
        unschedule(kSprintKey);
        playAnimation("death");
        // The loot is dropped while the monster is still in the scene, because the battle is found
        // through its parent.
        if (BattleField* field = BattleField::of(getParent())) field->lootItemEvent(this);
        // Running moves are stopped before the blink starts. The other way round, this call would
        // cancel the blink and with it the notification and the removal that follow.
        stopAllActions();
        runAction(engine::Sequence::create(engine::Blink::create(1.f, 5), engine::CallFunc::create([this] {
                                               engine::NotificationCenter::getInstance()->postNotification(
                                                   "enemyDead", this);
                                               removeFromParent();
                                           })));
        setHpBarVisible(false);
    });
}

void Monster::onWalk() {
    if (_avatarType == AVATAR_TRAP) return; // traps stay where they were put
    AvatarBase::onWalk();
}

void Monster::beHit(int damage) {
    engine::RefPtr<Monster> keep(this);
    // Defence is a percentage: 50 damage against a defence of 20 takes 40. The remaining health is
    // truncated, so a fraction costs a whole point. beHitWithNumEffect relies on this: a shown sum
    // of 91 at factor 0.9 comes in as 101, takes 90.9, and brings 1000 down to 909, exactly 91
    // less.
    _health = static_cast<int>(_health - damage * ((100 - _defenceValue) / 100.0));
    if (_health > 0) {
        SoundManager::getInstance()->playCommonAttackSound(SoundManager::HIT_MOB);
        setHpBarPercent(healthPercent());
        sendEvent("beHit");
    } else {
        _health = 0;
        setHpBarPercent(0.f);
        // The flag is set before "die" is sent, so code reached from the entry action already
        // finds the monster marked as dead.
        _deathFlag = true;
        sendEvent("die");
    }
    // A boss starts with its own health bar hidden, so listeners are told of the change here, on
    // the killing blow too.
    if (_avatarType == AVATAR_BOSS)
        engine::NotificationCenter::getInstance()->postNotification("updateBossHp");
}

void Monster::beHitWithNumEffect(int damage, bool critical) {
    engine::RefPtr<Monster> keep(this);
    // Each hit adds three, so the counter runs 0, 3, 6 and at 9 goes back to 0, and a hit begins
    // on the next group of three places.
    if (_damageNumberCounter > 6) _damageNumberCounter = 0;
    const double factor = (100 - _defenceValue) / 100.0;
    const int t = static_cast<int>(damage * factor);
    // The damage after defence is split into three numbers, each within about 10 % of a third. 100
    // damage against a defence of 10 gives t = 90 and p = 30, so each roll lies between 27 and 33
    // before a critical multiplies it by 1.5.
    const int p = t / 3;
    const float low = static_cast<float>(p * 0.9), high = static_cast<float>(p * 1.1);
    int sum = 0;
    for (int i = 0; i < 3; ++i) {
        int v = static_cast<int>(engine::Random::randomReal(low, high));
        if (critical) v = static_cast<int>(v * 1.5);
        // A ring of nine places: the number shown three hits ago in this place gives way.
        auto& slot = _numberSlots[size_t(_damageNumberCounter) % kNumberSlots];
        // A number that has already left the monster has another parent or none, and is only let
        // go.
        if (slot && slot->getParent() == this) slot->removeFromParentAndCleanup(false);
        slot.reset(showDamageNumber(v, critical));
        sum += v;
        ++_damageNumberCounter;
    }
    // Turn the shown sum back into raw damage so that beHit takes exactly the sum. A defence of
    // 100 or more absorbs everything: nothing to turn back.
    beHit(factor > 0.0 ? static_cast<int>(sum / factor) : 0);
}

// The monster holds references to these fighters from here on. Fighters may hold one another in
// this way, so the clearing in onExit is what breaks such cycles.
void Monster::setBattleLists(AvatarBase* hero, const std::vector<Partner*>& opponents,
                             const std::vector<Monster*>& allies) {
    _hero.reset(hero);
    _opponents.assign(opponents.begin(), opponents.end());
    _allies.assign(allies.begin(), allies.end());
}

AvatarBase::AttackStyle Monster::attackStyle() const {
    AttackStyle style;
    // The same front reach as initWithData puts in _attackBox[2]; keep the two equal.
    style.boxFront = 150;
    style.act01IsFirstAttack = true;
    style.facesTarget = _avatarType != AVATAR_TRAP; // its box is the same on both sides
    style.nothingStillTouches = _avatarType == AVATAR_TRAP;
    style.firstAttack = _avatarType == AVATAR_TRAP   ? AttackStyle::FirstAttack::TRAP_TOUCH
                        : _avatarType == AVATAR_BOSS ? AttackStyle::FirstAttack::TABLE_LUNGE
                                                     : AttackStyle::FirstAttack::STRIKE_TARGET;
    return style;
}

// Without a hero no battle lists are assumed and the monster heals only itself. With one, it heals
// the living fighters in _allies, so it is included only if the caller listed it there.
void Monster::healSide() {
    if (!_hero) {
        useAddHp();
        return;
    }
    std::vector<engine::RefPtr<Monster>> allies = _allies;
    for (auto& m : allies) {
        if (!m->getDeathFlag()) m->useAddHp();
    }
}

void Monster::hitStep(int kind, const std::string& action, int damage, float duration, float lunge,
                      float push) {
    std::vector<engine::RefPtr<Partner>> opponents = _opponents;
    for (auto& p : opponents)
        attackActionHandler(p.get(), kind, action, damage, duration, lunge, push);
    // The hero is read after the partners' turn. If one of those hits made this monster leave the
    // scene, onExit has cleared _hero and the step ends here.
    engine::RefPtr<AvatarBase> hero = _hero;
    if (hero) attackActionHandler(hero.get(), kind, action, damage, duration, lunge, push);
}

void Monster::attackActionHandler(AvatarBase* target, int kind, const std::string& /*action*/, int damage,
                                  float duration, float /*lunge*/, float push) {
    if (!target || target->getDeathFlag() || target->getState() == "dead") return;
    // Partners are spared as well once the hero is gone or dead.
    if (!_hero || _hero->getDeathFlag()) return;
    engine::RefPtr<AvatarBase> keep(target);
    const int d = getDirection();
    const engine::Vec2 tp = target->getPosition();
    switch (kind) {
    // The knock here is a fixed 5 points, whatever push was passed in: a target at x 300 hit by a
    // monster facing left is set to 295. It is measured from the position before the hit.
    case 1:
        if (isInAttackRange(_attackBox[0], _attackBox[1], _attackBox[2], _attackBox[3], getPosition(), d,
                            tp)) {
            target->beHit(damage);
            target->setPosition(engine::Vec2(float(static_cast<int>(tp.x + 5.f * float(d))), tp.y));
        }
        break;
    case 2:
        target->beStabEffect();
        target->beHit(damage);
        break;
    case 5:
        if (isInAttackRange(_attackBox[0], _attackBox[1], _attackBox[2], _attackBox[3], getPosition(), d,
                            tp)) {
            target->beHit(damage);
            // Unlike kind 1, this uses the push and duration of the call, and as a relative move
            // it adds to wherever the target stands.
            target->runAction(engine::MoveBy::create(duration, engine::Vec2(push * float(d), 0.f)));
        }
        break;
    // The 50-point box is also stored, so later hits of kinds 1 and 5 use it until _attackBox is
    // set again. The parent's position is added to the origin, one level only, before it is
    // compared with the target's.
    case 99: {
        _attackBox[0] = _attackBox[1] = _attackBox[2] = _attackBox[3] = 50;
        engine::Vec2 origin = getPosition();
        if (getParent()) origin += getParent()->getPosition();
        if (isInAttackRange(50, 50, 50, 50, origin, d, tp)) {
            target->beHit(damage);
            target->setPosition(engine::Vec2(float(static_cast<int>(tp.x + 5.f * float(d))), tp.y));
        }
        break;
    }
    // Kinds 0, 3, 4 and 6 deal no hit through this method.
    default:
        break;
    }
}

void Monster::pangolinSprint(float /*dt*/) {
    engine::RefPtr<Monster> keep(this);
    const int d = getDirection();
    auto sprintHit = [&](AvatarBase* f) {
        // One tick of the sprint uses its own box, not _attackBox. The box and the push of 50
        // repeat the kind-6 row of kAttack2, so a change there has to be made here too.
        if (isInAttackRange(80, 80, 200, 40, getPosition(), d, f->getPosition())) {
            f->beHit(_skill01Damage);
            f->runAction(engine::MoveBy::create(0.1f, engine::Vec2(50.f * float(d), 0.f)));
        }
    };
    std::vector<engine::RefPtr<Partner>> opponents = _opponents;
    for (auto& p : opponents) {
        // _hero is emptied when this monster leaves the scene, which a hit in this loop may cause;
        // the remaining partners are then left alone.
        if (!_hero) break;
        if (p->getPlayerName().empty() || p->getState() == "dead") continue;
        sprintHit(p.get());
    }
    engine::RefPtr<AvatarBase> hero = _hero;
    if (hero && hero->getState() != "dead") sprintHit(hero.get());
}

void Monster::onExit() {
    // Releasing the lists below may drop the last reference to this monster, so one is held to the
    // end.
    engine::RefPtr<Monster> keep(this);
    _playerName.clear();
    // Set before the base class cleans up, and it stays set: others may still hold a reference to
    // this monster, and healSide and the ball's hitTarget skip it by this flag.
    _deathFlag = true;
    AvatarBase::onExit();
    _hero.reset();
    _opponents.clear();
    _allies.clear();
    for (auto& slot : _numberSlots)
        slot.reset();
}
