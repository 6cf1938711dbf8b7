/*
 * Copies figures out of the game's singletons into plain values, so that callers work on a
 * snapshot and not on the managers themselves. Profile figures come from the loaded slot;
 * recommended fight points, partner prices and store goods come from tables whose cells are text,
 * turned into numbers here, with a missing column read as 0. The functions keep no state between
 * calls, so a result is only as fresh as its call.
 */
#include "game/autoplay/GameView.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "game/battle/MapInfoMgr.h"
#include "game/foundation/StageId.h"
#include "game/frontend/StoreData.h"
#include "game/partners/PartnerData.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/profile/PlayerInfoMgr.h"

namespace {
constexpr int kHealingBottle = 90001;
}

ProfileSnapshot GameView::read() {
    ProfileSnapshot s;
    const PlayerInfoMgr& profile = *PlayerInfoMgr::getInstance();
    s.loaded = profile.getIsSlotLoaded();
    // Without a loaded slot every other field keeps its default, so a caller has to look at loaded
    // before it takes a zero for a real figure.
    if (!s.loaded) return s;
    s.level = profile.getPlayerLV();
    s.gold = profile.getMoney();
    s.fightPoint = profile.getPlayerFightPoint();
    s.heroFightPoint = profile.getHeroFightPoint();
    s.stars = profile.getStageInfo();
    for (int raid = 1; raid <= 3; ++raid)
        s.raids[raid] = profile.getRaidFubenStageInfo(raid);
    s.raidsOpen = profile.getRaidFubenFlag();
    s.healingBottles = profile.getItemNum(kHealingBottle);
    s.backpack = profile.getBackPack();
    s.equips = profile.getEquips();
    s.skillLevels = profile.getSkillLVList();
    s.partners =
        static_cast<const PartnerInfoManager&>(*PartnerInfoManager::getInstance()).getPartnerLevels();
    // Partners at level 0 or below are dropped, so being in the map means being unlocked. erase
    // returns the entry after the removed one, which keeps the walk valid.
    for (auto it = s.partners.begin(); it != s.partners.end();)
        it = it->second > 0 ? std::next(it) : s.partners.erase(it);
    s.formation = profile.getPartnerFormation();
    s.formationCapacity = profile.getMaxPartnerFormation() + profile.getBoughtMaxPartnerFormation();
    s.storeBought = profile.getStoreBuyInfo();
    s.raidEntries = profile.getRaidFubenTodayCount();
    return s;
}

int GameView::recommendedFightPoint(int stageKey) {
    // The catalogue parses its rows on first use, hence the non-const call; it changes nothing.
    auto row = MapInfoMgr::getInstance()->getFBData(stageKey);
    auto it = row.find("battlepower");
    // atoi also gives 0 for text that does not start with a number, so 0 means no usable figure,
    // not an easy stage.
    return it == row.end() ? 0 : std::atoi(it->second.c_str());
}

int GameView::tutorialStage() {
    return StageId::kTutorial;
}

int GameView::currentStageKey() {
    const int field = MapInfoMgr::getInstance()->getCurFBID();
    // A field id of 0 or less is answered with 0 before a StageId is made from it.
    return field > 0 ? StageId(field).key().value() : 0;
}

int GameView::partnerCost(int id) {
    const PartnerInfoManager& partners = *PartnerInfoManager::getInstance();
    const int level = partners.getPartnerLv(id);
    // Level 0 is a locked partner: the price is its table's, with a negative one raised to 0.
    if (level == 0) {
        const auto row = static_cast<const PartnerData&>(*PartnerData::getInstance()).getPartnerInfo(id);
        auto it = row.find("Price");
        return it == row.end() ? 0 : std::max(0, std::atoi(it->second.c_str()));
    }
    const PlayerInfoMgr& profile = *PlayerInfoMgr::getInstance();
    // The hero's level is the ceiling. With the hero at 12, a partner at 11 costs its level-up
    // money and one at 12 gives 0.
    return level >= profile.getPlayerLV() ? 0 : partners.getLevelUpMoney(id);
}

std::vector<StoreGood> GameView::storeGoods() {
    std::vector<StoreGood> out;
    const StoreData& store = *StoreData::getInstance();
    // A missing column reads as 0, so a good without "limited" counts as once-only, just like one
    // that has 0 there.
    auto field = [](const StoreData::Record& r, const char* name) {
        auto it = r.find(name);
        return it == r.end() ? 0 : std::atoi(it->second.c_str());
    };
    for (int tab = 0; tab < StoreData::kTabCount; ++tab) {
        const auto goods = store.getStoreLabelItemList(tab);
        for (size_t i = 0; i < goods.size(); ++i)
            out.push_back({tab, static_cast<int>(i), field(goods[i], "itemID"), field(goods[i], "price"),
                           field(goods[i], "limited") == 0});
    }
    return out;
}
