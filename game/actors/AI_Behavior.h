#pragma once
// The movement AI of every monster and partner. The battle scene calls AIMove on itself every AI
// tick with the hero, the living partners and the monsters; for each fighter a countdown of ticks
// decides when it picks its next action (chase and attack, flee, follow the hero, stand), and in
// between it carries that action on. It never deals damage: it only tells fighters to walk, stand
// and attack, and their own animations resolve the rest.
//
// Each side's nearest distance is shared by all fighters of that side: every decision of a fighter
// of that side resets it to 1200 and lowers it when that fighter picks a target. Draws come from
// the engine's shared random engine.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "game/foundation/Qeb_Utility.h"

class AvatarBase;
class Monster;
class Partner;
class Player;

class AI_Behavior : public Qeb_Utility {
public:
    // The AI actions.
    enum Action {
        AI_DAZED = -1,
        AI_STAND = 0,
        AI_CHASE = 1,
        AI_FLEE_OR_FOLLOW = 2, // a monster flees, a partner follows the hero in formation
        AI_WAIT = 3,
        AI_RETURN = 4, // a partner with no monsters left goes back to its formation place
        AI_WAIT_HEAL = 5,
        AI_HEAL = 6,
    };
    // "Nobody found": the nearest distance before any target is picked.
    static constexpr float kNoTarget = 1200.f;

    // Drawn with a random index 0 to 9.
    static const int AIAction_Lazy[10];
    static const int AIAction_Aggressive[10];

    virtual ~AI_Behavior() = default;

    virtual bool getIsCanAttack() const { return _isCanAttack; }
    virtual void setIsCanAttack(bool can) { _isCanAttack = can; }

    // One tick for every monster, then every partner.
    void AIMove(Player* hero, const std::vector<Partner*>& partners, const std::vector<Monster*>& monsters);
    // One fleeing step: a random step of 50 on each axis, kept inside the visible area.
    void doEnemyRunAway(AvatarBase* fighter);
    // x into [0, 800], y into [60, 256].
    [[nodiscard]] static engine::Vec2 adjustBoarderPosition(const engine::Vec2& point);

    [[nodiscard]] float getMonsterNearestDistance() const { return _monsterNearest; }
    [[nodiscard]] float getPartnerNearestDistance() const { return _partnerNearest; }

protected:
    // A fighter's tick: whether it thinks at all, a lost target dropped, then "decide" when its
    // countdown has run out (a new action, aggressiveness, countdown and target) and "act" (carry
    // the action on).
    void monsterTick(Monster* m, Player* hero, const std::vector<Partner*>& partners,
                     const std::vector<Monster*>& monsters);
    void partnerTick(Partner* p, Player* hero, const std::vector<Partner*>& partners,
                     const std::vector<Monster*>& monsters);
    void monsterDecide(Monster* m, Player* hero, const std::vector<Partner*>& partners);
    void monsterAct(Monster* m, Player* hero, const std::vector<Partner*>& partners,
                    const std::vector<Monster*>& monsters);
    void partnerDecide(Partner* p, Player* hero, const std::vector<Partner*>& partners,
                       const std::vector<Monster*>& monsters);
    void partnerAct(Partner* p, Player* hero, const std::vector<Partner*>& partners,
                    const std::vector<Monster*>& monsters);

    // ---- the parts both sides share ----
    // The target goes; a chase after it ends.
    static void dropTarget(AvatarBase* f);
    // Counts the fighter's countdown down; true (counting nothing) when it has run out.
    static bool countdownRanOut(AvatarBase* f);
    // A new plan: no target, the side's nearest distance reset, the action, an aggressiveness
    // drawn, and a countdown drawn (5 to longestChase ticks for a chase, else 1 to 4).
    static void startPlan(AvatarBase* f, float& nearest, int action, int longestChase);
    // The candidate becomes the target when it is nearer than the side's nearest so far.
    static void considerTarget(AvatarBase* f, AvatarBase* candidate, float& nearest);
    // The target of a chase; null, with the fighter set to stand, when it is dead or gone.
    static AvatarBase* chasedTarget(AvatarBase* f, float nearest);
    // A step of at most `step` toward the best place to attack the target from.
    static void stepToAttackPlace(AvatarBase* f, AvatarBase* target, float step);
    // A step toward `to` of at most `step` on each axis.
    [[nodiscard]] static engine::Vec2 stepToward(const engine::Vec2& from, const engine::Vec2& to,
                                                 float step);

    bool _isCanAttack = false;
    float _monsterNearest = kNoTarget;
    float _partnerNearest = kNoTarget;

private:
    std::vector<engine::RefPtr<engine::Ref>> _held; // the fighters of the tick under way
    bool _ticking = false;
};
