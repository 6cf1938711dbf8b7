#include "game/autoplay/GameView.h"

#include <cstdlib>

#include "game/battle/MapInfoMgr.h"
#include "game/foundation/StageId.h"
#include "game/profile/PlayerInfoMgr.h"

namespace {
constexpr int kHealingBottle = 90001;
}

ProfileSnapshot GameView::read() {
    ProfileSnapshot s;
    const PlayerInfoMgr& profile = *PlayerInfoMgr::getInstance();
    s.loaded = profile.getIsSlotLoaded();
    if (!s.loaded) return s;
    s.level = profile.getPlayerLV();
    s.gold = profile.getMoney();
    s.fightPoint = profile.getPlayerFightPoint();
    s.stars = profile.getStageInfo();
    for (int raid = 1; raid <= 3; ++raid)
        s.raids[raid] = profile.getRaidFubenStageInfo(raid);
    s.raidsOpen = profile.getRaidFubenFlag();
    s.healingBottles = profile.getItemNum(kHealingBottle);
    s.backpack = profile.getBackPack();
    s.equips = profile.getEquips();
    return s;
}

int GameView::recommendedFightPoint(int stageKey) {
    // The catalogue parses its rows on first use, hence the non-const call; it changes nothing.
    auto row = MapInfoMgr::getInstance()->getFBData(stageKey);
    auto it = row.find("battlepower");
    return it == row.end() ? 0 : std::atoi(it->second.c_str());
}

int GameView::tutorialStage() {
    return StageId::kTutorial;
}

int GameView::currentStageKey() {
    const int field = MapInfoMgr::getInstance()->getCurFBID();
    return field > 0 ? StageId(field).key().value() : 0;
}
