/*
 * Gathers the stored formation, the unlock test and the capacity from the profile singletons and
 * lets FormationRules::checked() sort out which places stay.
 */
#include "game/partners/ProfileFormation.h"

#include "engine/core/Log.h"
#include "game/partners/PartnerData.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/profile/PlayerInfoMgr.h"

int ProfileFormation::capacity() {
    auto* profile = PlayerInfoMgr::getInstance();
    return FormationRules::capacity(profile->getMaxPartnerFormation(),
                                    profile->getBoughtMaxPartnerFormation());
}

bool ProfileFormation::isUnlocked(int id) {
    // The catalogue is asked as well as the level, so a saved level for an id without a catalogue
    // row does not count as unlocked.
    return !PartnerData::getInstance()->getPartnerInfo(id).empty() &&
           PartnerInfoManager::getInstance()->getPartnerLv(id) > 0;
}

FormationRules::Checked ProfileFormation::read(const char* who) {
    auto checked =
        FormationRules::checked(PlayerInfoMgr::getInstance()->getPartnerFormation(), isUnlocked, capacity());
    for (const auto& line : checked.dropped)
        engine::log("%s: stored formation %s; left out", who, line.c_str());
    return checked;
}
