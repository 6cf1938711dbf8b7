/*
 * Builds a fighter from its catalogue row and three statistics, then applies its blows to the
 * stored monsters and its heals to the stored hero and team. setBattleLists has to come before an
 * attack resolves: with no hero stored, hitStep and pangolinSprint hit nobody and healSide heals
 * only the partner itself. Damage taken goes through beHit, which sends an event to the state
 * machine; the "dead" entry then plays the death and removes the node, and onExit drops the stored
 * references.
 */
#include "game/actors/Partner.h"

#include <algorithm>
#include <cstdlib>

#include "engine/armature/Armature.h"
#include "engine/core/Blink.h"
#include "engine/core/MoveBy.h"
#include "engine/core/MoveTo.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Random.h"
#include "engine/core/RemoveSelf.h"
#include "engine/core/Sequence.h"
#include "game/actors/AvatarSeparate.h"
#include "game/actors/Monster.h"
#include "game/foundation/SoundManager.h"

namespace {

// A missing key or a text that is not a number counts as 0, so a skill without a strength value
// does plain attack damage.
int readInt(const Partner::Row& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? 0 : std::atoi(it->second.c_str());
}

constexpr float kHitRecovery = 0.6f;

} // namespace

Partner* Partner::createWithData(int id, const Row& partnerRow, int blood, int attack, int defence) {
    auto* p = new Partner();
    if (!p->initWithData(id, partnerRow, blood, attack, defence)) {
        p->release();
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool Partner::initWithData(int id, const Row& partnerRow, int blood, int attack, int defence) {
    _partnerID = id;
    _deathFlag = false;
    _isShowMode = false;
    _hero.reset();
    _bossIndex = BossAttackTable::bossIndexOf(id);
    _avatarType = AVATAR_PARTNER;

    _health = _maxHealth = blood;
    _attackDamage = attack;
    _defenceValue = defence;
    // This value is a percentage: defence 40 with Strength2 20 gives 60, and a blow of 100 then
    // costs 40 health.
    if (id == 31) _defenceValue += readInt(partnerRow, "Strength2"); // the pangolin's armour
    // Strength is a percentage added to the attack: 200 attack with Strength1 50 gives 300.
    // Fractions are dropped.
    _skill01Damage = static_cast<int>(_attackDamage * (1.0 + readInt(partnerRow, "Strength1") / 100.0));
    _skill02Damage = static_cast<int>(_attackDamage * (1.0 + readInt(partnerRow, "Strength2") / 100.0));

    _playerName = std::to_string(id);
    _avatarSize = 0.7f;
    _moveSpeed = 200.f;
    _flip = false;
    _flipped = true;
    _aiCountdown = _aiAttackCount = _aiAction = _aiAggressive = 0;
    _isCanAttack = false;
    _hpBarVisible = false;
    _hitWindow[0] = _hitWindow[1] = _hitWindow[2] = false;
    setName("partner");

    auto it = partnerRow.find("PartnerDB");
    _armatureName = it == partnerRow.end() ? std::string() : it->second;

    // The armature name must be set by now. A failure leaves before the state machine and health
    // bar exist, and createWithData then releases the object.
    if (!initFighterBody(_armatureName)) return false;
    attachFighterBox(1, 2);
    _flipped = !_flip;
    setTag(1);

    initFSM();
    buildHpBar(getContentSize().height - 50.f);
    return true;
}

bool Partner::isSprinting() const {
    return isScheduled(kSprintKey);
}

void Partner::installEntryActions() {
    installStandAndAttackEntries(kHitRecovery);
    _fsm->setOnEnter("dead", [this] {
        setIsCanAttack(false);
        // Ends the sprint tick, which would otherwise go on hitting monsters while the body
        // blinks.
        unschedule(kSprintKey);
        engine::NotificationCenter::getInstance()->postNotification("enemyDead", this);
        playAnimation("death");
        // Must come before runAction, or it would cancel the blink and the removal that follows
        // it.
        stopAllActions();
        runAction(engine::Sequence::create(engine::Blink::create(3.f, 5), engine::RemoveSelf::create()));
        setHpBarVisible(false);
    });
}

void Partner::beHit(int damage) {
    // Holds the partner alive until the end, whatever the listeners and state changes below
    // release.
    engine::RefPtr<Partner> keep(this);
    // The cast drops the fraction of the remaining health: 100 health, damage 25 and defence 30
    // leave 82.5, stored as 82. The number shown below is the damage before defence, here 25.
    _health = static_cast<int>(_health - damage * ((100 - _defenceValue) / 100.0));
    showDamageNumber(damage, false);
    auto* center = engine::NotificationCenter::getInstance();
    if (_health < 1) {
        _health = 0;
        setHpBarPercent(0.f);
        center->postNotification("updatePartnerHp");
        _deathFlag = true;
        sendEvent("die");
    } else {
        SoundManager::getInstance()->playCommonAttackSound(SoundManager::HIT_MOB);
        setHpBarPercent(healthPercent());
        center->postNotification("updatePartnerHp");
        sendEvent("beHit");
    }
}

void Partner::setBattleLists(AvatarBase* hero, const std::vector<Partner*>& team,
                             const std::vector<Monster*>& enemies) {
    _hero.reset(hero);
    _team.assign(team.begin(), team.end());
    _enemies.assign(enemies.begin(), enemies.end());
}

AvatarBase::AttackStyle Partner::attackStyle() const {
    AttackStyle style;
    style.partnerSide = true;
    style.showMode = _isShowMode;
    style.stabsItselfAlone = true;
    return style;
}

void Partner::healSide() {
    if (!_hero) {
        useAddHp();
        return;
    }
    engine::RefPtr<AvatarBase> hero = _hero;
    if (!hero->getDeathFlag()) hero->useAddHp();
    // Heals from a copy, so the loop stays valid if the stored team changes meanwhile.
    std::vector<engine::RefPtr<Partner>> team = _team;
    for (auto& p : team) {
        if (!p->getDeathFlag()) p->useAddHp();
    }
}

void Partner::pushMonster(Monster* monster, float push, float duration) const {
    const engine::Vec2 mp = monster->getPosition();
    // With direction 1, a monster at x 740 pushed by 50 would reach 790 and is stopped at 770. Its
    // y does not change.
    const float x = std::clamp(mp.x + push * float(getDirection()), kPushMinX, kPushMaxX);
    monster->runAction(engine::MoveTo::create(duration, engine::Vec2(x, mp.y)));
}

void Partner::hitStep(int kind, const std::string& action, int damage, float duration, float /*lunge*/,
                      float push) {
    // A blow can kill a monster and set off other code, so the loop runs over a retained copy of
    // the list.
    std::vector<engine::RefPtr<Monster>> enemies = _enemies;
    const int d = getDirection();
    for (auto& m : enemies) {
        // Tested again for each monster, so the remaining ones are spared once the hero is dead.
        if (!_hero || _hero->getState() == "dead") break;
        if (m->getPlayerName().empty() || m->getState() == "dead") continue;
        const bool inside = isInAttackRange(_attackBox[0], _attackBox[1], _attackBox[2], _attackBox[3],
                                            getPosition(), d, m->getPosition());
        switch (kind) {
        case 1:
            if (inside) {
                // Each monster in the box gets its own roll; a chance of 15 succeeds on rolls 1 to
                // 15.
                const bool critical =
                    engine::Random::randomInt(1, 100) <= BossAttackTable::criticalChance(_bossIndex);
                m->beHitWithNumEffect(damage, critical);
                pushMonster(m.get(), push, duration);
            }
            break;
        case 2:
            m->beStabEffect();
            m->beHitWithNumEffect(damage, false);
            break;
        case 5:
            if (inside) {
                m->beHitWithNumEffect(damage, false);
                pushMonster(m.get(), push, duration);
                // Only these two creatures daze, only with attack2, and only monsters inside the
                // box.
                if ((_bossIndex == 3 || _bossIndex == 9) && action == "attack2") m->toDaze();
            }
            break;
        default:
            break;
        }
    }
}

void Partner::pangolinSprint(float /*dt*/) {
    engine::RefPtr<Partner> keep(this);
    if (_isShowMode) return;
    std::vector<engine::RefPtr<Monster>> enemies = _enemies;
    const int d = getDirection();
    for (auto& m : enemies) {
        if (!_hero || _hero->getState() == "dead") break;
        if (m->getPlayerName().empty() || m->getState() == "dead") continue;
        // The sprint has a fixed box of its own instead of _attackBox. No record of earlier hits
        // is kept, so a monster still inside on the next tick is hit and pushed again.
        if (isInAttackRange(80, 80, 200, 40, getPosition(), d, m->getPosition())) {
            m->beHitWithNumEffect(_skill01Damage, false);
            pushMonster(m.get(), 50.f, 0.1f);
        }
    }
}

void Partner::onExit() {
    // Monsters can hold this partner while it holds them. Clearing the lists below breaks that
    // circle and may drop the last reference to this object, so one is kept until the end.
    engine::RefPtr<Partner> keep(this);
    _playerName.clear();
    AvatarBase::onExit();
    _hero.reset();
    _team.clear();
    _enemies.clear();
}
