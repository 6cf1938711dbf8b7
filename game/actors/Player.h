#pragma once
// The panda hero on the battlefield, the one fighter the user controls. Its statistics come from
// the player profile, its look from the equipped armour set and weapon; the battle scene's
// buttons start its attacks. Its body is five armatures stacked at one spot (body, weapon in
// front, weapon behind, shadow, effect layer) that always play the same animation together. The
// hero resolves the hits it takes; the hits it deals are resolved by the battle scene on the
// "attackDelay" it posts at each frame event of its attack animations.

#include <map>
#include <string>
#include <vector>

#include "game/actors/AvatarBase.h"
#include "game/foundation/Qeb_Utility.h"

// What the hero reads from the player profile.
struct HeroProfile {
    // The derived statistics: "hp", "damage", "defense", "damageP", "recoveryHP", "skillCD",
    // "noSkillCD", "sleep", "repel".
    std::map<std::string, int> battleInfo;
    // Skill levels at index 0 to 5 (-1 locked).
    std::vector<int> skillLevels;
    // Damage percentages of skills 1 to 4, by level.
    std::vector<std::vector<int>> skillPercents;
    int level = 1;
    int exp = 0;
    int nextLevelExp = 0;
    int armourSet = 1;
    int weaponSet = 1;
    std::string titleId;

    // The loaded slot's profile and the skill catalogue.
    static HeroProfile current();
    [[nodiscard]] int stat(const std::string& name) const;
};

class Player : public AvatarBase, public Qeb_Utility {
public:
    // Built from the loaded profile; the name is not used.
    [[nodiscard]] static Player* create(int avatarType, const std::string& name);
    // Built from a given profile, which the hero then keeps reading (tests, show screens).
    [[nodiscard]] static Player* createWithProfile(int avatarType, const HeroProfile& profile);

    bool initWithPlayerType(int avatarType, const std::string& name);
    bool initWithProfile(int avatarType, const HeroProfile& profile);

    // Reloads the statistics: mode 1 full health, mode 2 a level-up (+500, capped), any other
    // mode refills only an empty hero.
    void updatePlayerState(int mode);
    void updatePlayerState(int mode, const HeroProfile& profile);

    // Dresses the body in armour set setId (9, the tutorial armour, is shown as set 1).
    void setArmour(int setId);
    void setWeapon(int weaponId);
    // The same animation on every layer.
    void playDBAnimation(const std::string& name);
    void changeDirection(bool right) override;

    // The three-step combo: act01, act02, act03 in turn while an attack animation runs.
    void attack() override;
    void skill01() override;
    void skill02() override;
    void skill03();
    void XPAttack();
    void beHit(int damage) override;
    // Every 4 s: health grows by the recovery percent, capped.
    void RecoveryHp(float dt);
    // 0: the level-up effect; anything else: the revive effect.
    void specialEffect(int kind);
    // The badge of the profile's title over the hero.
    void setTitleIcon();

    [[nodiscard]] int getCurLv() const { return _profile.level; }
    [[nodiscard]] int getCurExp() const { return _profile.exp; }
    // Gives the profile experience.
    void setGainEXP(int amount);
    // The chance (the profile's "noSkillCD" percent) that a skill skips its cool-down.
    [[nodiscard]] bool isPlayerNoSkillCD() const;
    // The chance (the profile's "sleep" percent) that the hero's hit dazes the monster.
    [[nodiscard]] bool getIsHitWithDaze() const;

    virtual int getSkill03Damage() const { return _skill03Damage; }
    virtual void setSkill03Damage(int damage) { _skill03Damage = damage; }
    virtual int getXpAttackDamage() const { return _xpAttackDamage; }
    virtual void setXpAttackDamage(int damage) { _xpAttackDamage = damage; }
    virtual int getPlayerLV() const { return _playerLV; }
    virtual void setPlayerLV(int level) { _playerLV = level; }
    virtual int getExp() const { return _exp; }
    virtual void setExp(int exp) { _exp = exp; }
    virtual int getNextLvExp() const { return _nextLvExp; }
    virtual void setNextLvExp(int exp) { _nextLvExp = exp; }
    virtual bool getInvincible() const { return _invincible; }
    virtual void setInvincible(bool on) { _invincible = on; }
    virtual bool getInvincibleInOne() const { return _invincibleInOne; }
    virtual void setInvincibleInOne(bool on) { _invincibleInOne = on; }
    virtual int getSkillCD1() const { return _skillCD[0]; }
    virtual void setSkillCD1(int cd) { _skillCD[0] = cd; }
    virtual int getSkillCD2() const { return _skillCD[1]; }
    virtual void setSkillCD2(int cd) { _skillCD[1] = cd; }
    virtual int getSkillCD3() const { return _skillCD[2]; }
    virtual void setSkillCD3(int cd) { _skillCD[2] = cd; }
    virtual int getSkillCD4() const { return _skillCD[3]; }
    virtual void setSkillCD4(int cd) { _skillCD[3] = cd; }
    virtual int getAddHPCD() const { return _addHPCD; }
    virtual void setAddHPCD(int cd) { _addHPCD = cd; }

    [[nodiscard]] int getRecoveryPercent() const { return _recoveryPercent; }
    // The texture-atlas files of the armour set and the weapon now worn.
    [[nodiscard]] const std::string& getArmourAtlasFile() const { return _armourAtlas; }
    [[nodiscard]] const std::string& getWeaponTopAtlasFile() const { return _weaponTopAtlas; }
    [[nodiscard]] const std::string& getWeaponBottomAtlasFile() const { return _weaponBottomAtlas; }
    // The last special effect shown (-1 none).
    [[nodiscard]] int getSpecialEffectKind() const { return _specialEffectKind; }
    [[nodiscard]] engine::Node* getSpecialEffect() const { return _specialEffect.get(); }
    [[nodiscard]] const engine::Vec2& getArmatureOffset() const { return _armatureOffset; }
    [[nodiscard]] const HeroProfile& getProfile() const { return _profile; }
    // The five layers: body, weapon front, weapon back, shadow, effect.
    [[nodiscard]] std::vector<engine::Armature*> getLayers() const;

    void onExit() override;

protected:
    Player() = default;
    void installEntryActions() override;
    void resolveFrameEvent(const std::string& eventName) override;
    void playAnimation(const std::string& name) override { playDBAnimation(name); }

    // Sets the cool-downs from the profile's "skillCD" reduction.
    void setCoolDowns();

    HeroProfile _profile;
    bool _useLiveProfile = false; // updatePlayerState(mode) rereads the loaded profile
    engine::Armature* _weaponTop = nullptr;
    engine::Armature* _weaponBottom = nullptr;
    engine::Armature* _shadow = nullptr;
    engine::Armature* _effect = nullptr;
    engine::Vec2 _armatureOffset{70.f, 50.f};
    int _skill03Damage = 0;
    int _xpAttackDamage = 0;
    int _playerLV = 0;
    int _exp = 0;
    int _nextLvExp = 0;
    bool _invincible = false;
    bool _invincibleInOne = false;
    int _skillCD[4] = {0, 0, 0, 0};
    int _addHPCD = 0;
    int _recoveryPercent = 0;
    std::string _armourAtlas;
    std::string _weaponTopAtlas;
    std::string _weaponBottomAtlas;
    int _specialEffectKind = -1;
    engine::RefPtr<engine::Node> _specialEffect; // the level-up or revive effect shown last
};
