#pragma once
// The profile's side of ProfileLink: the item packs and the achievements change and read the loaded
// save slot through it, forwarding to PlayerInfoMgr and (for partner levels) ProfilePartners. PlayerInfoMgr
// installs it when a slot is loaded.

#include <string>

#include "game/profile/ProfileLink.h"

class PlayerProfileLink : public ProfileLink {
public:
    // Installs the shared link (replacing any other link, a test's fake included).
    static void install();
    // Uninstalls it if it is the installed link.
    static void uninstall();

    int gainMoney(int amount, int source) override;
    void gainExp(int amount) override;
    void gainItem(int id, int count, int source) override;
    void unlockSkill(int index) override;
    void storeBuyLimitedItem(int id) override;
    bool setEquipBackPack(int id, int index, bool add, int source) override;
    bool checkBackPackFull() override;
    int getBackPackNum() override;
    void saveToFile() override;
    void beginAction() override;
    void endAction() override;

    int getPlayerLV() override;
    int getPlayerFightPoint() override;
    int getEnemyDeadNum() override;
    int getBossDeadTimes(int bossId) override;
    int getNowMaxFubenID() override;

    int getSlotInteger(const std::string& name, int defaultValue) override;
    std::string getSlotString(const std::string& name, const std::string& defaultValue) override;
    void setSlotString(const std::string& name, const std::string& value) override;

    int getPartnerLv(int id) override;
    void partnerLvUp(int id) override;
};
