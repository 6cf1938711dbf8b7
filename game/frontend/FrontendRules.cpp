/*
 * Answers the screens' questions from plain values, keeping no state and touching no widget. Stage
 * progress arrives as a single key, which StageId splits into chapter and stage; highestStageOf
 * derives such a key from a slot's record text. Damaged or missing progress falls back to the
 * beginning instead of failing.
 */
#include "game/frontend/FrontendRules.h"

#include <algorithm>

#include "game/foundation/Qeb_Utility.h"

bool FrontendRules::isEmptySlot(const std::string& recordText) {
    return recordText == "0" || recordText == "1";
}

int FrontendRules::highestStageOf(const std::string& recordText) {
    if (recordText.empty()) return kNoStageYet;
    const std::map<int, int> records = Qeb_Utility::strToMap_i(recordText, ";", "|");
    // Fewer than two entries count as no progress, even if the single entry is an ordinary stage.
    if (records.size() < 2) return kNoStageYet;
    int best = 0;
    for (const auto& [key, stars] : records)
        if (key != kTutorialStage) best = std::max(best, key);
    // Keys that are not stage keys at all (a damaged record) show as no progress.
    if (best < 10000 || best > 99999) return kNoStageYet;
    return best;
}

FrontendRules::SlotListing FrontendRules::listSlots(const std::string& record1, const std::string& record2) {
    SlotListing l;
    // With both slots empty, only the first offers a new game and it is shifted; with the first
    // empty and the second used, newGame1 and continue2 are set together.
    const bool empty1 = isEmptySlot(record1);
    const bool empty2 = isEmptySlot(record2);
    l.newGame1 = empty1;
    l.continue1 = !empty1;
    if (empty2) {
        if (empty1)
            l.shiftNewGame1 = true;
        else
            l.newGame2 = true;
    } else {
        l.continue2 = true;
    }
    return l;
}

std::string FrontendRules::goldText(int gold) {
    if (gold <= kGoldShownWhole) return std::to_string(gold);
    // Integer division drops the rest: 1000000 is still written out, while 1239999 becomes 123
    // followed by the sign.
    return std::to_string(gold / 10000) + Qeb_Utility::G2U("万");
}

FrontendRules::MenuGuide FrontendRules::menuGuide(int step, int highestWon, int unlockedPartners) {
    if (step == 0) return MenuGuide::HeroHouse;
    const StageId won(highestWon);
    if (step == 1 && (won.isTutorial() || won == StageId::of(1, 1) || won == StageId::of(1, 2)))
        return MenuGuide::Fight;
    // The partner lessons follow the first win of 1-3.
    const bool partnerLesson = won == StageId::of(1, 3) && unlockedPartners >= 1;
    if (step == 2 && partnerLesson) return MenuGuide::Formation;
    if (step == 3 && partnerLesson) return MenuGuide::PartnerHouse;
    return MenuGuide::None;
}

bool FrontendRules::dailyAwardWithGuide(MenuGuide guide) {
    return guide == MenuGuide::HeroHouse || guide == MenuGuide::None;
}

bool FrontendRules::isNewLocalDay(std::time_t last, std::time_t now) {
    std::tm a{};
    std::tm b{};
    localtime_r(&last, &a);
    localtime_r(&now, &b);
    // Any difference counts, so a clock set back to an earlier date is a new day here, unlike in
    // DailyRules::isNewDay.
    return a.tm_year != b.tm_year || a.tm_mon != b.tm_mon || a.tm_mday != b.tm_mday;
}

FrontendRules::StagePick FrontendRules::nextStoryStage(int highestWon) {
    const StageId won(highestWon);
    if (won.isTutorial() || highestWon < kNoStageYet) return {1, 1, true};
    const int c = won.chapter();
    const int s = won.stage();
    // Not a story stage key (a damaged record): start from the beginning.
    if (!won.isStageKey() || won.isRaid()) return {1, 1, true};
    // Chapters have six stages: a win of 1-3 offers 1-4, and a win of 1-6 offers 2-1. After 5-6
    // nothing follows, so that stage is offered again with opensNext false.
    if (s < 6) return {c, s + 1, true};
    if (c == 5) return {5, 6, false};
    return {c + 1, 1, true};
}

int FrontendRules::stageKey(int chapter, int stage) {
    return StageId::of(chapter, stage).value();
}

int FrontendRules::previewEquipId(int chapter, int part) {
    // Chapter 2, part 3 gives 20000 + 3000 + 401 = 23401.
    return chapter * 10000 + part * 1000 + 401;
}

FrontendRules::RaidVisibility FrontendRules::raidVisibility(int p) {
    RaidVisibility v;
    for (int i = 0; i < 3; ++i) {
        // Lock and info are opposites: progress 1 unlocks the first raid and shows its panel,
        // leaving the other two locked.
        v.lock[i] = p < i + 1;
        v.info[i] = p >= i + 1;
    }
    return v;
}

int FrontendRules::nextRaidStage(int raid, const std::map<int, int>& records) {
    int lastWon = 0;
    for (int s = 1; s <= 6; ++s) {
        auto it = records.find(StageId::raid(raid, s).value());
        // Keeps the highest stage won and ignores gaps: wins of stages 1 and 3 alone offer 4. With
        // stage 6 won, 6 stays selected.
        if (it != records.end() && it->second > 0) lastWon = s;
    }
    return lastWon <= 5 ? lastWon + 1 : 6;
}

std::vector<int> FrontendRules::soundRaidCounts(const std::vector<int>& counts, bool* changed) {
    std::vector<int> out(3, 3);
    // A wrong length sets the flag even when the values are in range. The list {2, 5} becomes {2,
    // 3, 3} and reports a change; entries past the third are dropped.
    bool odd = counts.size() != 3;
    for (size_t i = 0; i < 3 && i < counts.size(); ++i) {
        if (counts[i] < 0 || counts[i] > 3)
            odd = true;
        else
            out[i] = counts[i];
    }
    if (changed) *changed = odd;
    return out;
}

bool FrontendRules::showsFightPointer(int step, int highestWon) {
    const StageId won(highestWon);
    return step == 1 && (won.isTutorial() || won == StageId::of(1, 1));
}
