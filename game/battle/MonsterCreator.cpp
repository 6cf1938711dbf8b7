// The monsters' creator: a monster of the current stage is built from its stage row (MapInfoMgr),
// its strength level (MonsterInfoMgr) and, for a boss that can join, its partner row. It reads the
// stage data, so it lives with the battle; Monster itself only knows the rows it is given.

#include "engine/core/Log.h"
#include "game/actors/Monster.h"
#include "game/actors/MonsterInfoMgr.h"
#include "game/actors/Partner.h"
#include "game/battle/MapInfoMgr.h"
#include "game/partners/PartnerData.h"

Monster* Monster::create(int monsterId) {
    auto* m = new Monster();
    if (!m->initWithPlayerType(monsterId)) {
        m->release();
        return nullptr;
    }
    m->autorelease();
    return m;
}

bool Monster::initWithPlayerType(int monsterId) {
    const Row row = MapInfoMgr::getInstance()->getMonsterData(monsterId);
    if (row.empty()) engine::log("Monster: no monster row %d; it has no strength", monsterId);
    auto strengthIt = row.find("strength");
    const int level = strengthIt == row.end() ? 0 : std::atoi(strengthIt->second.c_str());
    const Row strength = MonsterInfoMgr::getInstance()->getMosterStrengthLvDict(level);
    if (strength.empty())
        engine::log("Monster: strength level %d of monster %d is not in the table", level, monsterId);
    Row partnerRow;
    auto typeIt = row.find("type");
    auto picIt = row.find("monsterPic");
    if (typeIt != row.end() && typeIt->second == "2") {
        partnerRow = PartnerData::getInstance()->getPartnerInfo(
            bossKindOfPicture(picIt == row.end() ? std::string() : picIt->second));
    }
    return initWithData(monsterId, row, strength, partnerRow);
}
