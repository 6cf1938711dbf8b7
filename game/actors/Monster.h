#pragma once
// Every hostile fighter: ordinary monsters, the ten bosses and the traps. The kind comes from the
// monster row ("type" 1 monster, 2 boss, 3 trap) and decides the avatar type, the statistics and
// which attack rules apply. The AI makes it walk and attack; the monster resolves its own attacks
// when its attack animations fire frame events, from the boss attack tables for bosses.
//
// The hero and the two lists a monster hits (the partners) and heals (its allies) are stored by
// the AI when the monster starts an attack; the monster retains them until it leaves the scene.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/actors/AvatarBase.h"
#include "game/actors/BossAttackTable.h"
#include "game/foundation/Qeb_Utility.h"

class Partner;

class Monster : public AvatarBase, public Qeb_Utility {
public:
    using Row = std::map<std::string, std::string>;

    // A monster of the given row of the monster table, its strength from the strength table.
    [[nodiscard]] static Monster* create(int monsterId);
    // The same from rows given directly: the monster row ("type", "strength", "monsterPic",
    // "monsterExp", "treasureBox", "money"), its strength level's row ("mHP", "mATK", "mDEF") and,
    // for a boss, the partner row of its creature ("Strength1", "Strength2").
    [[nodiscard]] static Monster* createWithData(int monsterId, const Row& monsterRow, const Row& strength,
                                                 const Row& partnerRow = Row());

    bool initWithPlayerType(int monsterId);
    bool initWithData(int monsterId, const Row& monsterRow, const Row& strength, const Row& partnerRow);

    void beHit(int damage) override;
    // A hit shown as three numbers near a third of the damage after defence each (x1.5 when
    // critical); the health lost is their sum.
    void beHitWithNumEffect(int damage, bool critical);
    // One attack of the given kind against one target (see BossAttackTable for the kinds).
    void attackActionHandler(AvatarBase* target, int kind, const std::string& action, int damage,
                             float duration, float lunge, float push);
    // The pangolin's sprint tick while its attack 2 runs: the partners and the hero in its path.
    void pangolinSprint(float dt) override;

    // The hero and the battle's lists, stored when the monster starts an attack.
    void setBattleLists(AvatarBase* hero, const std::vector<Partner*>& opponents,
                        const std::vector<Monster*>& allies);

    virtual bool getIsAlreadyLoot() const { return _isAlreadyLoot; }
    virtual void setIsAlreadyLoot(bool looted) { _isAlreadyLoot = looted; }
    virtual int getLootMonsterExp() const { return _lootMonsterExp; }
    virtual void setLootMonsterExp(int exp) { _lootMonsterExp = exp; }
    virtual std::string getLootTreasureBox() const { return _lootTreasureBox; }
    virtual void setLootTreasureBox(const std::string& box) { _lootTreasureBox = box; }
    virtual int getLootMoney() const { return _lootMoney; }
    virtual void setLootMoney(int money) { _lootMoney = money; }

    [[nodiscard]] int getMonsterID() const { return _monsterID; }
    [[nodiscard]] const std::string& getMonsterPic() const { return _monsterPic; }
    [[nodiscard]] bool isGiddyVisible() const;
    [[nodiscard]] engine::Armature* getGiddyEffect() const { return _giddyEffect; }
    [[nodiscard]] bool isSprinting() const;

    // The creature kind (partner id) of a boss picture; 11 for any picture not in the list.
    [[nodiscard]] static int bossKindOfPicture(const std::string& picture);

    void onExit() override;

protected:
    Monster() = default;
    void installEntryActions() override;
    void onWalk() override;
    void resolveFrameEvent(const std::string& eventName) override { resolveAttackFrame(eventName); }
    [[nodiscard]] AttackStyle attackStyle() const override;
    // The heal of attack kind 3: itself when no hero is stored, else every living ally.
    void healSide() override;
    // The partners, then the hero, through attackActionHandler.
    void hitStep(int kind, const std::string& action, int damage, float duration, float lunge,
                 float push) override;

    std::vector<engine::RefPtr<Partner>> _opponents;
    std::vector<engine::RefPtr<Monster>> _allies;
    int _monsterID = 0;
    std::string _monsterPic;
    static constexpr size_t kNumberSlots = 9;
    engine::RefPtr<engine::Node> _numberSlots[kNumberSlots];
    int _damageNumberCounter = 0;
    bool _isAlreadyLoot = false;
    int _lootMonsterExp = 0;
    std::string _lootTreasureBox;
    int _lootMoney = 0;
    engine::Armature* _giddyEffect = nullptr; // child: "effect_Giddy"
};
