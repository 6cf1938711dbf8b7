/*
 * Keeps the running battle's counters and a copy of its stage row, which setFbID() must load
 * before the reward getters can return the stage's values.
 */
#include "game/battle/BattleInfoMgr.h"

#include <cstdlib>
#include <memory>

#include "game/battle/MapInfoMgr.h"
#include "game/foundation/SharedInstance.h"

BattleInfoMgr* BattleInfoMgr::getInstance() {
    return SharedInstance<BattleInfoMgr>::get(SharedKind::State, [] { return new BattleInfoMgr(); });
}

void BattleInfoMgr::destroyInstance() {
    SharedInstance<BattleInfoMgr>::destroy();
}

void BattleInfoMgr::init() {
    startWithClean();
}

void BattleInfoMgr::startWithClean() {
    _curPassFPSs = 0;
    _addHpTimes = 0;
    _curHP = 0;
    _comboNum = 0;
    _isInBattle = false;
    _isInGetTreasure = false;
    // This one lives in MapInfoMgr, so a clean start changes that manager too.
    MapInfoMgr::getInstance()->setFubenType(-1);
}

void BattleInfoMgr::setFbID(int id) {
    _fbID = id;
    _fbData = MapInfoMgr::getInstance()->getFBData(id);
}

int BattleInfoMgr::getFBExp() const {
    auto it = _fbData.find("FbExp");
    // A missing column pays 0, and so does text that does not start with a number.
    return it == _fbData.end() ? 0 : std::atoi(it->second.c_str());
}

int BattleInfoMgr::getFBGetMoney() const {
    auto it = _fbData.find("getmoney");
    return it == _fbData.end() ? 0 : std::atoi(it->second.c_str());
}
