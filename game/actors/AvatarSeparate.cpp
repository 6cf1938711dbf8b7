/*
 * Deals damage on a timer instead of on contact. createAvatar stores the box, side and push values
 * and starts checkAttack, so init alone gives a ball that neither ages nor hits. Each check lowers
 * the lifetime, asks the parent battle for the fighters of the opposing side and hands them to
 * hitTarget, which tests the box through checkHit, deals the damage and starts the push.
 */
#include "game/actors/AvatarSeparate.h"

#include <vector>

#include "engine/armature/Armature.h"
#include "engine/core/MoveTo.h"
#include "engine/core/Ref.h"
#include "game/actors/AvatarBase.h"
#include "game/actors/BattleField.h"
#include "game/actors/Monster.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"

AvatarSeparate* AvatarSeparate::create() {
    auto* ball = new AvatarSeparate();
    if (!ball->init()) {
        ball->release();
        return nullptr;
    }
    ball->autorelease();
    return ball;
}

bool AvatarSeparate::init() {
    return engine::Sprite::init();
}

void AvatarSeparate::createAvatar(int type, bool partnerSide, int direction, int damage, int up, int down,
                                  int front, int back, bool showMode) {
    _type = type;
    _partnerSide = partnerSide;
    _direction = direction;
    _damage = damage;
    _box[0] = up;
    _box[1] = down;
    _box[2] = front;
    _box[3] = back;
    // Only type 1 pushes. For other types both values are 0, so the MoveTo in hitTarget ends where
    // the target already stands.
    _pushDuration = type == 1 ? 0.1f : 0.f;
    _pushDistance = type == 1 ? 5 : 0;
    _lifetime = kLifetime;
    _showMode = showMode;

    if (type == 1) {
        _look = engine::Armature::create("effect/current");
        _look->setPosition(70.f, 30.f);
        if (direction == -1) {
            _look->setPosition(0.f, 30.f);
            _look->setScaleX(-1.f);
        }
        addChild(_look, 5);
        _look->getAnimation()->play("effect_current");
    }
    schedule([this](float dt) { checkAttack(dt); }, kCheckInterval, "checkAttack");
}

void AvatarSeparate::checkAttack(float /*dt*/) {
    // removeFromParent may drop the last reference to the ball, so this one keeps it alive until
    // the check returns.
    engine::RefPtr<AvatarSeparate> keep(this);
    ++_checks;
    // A fixed amount per check, so the ball lives exactly 30 checks.
    _lifetime -= kCheckInterval;
    // Subtracting 1/6 from 5 thirty times need not reach exactly 0 in float, and the tolerance
    // keeps a tiny remainder from adding a check. The check that ends the life returns before
    // hitting, so at most 29 checks deal damage.
    if (_lifetime <= 1e-4f) {
        unschedule("checkAttack");
        removeFromParent();
        return;
    }
    if (_showMode) return;
    // Only the direct parent counts here, unlike BattleField::of, which climbs further. Under any
    // other node the ball still ages but hits nobody.
    BattleField* field = dynamic_cast<BattleField*>(getParent());
    if (!field) return;
    engine::RefPtr<Player> hero(field->getPlayer());
    if (!hero || hero->getState() == "dead") return;
    if (!_partnerSide) {
        std::vector<Partner*> partners = field->getpartners();
        std::vector<engine::RefPtr<Partner>> held(partners.begin(), partners.end());
        for (auto& p : held)
            hitTarget(p.get());
        hitTarget(hero.get());
    } else {
        std::vector<Monster*> monsters = field->getEnemys();
        std::vector<engine::RefPtr<Monster>> held(monsters.begin(), monsters.end());
        for (auto& m : held)
            hitTarget(m.get());
    }
}

void AvatarSeparate::hitTarget(AvatarBase* target) {
    if (!target || target->getDeathFlag() || target->getState() == "dead") return;
    engine::RefPtr<AvatarBase> keep(target);
    if (checkHit(target->getPosition())) {
        if (!_partnerSide) {
            target->beHit(_damage);
        } else if (auto* monster = dynamic_cast<Monster*>(target)) {
            monster->beHitWithNumEffect(_damage, false);
        } else {
            target->beHit(_damage);
        }
        // The position is read after the hit, so the push starts from wherever beHit left the
        // target. With direction -1 and a distance of 5, a target at x 300 slides to 295.
        const engine::Vec2 p = target->getPosition();
        target->runAction(engine::MoveTo::create(_pushDuration,
                                                 engine::Vec2(p.x + float(_pushDistance * _direction), p.y)));
    }
}

bool AvatarSeparate::checkHit(const engine::Vec2& point) const {
    return AvatarBase::isInAttackRange(_box[0], _box[1], _box[2], _box[3], getPosition(), _direction, point);
}
