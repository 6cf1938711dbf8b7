/*
 * Works out the numbers and choices of a battle result in static functions that keep no state. A
 * score becomes stars in starsForScore, and the stars pick the row used to deal the cards and to
 * draw an equipment quality. Questions about a stage go through StageId, so chapter, stage and
 * raid type are read from an id in one way. Only grantFirstBattleGift writes to the profile and
 * the save data.
 */
#include "game/battle/ResultRules.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/foundation/QebSaveData.h"
#include "game/profile/EquipData.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/profile/SkillData.h"

namespace {

// Percent of the battle gold asked for flips 1, 2 and 3.
constexpr int kFlipPricePercent[ResultRules::kMaxFlips] = {0, 140, 400};
// The score must be above these for 2, 3, 4 and 5 stars.
constexpr int kStarThresholds[4] = {1200, 1800, 2400, 3000};
// Equipment quality weights (qualities 1 to 4) by stars 1 to 5.
constexpr int kQualityWeights[5][4] = {
    {100, 0, 0, 0}, {50, 50, 0, 0}, {0, 60, 40, 0}, {0, 0, 90, 10}, {0, 0, 70, 30}};
// The five other cards' kinds, by deal row.
constexpr int kDealRows[6][5] = {{1, 1, 1, 1, 3}, {1, 1, 1, 3, 3}, {1, 1, 1, 3, 3},
                                 {1, 1, 1, 1, 3}, {1, 1, 2, 3, 3}, {1, 1, 2, 3, 4}};
constexpr int kGiftEquip = 12101;
constexpr int kSourceResult = 2;

} // namespace

int ResultRules::stageKey(int stageId) {
    return StageId(stageId).key().value();
}

int ResultRules::elapsedSeconds(int frames) {
    // The cast drops the fraction: 119 frames are 1 second, 120 are 2.
    const float seconds = static_cast<float>(frames) * (1.0f / 60.0f);
    return std::max(0, static_cast<int>(seconds));
}

std::string ResultRules::twoDigits(int value) {
    return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

int ResultRules::timeScore(int seconds) {
    // The score falls to 10 at 299 seconds and to 0 from 300 on; a negative time counts as 0
    // seconds.
    return seconds > 299 ? 0 : 3000 - 10 * std::max(0, seconds);
}

int ResultRules::healthScore(int bottles, int health, int maxHealth) {
    // Without a maximum (a hero that was never measured) nothing of the health counts.
    int lost = 10;
    if (maxHealth > 0) {
        // Only whole tenths count: health 75 of 100 gives 2.5, so 2 are lost, and with one bottle
        // the score is 2000 - 100 - 400 = 1500. The clamp covers health above the maximum or below
        // 0.
        const float tenths = 10.0f - 10.0f * static_cast<float>(health) / static_cast<float>(maxHealth);
        lost = std::clamp(static_cast<int>(tenths), 0, 10);
    }
    return std::max(0, 2000 - 100 * std::max(0, bottles) - 200 * lost);
}

int ResultRules::starsForScore(int score) {
    int stars = 1;
    // The comparison is strict: 2400 passes two thresholds and gives 3 stars, 2401 gives 4.
    for (int threshold : kStarThresholds)
        if (score > threshold) ++stars;
    return stars;
}

int ResultRules::flipPrice(int battleGold, int flipsUsed) {
    if (flipsUsed < 0 || flipsUsed >= kMaxFlips) return -1;
    // With 200 battle gold and two flips used the price is 200 * 4 = 800; a fraction of a coin is
    // dropped.
    return static_cast<int>(static_cast<float>(battleGold) *
                            (static_cast<float>(kFlipPricePercent[flipsUsed]) / 100.0f));
}

ResultRules::Cards ResultRules::dealCards(int stageId, int stars, int touched) {
    stars = std::clamp(stars, 1, 5);
    // Five stars have two rows, 4 and 5. The bonus is 1 only with five stars, so the index never
    // goes past 5.
    const int bonus = (stageId > 29999 && !StageId(stageId).isTutorial() && stars == 5) ? 1 : 0;
    int row[5];
    std::copy(std::begin(kDealRows[stars - 1 + bonus]), std::end(kDealRows[stars - 1 + bonus]), row);
    // Swapping changes the order alone, so the row's kinds come out in the same numbers as in the
    // table.
    for (int j = 0; j < 5; ++j)
        std::swap(row[j], row[engine::Random::randomInt(0, 4)]);
    Cards cards{};
    int next = 0;
    // The touched card takes nothing from the row, which leaves one entry for each of the other
    // five. If touched is outside 0 to 5, the sixth card repeats the last entry instead of reading
    // past the row.
    for (int k = 0; k < kCardCount; ++k)
        cards[k] = (k == touched) ? kCardEquip : row[std::min(next++, 4)];
    return cards;
}

int ResultRules::cardGold(int battleGold, bool tutorial) {
    const int r = engine::Random::randomInt(100, 150);
    const int base = tutorial ? 1500 : battleGold;
    // The product is formed in 64 bits, because a large amount times 150 could overflow an int
    // before the division.
    return static_cast<int>(static_cast<long long>(base) * r / 100);
}

int ResultRules::drawQuality(int stars) {
    const int* weights = kQualityWeights[std::clamp(stars, 1, 5) - 1];
    int remaining = 0;
    for (int j = 0; j < 4; ++j)
        remaining += weights[j];
    // Each round draws anew from 0 to the weight still left, both ends included. With three stars
    // quality 1 has weight 0 and cannot win, a draw below 60 gives quality 2, and then a draw
    // below 40 out of 0 to 40 gives 3. A draw of exactly 40 leaves no weight, and the result is 0.
    for (int j = 0; j < 4; ++j) {
        if (engine::Random::randomInt(0, remaining) < weights[j]) return j + 1;
        remaining -= weights[j];
    }
    return 0;
}

int ResultRules::raidTypeOf(int stageId) {
    return StageId(stageId).raidIndex();
}

int ResultRules::nextStageKey(int key) {
    const int c = chapterOf(key);
    const int s = stageOf(key);
    // Stage 6 leads to stage 1 of the next chapter, so 2-6 gives 3-1, while 5-6 leads to itself.
    const int nextChapter = (c < 5 && s == 6) ? c + 1 : c;
    const int nextStage = s < 6 ? s + 1 : (c > 4 ? 6 : 1);
    return StageId::of(nextChapter, nextStage).value();
}

bool ResultRules::isNextStageGreyed(int stageId, int raidType) {
    if (raidType > 0) return true;
    const int c = chapterOf(stageId);
    const int s = stageOf(stageId);
    return (c == 5 && s == 6) || (c == 1 && (s == 1 || s == 2));
}

int ResultRules::raidProgressFor(int stageId, int raidType) {
    if (raidType > 0) return 0;
    const int c = chapterOf(stageId);
    return (c >= 1 && c <= 4 && stageOf(stageId) == 6) ? c : 0;
}

int ResultRules::firstBattleGiftGold() {
    const auto equip = EquipData::getInstance()->getEquipInfo(kGiftEquip);
    const auto it = equip.find("strongPrice");
    // An item without a price entry counts as 0, so the gift then consists of the other two parts.
    const int strongPrice = it == equip.end() ? 0 : std::atoi(it->second.c_str());
    return strongPrice + SkillData::getInstance()->getStrongMoney(1, 0) + 50;
}

bool ResultRules::grantFirstBattleGift() {
    auto* profile = PlayerInfoMgr::getInstance();
    if (!profile->getIsSlotLoaded()) return false;
    const std::string key = profile->getSaveFileStr("FB_Stage");
    auto* store = QebSaveData::getInstance();
    // A missing entry reads as "0" and allows the gift; any other value blocks it.
    if (store->getStringForKey(key, "0") != "0") return false;
    const int gold = firstBattleGiftGold();
    // The gold and its flag together: a gift is paid once, however the game ends.
    PlayerInfoMgr::Action action;
    profile->gainMoney(gold, kSourceResult);
    store->setStringForKey(key, "1");
    engine::log("first battle gift: %d gold", gold);
    return true;
}
