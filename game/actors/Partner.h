#pragma once
// A fighter on the hero's side: one of the ten boss creatures the player has won and placed in
// the formation. It fights by its creature's boss attack rows, mirrored: the AI makes it walk and
// attack, and its own frame events resolve its attacks against the monsters. In show mode (the
// partner house and formation screens) it plays its animations without touching anyone.
//
// The hero and the two lists it works on (its team, which it heals, and the enemies it hits) are
// stored by the AI when it starts an attack; it retains them until it leaves the scene.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/actors/AvatarBase.h"
#include "game/actors/BossAttackTable.h"
#include "game/foundation/Qeb_Utility.h"

class Monster;

class Partner : public AvatarBase, public Qeb_Utility {
public:
    using Row = std::map<std::string, std::string>;

    // Pushed monsters stay between these x values.
    static constexpr float kPushMinX = 25.f;
    static constexpr float kPushMaxX = 770.f;

    // A partner at its saved level; `level` is not used (the saved level always counts).
    [[nodiscard]] static Partner* create(int id, int level);
    // The same from data given directly: the partner's catalogue row ("PartnerDB", "Strength1",
    // "Strength2") and its health, attack and defence at its level.
    [[nodiscard]] static Partner* createWithData(int id, const Row& partnerRow, int blood, int attack,
                                                 int defence);

    bool initWithPlayerType(int id, int level);
    bool initWithData(int id, const Row& partnerRow, int blood, int attack, int defence);

    void beHit(int damage) override;
    // The pangolin partner's sprint tick while its attack 2 runs: the monsters in its path.
    void pangolinSprint(float dt) override;

    void setBattleLists(AvatarBase* hero, const std::vector<Partner*>& team,
                        const std::vector<Monster*>& enemies);

    virtual bool getIsShowMode() const { return _isShowMode; }
    virtual void setIsShowMode(bool show) { _isShowMode = show; }
    virtual engine::Vec2 getFormationOffset() const { return _formationOffset; }
    virtual void setFormationOffset(const engine::Vec2& offset) { _formationOffset = offset; }

    [[nodiscard]] const std::string& getArmatureName() const { return _armatureName; }
    [[nodiscard]] bool isSprinting() const;

    void onExit() override;

protected:
    Partner() = default;
    void installEntryActions() override;
    void resolveFrameEvent(const std::string& eventName) override { resolveAttackFrame(eventName); }
    [[nodiscard]] AttackStyle attackStyle() const override;
    // The heal of attack kind 3: itself when no hero is stored, else the living hero and team.
    void healSide() override;
    // The monsters in the box (a stab reaches all), with the creature's critical chance.
    void hitStep(int kind, const std::string& action, int damage, float duration, float lunge,
                 float push) override;
    // Moves a monster by push x d over the duration, kept between kPushMinX and kPushMaxX.
    void pushMonster(Monster* monster, float push, float duration) const;

    std::vector<engine::RefPtr<Partner>> _team;
    std::vector<engine::RefPtr<Monster>> _enemies;
    bool _isShowMode = false;
    engine::Vec2 _formationOffset;
    std::string _armatureName;
};
