// The hero's view of the loaded player profile, and the hero's and partners' creators that read
// the profile and the partner catalogue (kept apart from the rules so those can be exercised with
// data given directly). The monsters' creator reads the stage data: it lives with the battle
// (game/battle/MonsterCreator.cpp).

#include "engine/core/Log.h"
#include "game/actors/Monster.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"
#include "game/partners/PartnerData.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/profile/SkillData.h"

HeroProfile HeroProfile::current() {
    HeroProfile profile;
    auto* mgr = PlayerInfoMgr::getInstance();
    if (!mgr->getIsSlotLoaded()) engine::log("Player: no save slot loaded; the hero reads an empty profile");
    profile.battleInfo = mgr->getPlayerBattleInfo();
    profile.skillLevels = mgr->getSkillLVList();
    for (int i = 0; i < 4; ++i)
        profile.skillPercents.push_back(SkillData::getInstance()->getSkillInfo(i));
    profile.level = mgr->getPlayerLV();
    profile.exp = mgr->getExp();
    profile.nextLevelExp = mgr->getLevelExp();
    profile.armourSet = mgr->getEquipSet();
    profile.weaponSet = mgr->getWeaponSet();
    profile.titleId = mgr->getPlayerTitleID();
    return profile;
}

Player* Player::create(int avatarType, const std::string& name) {
    auto* p = new Player();
    if (!p->initWithPlayerType(avatarType, name)) {
        p->release();
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool Player::initWithPlayerType(int avatarType, const std::string& /*name*/) {
    _useLiveProfile = true;
    return initWithProfile(avatarType, HeroProfile::current());
}

void Player::setGainEXP(int amount) {
    PlayerInfoMgr::getInstance()->gainExp(amount);
    if (_useLiveProfile) {
        _profile.level = PlayerInfoMgr::getInstance()->getPlayerLV();
        _profile.exp = PlayerInfoMgr::getInstance()->getExp();
    }
}

Partner* Partner::create(int id, int level) {
    auto* p = new Partner();
    if (!p->initWithPlayerType(id, level)) {
        p->release();
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool Partner::initWithPlayerType(int id, int /*level*/) {
    const Row row = PartnerData::getInstance()->getPartnerInfo(id);
    if (row.empty()) engine::log("Partner: no partner row %d", id);
    auto* levels = PartnerInfoManager::getInstance();
    return initWithData(id, row, levels->getBlood(id, 0), levels->getAttack(id, 0),
                        levels->getDefence(id, 0));
}
