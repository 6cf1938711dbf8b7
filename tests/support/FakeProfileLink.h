/*
 * Gives code that talks to ProfileLink a profile made of public fields: a test sets the counters,
 * runs the code under test and then compares the fields and the calls list. Gains, unlocks,
 * backpack requests and partner level-ups add a line to calls; limited purchases, saves and slot
 * strings show up in their own fields instead. The backpack methods share backPack and
 * backPackSize, so a full pack is made by filling one or shrinking the other.
 */
#pragma once
// A profile in memory for the catalogue tests: records every change in the order it was asked
// for and answers the counters from plain fields. Installs itself while it lives.

#include <map>
#include <string>
#include <vector>

#include "game/profile/ProfileLink.h"

class FakeProfileLink : public ProfileLink {
public:
    FakeProfileLink() { ProfileLink::set(this); }
    // Clears the link instead of bringing back an earlier one, so use one fake at a time.
    ~FakeProfileLink() override { ProfileLink::set(nullptr); }

    int gainMoney(int amount, int source) override {
        money += amount;
        calls.push_back("gainMoney " + std::to_string(amount) + " " + std::to_string(source));
        return money;
    }
    void gainExp(int amount) override {
        exp += amount;
        calls.push_back("gainExp " + std::to_string(amount));
    }
    void gainItem(int id, int count, int source) override {
        items[id] += count;
        calls.push_back("gainItem " + std::to_string(id) + " " + std::to_string(count) + " " +
                        std::to_string(source));
    }
    void unlockSkill(int index) override {
        // at() throws for an index outside the six entries; a negative one turns into a huge
        // size_t and throws as well.
        skills.at(static_cast<size_t>(index)) = 0;
        calls.push_back("unlockSkill " + std::to_string(index));
    }
    void storeBuyLimitedItem(int id) override { storeBuyInfo.push_back(id); }
    bool setEquipBackPack(int id, int /*index*/, bool add, int source) override {
        // Recorded before the checks, so a refused request also appears in calls. A call with add
        // false leaves the pack as it is and returns false.
        calls.push_back("setEquipBackPack " + std::to_string(id) + " " + std::to_string(source));
        if (!add || checkBackPackFull()) return false;
        backPack.push_back(id);
        return true;
    }
    bool checkBackPackFull() override { return static_cast<int>(backPack.size()) >= backPackSize; }
    int getBackPackNum() override {
        // A pack holding 3 with backPackSize set to 2 gives -1, reported as 0.
        int free = backPackSize - static_cast<int>(backPack.size());
        return free < 0 ? 0 : free;
    }
    void saveToFile() override { ++saves; }

    int getPlayerLV() override { return level; }
    int getPlayerFightPoint() override { return fightPoint; }
    int getEnemyDeadNum() override { return enemyDeadNum; }
    int getBossDeadTimes(int bossId) override {
        // find() keeps a query from adding an entry to the map, which operator[] would do.
        auto it = bossDeadTimes.find(bossId);
        return it == bossDeadTimes.end() ? 0 : it->second;
    }
    int getNowMaxFubenID() override { return nowMaxFubenID; }

    int getSlotInteger(const std::string& name, int defaultValue) override {
        auto it = slotIntegers.find(name);
        return it == slotIntegers.end() ? defaultValue : it->second;
    }
    std::string getSlotString(const std::string& name, const std::string& defaultValue) override {
        auto it = slotStrings.find(name);
        return it == slotStrings.end() ? defaultValue : it->second;
    }
    void setSlotString(const std::string& name, const std::string& value) override {
        slotStrings[name] = value;
    }

    int getPartnerLv(int id) override {
        auto it = partners.find(id);
        return it == partners.end() ? 0 : it->second;
    }
    void partnerLvUp(int id) override {
        // An unknown partner starts from 0, so the first call makes it level 1.
        partners[id] += 1;
        calls.push_back("partnerLvUp " + std::to_string(id));
    }

    int money = 0;
    int exp = 0;
    int level = 1;
    int fightPoint = 0;
    int enemyDeadNum = 0;
    int nowMaxFubenID = 90000;
    int backPackSize = 64;
    int saves = 0;
    std::map<int, int> items;
    // The last two start at -1 and become 0 through unlockSkill.
    std::vector<int> skills{0, 0, 0, 0, -1, -1};
    std::vector<int> storeBuyInfo;
    std::vector<int> backPack;
    std::map<int, int> partners;
    std::map<int, int> bossDeadTimes;
    std::map<std::string, int> slotIntegers;
    std::map<std::string, std::string> slotStrings;
    std::vector<std::string> calls;
};
