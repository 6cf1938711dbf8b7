#pragma once
// Which partners the player has unlocked and at what level, saved in the slot's "partners" entry
// (ascending id, "id|level" joined by ";", e.g. "11|3;21|1"), and the statistics and level-up
// price that follow from a partner's level and its catalogue row (PartnerData).
//
// Also holds the partner health store: the health of every living partner when the hero steps
// through a transfer point, read back when the second field is built. It is never saved and
// init() leaves it alone. Main thread only.

#include <map>
#include <string>

class PartnerInfoManager {
public:
    static PartnerInfoManager* getInstance();
    // Drops the manager (tests).
    static void destroyInstance();
    // Hands the profile what it needs of the partners (ProfilePartners): the launch calls it, and
    // so does the first getInstance(), so a profile never misses the partners once they exist.
    static void installProfilePartners();

    // Clears the levels and reloads them from the loaded slot's "partners" entry.
    void init();

    // Level of a partner, 0 when locked.
    [[nodiscard]] int getPartnerLv(int id) const;
    // True when the partner is locked (the partner house then offers unlocking).
    [[nodiscard]] bool getLevelUpOrUnlock(int id) const;
    // Entries of the saved "partners" list (read from the store).
    [[nodiscard]] int getUnlockPartnerNum() const;
    // Unlocks a locked partner at level 1 (posting "partnerUnLock") or raises it by one; saved.
    void partnerLvUp(int id);
    [[nodiscard]] std::map<int, int> getPartnerLevels() const { return _levels; }

    // Statistics at the saved level plus extra levels.
    [[nodiscard]] int getBlood(int id, int extra) const;
    [[nodiscard]] int getAttack(int id, int extra) const;
    [[nodiscard]] int getDefence(int id, int extra) const;
    // Gold for the next level.
    [[nodiscard]] int getLevelUpMoney(int id) const;

    // --- Partner health store ---
    void clearPartnerHp() { _partnerHp.clear(); }
    void setPartnerHp(int id, int hp) { _partnerHp[id] = hp; }
    // The stored health, 0 for a partner that was not stored (it died before the transfer).
    [[nodiscard]] int getPartnerHp(int id) const;
    [[nodiscard]] bool hasPartnerHp(int id) const { return _partnerHp.count(id) != 0; }
    [[nodiscard]] std::map<int, int> getPartnerHpStore() const { return _partnerHp; }

    // The saved text of a level map.
    [[nodiscard]] static std::string levelsToString(const std::map<int, int>& levels);

private:
    PartnerInfoManager() = default;
    // The store key of the loaded slot's "partners" entry; empty when no slot is loaded.
    [[nodiscard]] static std::string saveKey();

    std::map<int, int> _levels;
    std::map<int, int> _partnerHp;
};
