/*
 * Passes profile operations straight on and keeps no state of its own. Most calls go to the
 * PlayerInfoMgr instance, slot entries go to QebSaveData under a key that PlayerInfoMgr builds,
 * and partner calls go to ProfilePartners. Callers hold only a ProfileLink pointer, so install has
 * to run before ProfileLink::get can lead them here.
 */
#include "game/profile/PlayerProfileLink.h"

#include "engine/core/Log.h"
#include "game/foundation/QebSaveData.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/profile/ProfilePartners.h"

namespace {

// Built on first use and kept until the program ends, which meets the rule that ProfileLink does
// not own the pointer it is given.
PlayerProfileLink& sharedLink() {
    static PlayerProfileLink link;
    return link;
}

// Looked up again on each call, so no pointer to the manager is kept here.
PlayerInfoMgr* profile() {
    return PlayerInfoMgr::getInstance();
}

} // namespace

void PlayerProfileLink::install() {
    ProfileLink::set(&sharedLink());
}

void PlayerProfileLink::uninstall() {
    // The comparison leaves a link that someone else installed later, such as a test's fake, in
    // place.
    if (ProfileLink::get() == &sharedLink()) ProfileLink::set(nullptr);
}

// Replaces the base class's empty default, so the grouping reaches the profile; endAction is its
// other half.
void PlayerProfileLink::beginAction() {
    profile()->beginAction();
}
void PlayerProfileLink::endAction() {
    profile()->endAction();
}
int PlayerProfileLink::gainMoney(int amount, int source) {
    return profile()->gainMoney(amount, source);
}
void PlayerProfileLink::gainExp(int amount) {
    profile()->gainExp(amount);
}
void PlayerProfileLink::gainItem(int id, int count, int source) {
    profile()->gainItem(id, count, source);
}
void PlayerProfileLink::unlockSkill(int index) {
    profile()->unlockSkill(index);
}
void PlayerProfileLink::storeBuyLimitedItem(int id) {
    profile()->storeBuyLimitedItem(id);
}
bool PlayerProfileLink::setEquipBackPack(int id, int index, bool add, int source) {
    return profile()->setEquipBackPack(id, index, add, source);
}
bool PlayerProfileLink::checkBackPackFull() {
    return profile()->checkBackPackFull();
}
int PlayerProfileLink::getBackPackNum() {
    return profile()->getBackPackNum();
}
void PlayerProfileLink::saveToFile() {
    profile()->saveToFile();
}

int PlayerProfileLink::getPlayerLV() {
    return profile()->getPlayerLV();
}
int PlayerProfileLink::getPlayerFightPoint() {
    return profile()->getPlayerFightPoint();
}
int PlayerProfileLink::getEnemyDeadNum() {
    return profile()->getEnemyDeadNum();
}
int PlayerProfileLink::getBossDeadTimes(int bossId) {
    return profile()->getBossDeadTimes(bossId);
}
int PlayerProfileLink::getNowMaxFubenID() {
    return profile()->getNowMaxFubenID();
}

int PlayerProfileLink::getSlotInteger(const std::string& name, int defaultValue) {
    // The store never sees the bare entry name: getSaveFileStr ties it to the slot first, so the
    // same name in two slots gives two entries. defaultValue goes to the store unchanged.
    return QebSaveData::getInstance()->getIntegerForKey(profile()->getSaveFileStr(name), defaultValue);
}
std::string PlayerProfileLink::getSlotString(const std::string& name, const std::string& defaultValue) {
    return QebSaveData::getInstance()->getStringForKey(profile()->getSaveFileStr(name), defaultValue);
}
void PlayerProfileLink::setSlotString(const std::string& name, const std::string& value) {
    // Writing needs a loaded slot, because the key is made from it; without one the value is
    // dropped and only the log tells.
    if (!profile()->getIsSlotLoaded()) {
        engine::log("PlayerProfileLink: no slot loaded; %s not written", name.c_str());
        return;
    }
    QebSaveData::getInstance()->setStringForKey(profile()->getSaveFileStr(name), value);
}

int PlayerProfileLink::getPartnerLv(int id) {
    // Answers 0 while no partner hooks are installed, the same answer as for a locked partner.
    return ProfilePartners::level(id);
}
void PlayerProfileLink::partnerLvUp(int id) {
    ProfilePartners::levelUp(id);
}
