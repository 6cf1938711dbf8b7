#pragma once
// The benchmarks' battle field: the battle scene of the running scene, and 10201 brought to its
// second level (the ten-monster wave 144), with every fighter kept on the field for the run.
// The slot has already seen the first-heal pointers: the first partner to lose health would
// otherwise stop the whole fight under a pointer in the first run of a process only, and runs
// would measure different fights.

#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "game/actors/Monster.h"
#include "game/actors/MonsterInfoMgr.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"
#include "game/battle/BattleScene.h"
#include "game/battle/MapInfoMgr.h"
#include "game/foundation/QebSaveData.h"
#include "game/partners/PartnerData.h"
#include "game/profile/EquipData.h"
#include "game/profile/ItemMgr.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/profile/SkillData.h"

// The five partners the benchmarks field, in formation order.
inline constexpr int kBenchTeam[5] = {11, 12, 21, 22, 31};

// The game's tables a battle reads: gear, partners, skills, items, stages and monsters.
inline void loadBattleTables() {
    EquipData::getInstance()->init();
    PartnerData::getInstance()->init();
    SkillData::getInstance()->init();
    ItemMgr::getInstance()->init();
    MapInfoMgr::getInstance()->init();
    MonsterInfoMgr::getInstance()->init();
}

inline BattleScene* runningBattle() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (auto* child : scene->getChildren())
        if (auto* b = dynamic_cast<BattleScene*>(child)) return b;
    return nullptr;
}

// Level 1 cleared at once, then level 2 with `extraWaves` more copies of its wave; nobody falls.
inline void holdSecondLevel(BattleScene* b, int extraWaves = 0) {
    auto* profile = PlayerInfoMgr::getInstance();
    for (const char* pointer : {"FirstBlood", "partnerFirstBlood"})
        QebSaveData::getInstance()->setIntegerForKey(profile->getSaveFileStr(pointer), 1);
    while (b->getCurLevelIndex() == 0 && !b->getEnemys().empty()) {
        for (auto* m : b->getEnemys()) {
            m->removeFromParent();
            engine::NotificationCenter::getInstance()->postNotification("enemyDead", m);
        }
    }
    b->backgroundMoveEnd(nullptr);
    for (int i = 0; i < extraWaves; ++i)
        b->addEnemyByLevel(b->getCurLevelIndex());
    for (auto* p : b->getpartners()) {
        p->setMaxHealth(1 << 30);
        p->setHealth(1 << 30);
    }
    for (auto* m : b->getEnemys()) {
        m->setMaxHealth(1 << 30);
        m->setHealth(1 << 30);
    }
    b->getPlayer()->setInvincible(true);
}
