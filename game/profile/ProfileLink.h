#pragma once
// What the item packs and the achievements change in, and read from, the save slot being played.
//
// The catalogues (ItemMgr, AchievementData) are filled at launch, long before a slot is loaded, and
// must not depend on the profile's own headers; the profile installs an implementation of this link
// (forwarding to PlayerInfoMgr and PartnerInfoManager) when it starts, and tests install fakes.
// Every operation has the meaning of the profile operation of the same name.

#include <string>

class ProfileLink {
public:
    virtual ~ProfileLink() = default;

    // The installed link, or null when none is installed (then the catalogue operations that need
    // the profile log a line and give nothing).
    [[nodiscard]] static ProfileLink* get();
    // Not owned: the caller keeps it alive while it is installed. Null uninstalls.
    static void set(ProfileLink* link);

    // Gold, experience, items and equipment of the profile.
    virtual int gainMoney(int amount, int source) = 0;
    virtual void gainExp(int amount) = 0;
    // The profile's count of a consumable item grows by count.
    virtual void gainItem(int id, int count, int source) = 0;
    virtual void unlockSkill(int index) = 0;
    virtual void storeBuyLimitedItem(int id) = 0;
    virtual bool setEquipBackPack(int id, int index, bool add, int source) = 0;
    virtual bool checkBackPackFull() = 0;
    // Free backpack places.
    virtual int getBackPackNum() = 0;
    virtual void saveToFile() = 0;
    // One player action around several changes (a pack and everything in it): stored together.
    virtual void beginAction() {}
    virtual void endAction() {}

    // Counters the achievements read.
    virtual int getPlayerLV() = 0;
    virtual int getPlayerFightPoint() = 0;
    virtual int getEnemyDeadNum() = 0;
    // Kills of the boss with that monster id (0 when never killed).
    virtual int getBossDeadTimes(int bossId) = 0;
    virtual int getNowMaxFubenID() = 0;

    // Entries of the loaded slot by entry name; the store key is "Save" + slot + "_" + name.
    virtual int getSlotInteger(const std::string& name, int defaultValue) = 0;
    virtual std::string getSlotString(const std::string& name, const std::string& defaultValue) = 0;
    virtual void setSlotString(const std::string& name, const std::string& value) = 0;

    // Partner levels (0 when locked) and the level-up that also unlocks a locked partner.
    virtual int getPartnerLv(int id) = 0;
    virtual void partnerLvUp(int id) = 0;
};
