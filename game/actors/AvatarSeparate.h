#pragma once
// An attack that leaves its fighter and travels on its own: the snake's lightning ball. Its
// creator places it at its own position in the battle, sends it forward and forgets it. For 5 s
// (30 checks, six a second) it hits every fighter of the other side standing inside its box, once
// per check, then removes itself. A ball made by a partner in show mode hits nobody.
//
// It reaches the fighters only through the battle it stands in (BattleField).

#include "engine/core/Sprite.h"

namespace engine {
class Armature;
}
class AvatarBase;

class AvatarSeparate : public engine::Sprite {
public:
    static constexpr float kCheckInterval = 1.f / 6.f;
    static constexpr float kLifetime = 5.f;

    [[nodiscard]] static AvatarSeparate* create();
    bool init() override;

    // Stores the values, builds the look and starts the checks.
    void createAvatar(int type, bool partnerSide, int direction, int damage, int up, int down, int front,
                      int back, bool showMode);
    // One check: ages the ball, removes it at the end of its life, else hits what is in the box.
    void checkAttack(float dt);
    // Hits one fighter when it is inside the box (and alive), then pushes it along.
    void hitTarget(AvatarBase* target);
    // The box test from the ball's position, in its direction.
    [[nodiscard]] bool checkHit(const engine::Vec2& point) const;

    [[nodiscard]] int getType() const { return _type; }
    [[nodiscard]] bool getIsPartnerSide() const { return _partnerSide; }
    [[nodiscard]] int getDirection() const { return _direction; }
    [[nodiscard]] int getDamage() const { return _damage; }
    [[nodiscard]] float getLifetime() const { return _lifetime; }
    [[nodiscard]] bool getIsShowMode() const { return _showMode; }
    [[nodiscard]] int getChecks() const { return _checks; }

protected:
    AvatarSeparate() = default;

    int _type = 0;
    bool _partnerSide = false;
    int _direction = 1;
    int _damage = 0;
    int _box[4] = {0, 0, 0, 0};
    float _pushDuration = 0.f;
    int _pushDistance = 0;
    float _lifetime = kLifetime;
    bool _showMode = false;
    int _checks = 0;
    engine::Armature* _look = nullptr; // child: the "effect/current" armature
};
