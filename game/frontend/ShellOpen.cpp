/*
 * Returns at the first check that fails: the screen name, then the slot number, then the load
 * itself. Partners, start time and skeletons follow only once the slot is loaded, and the hub is
 * opened last. The start screen skips the whole slot block, so its slot argument is not even
 * checked.
 */
#include "game/frontend/ShellOpen.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "game/battle/BattleEntry.h"
#include "game/foundation/QebSaveData.h"
#include "game/foundation/SoundManager.h"
#include "game/frontend/HubScreens.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/profile/PlayerInfoMgr.h"

std::string ShellOpen::knownNames() {
    std::string out;
    for (const auto& n : HubScreens::names())
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

bool ShellOpen::openFromCommandLine(const std::string& screen, int slot) {
    if (!HubScreens::isRegistered(screen)) {
        engine::log("open: no screen '%s' (known: %s)", screen.c_str(), knownNames().c_str());
        return false;
    }
    if (screen != HubScreens::kStart) {
        if (slot != 1 && slot != 2) {
            engine::log("open: slot %d does not exist (1 or 2)", slot);
            return false;
        }
        bool damaged = false;
        // Only the address of this local matters: it is the key under which the observer is added
        // and removed. The removal must come before the function returns, because the lambda holds
        // a reference to the local flag and would otherwise write to a dead variable.
        const int observer = 0;
        auto* centre = engine::NotificationCenter::getInstance();
        centre->addObserver(&observer, QebSaveData::kErrorNotification,
                            [&damaged](engine::Ref*) { damaged = true; });
        auto* profile = PlayerInfoMgr::getInstance();
        profile->init(slot);
        centre->removeObserver(&observer, QebSaveData::kErrorNotification);
        if (damaged || !profile->getIsSlotLoaded()) {
            engine::log("open: slot %d did not load", slot);
            return false;
        }
        PartnerInfoManager::getInstance()->init();
        profile->setStartTime(static_cast<long long>(engine::Clock::now()));
        // The fighters' skeletons, as the start screen would have registered them.
        BattleEntry::preloadArmatures();
    }
    SoundManager::getInstance()->init();
    return HubScreens::openOverFreshHub(screen) != nullptr;
}
