/*
 * Answers the battle overlays' questions from the arguments, the story catalogue and the loaded
 * save slot, and keeps no state of its own. Revive counts live in the save data, so they outlast
 * the battle.
 */
#include "game/battle/OverlayRules.h"

#include "game/battle/BattleRules.h"

#include <cstdlib>

#include "game/foundation/QebSaveData.h"
#include "game/foundation/StageId.h"
#include "game/profile/PlayerInfoMgr.h"

namespace {

// These names are part of the save keys; changing one would make existing counts read as 0.
constexpr const char* kHeroRevives = "playerResurrectTimes";
constexpr const char* kPartnerRevives = "partnerResurrectTimes";

int readSlotInt(const char* name) {
    auto* profile = PlayerInfoMgr::getInstance();
    // Without a loaded slot the count reads as 0, so the free revive is offered, and addSlotInt
    // records nothing.
    if (!profile->getIsSlotLoaded()) return 0;
    return QebSaveData::getInstance()->getIntegerForKey(profile->getSaveFileStr(name), 0);
}

void addSlotInt(const char* name) {
    auto* profile = PlayerInfoMgr::getInstance();
    if (!profile->getIsSlotLoaded()) return;
    const int used = readSlotInt(name);
    QebSaveData::getInstance()->setIntegerForKey(profile->getSaveFileStr(name), used + 1);
}

} // namespace

OverlayRules::PauseButtons OverlayRules::pauseButtons(int stageId, int raidType) {
    PauseButtons b;
    if (raidType != 0) {
        b.replayBound = b.selectBound = false;
        b.replayGreyed = b.selectGreyed = true;
    }
    // Tested apart from the raid rule; here the button stays bound but cannot be pressed.
    if (const StageId id(stageId); id.chapter() == 1 && id.stage() == 3) {
        b.replayGreyed = true;
        b.replayTouchable = false;
    }
    return b;
}

int OverlayRules::pauseMusic(int stageId) {
    return BattleRules::chapterMusic(stageId, BattleRules::MusicFor::PAUSE_TOGGLE);
}

int OverlayRules::heroRevivesUsed() {
    return readSlotInt(kHeroRevives);
}
int OverlayRules::partnerRevivesUsed() {
    return readSlotInt(kPartnerRevives);
}
void OverlayRules::countHeroRevive() {
    addSlotInt(kHeroRevives);
}
void OverlayRules::countPartnerRevive() {
    addSlotInt(kPartnerRevives);
}

OverlayRules::DialogueClose OverlayRules::dialogueCloseFor(int level) {
    if (level == 1) return DialogueClose::INTRO;
    if (level == 0) return DialogueClose::RESULT;
    return DialogueClose::FIGHT;
}

std::vector<MapInfoMgr::StoryLine> OverlayRules::dialogueLines(int stageId, int level) {
    std::vector<MapInfoMgr::StoryLine> lines;
    // getStoryConversation returns a copy, so moving lines out of it leaves the catalogue intact.
    for (auto& line : MapInfoMgr::getInstance()->getStoryConversation(stageId))
        if (std::atoi(line.appearTime.c_str()) == level) lines.push_back(std::move(line));
    return lines;
}
