#pragma once
// The profile of the save slot being played: hero level and experience, gold, equipment and
// backpack, skill levels, partner formation, item counts, stage and raid records, the derived
// battle statistics and the fight point.
//
// Loaded from the settings store by init(slot) and written back after every change: saveToFile()
// stores those of the eighteen main entries that changed as one store transaction, so a save is
// either complete or not there at all. An entry that reads as its default (absent entries are
// written at init; one of the wrong type is left as it is) is written only when its value changes.
//
// One player action, one transaction: an Action held over everything one action changes (a
// battle's result, a card flip, a purchase, a gift and its flag) makes all its writes, the
// profile's and any other store writes made meanwhile, land together or not at all. When the
// store refuses an action, the profile is read back from the store (it never runs ahead of what
// is stored) and the player is told once (QebSaveData::reportWriteFailure). A few entries have their own
// writers ("AutoAddHpPercent", "PlayerTitleID", "historyMoney"/"money" in gainMoney, the battle counters at
// the end of a fight). Until a slot is loaded nothing is written.
//
// Gold and item movements are reported to the host (AndroidEventMgr) as analytics events; gold
// changes post "updateMoney", a healing-bottle gain "updateAddHpItem", a level-up "playerLevelUP"
// and "checkTaskStatus", every fight-point recomputation "updatePlayerFightPoint".
// Main thread only.

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "game/foundation/Qeb_Utility.h"
#include "game/foundation/StageId.h"

namespace engine {
class UserDefault;
}

class PlayerInfoMgr : public Qeb_Utility {
public:
    // The slot entries saveToFile writes, in the order it writes them.
    static const std::vector<std::string>& savedEntryNames();

    static constexpr int kEquipPlaces = 4;     // weapon, armour, accessory, rune
    static constexpr int kSkillCount = 6;      // skills 1 to 6 at index 0 to 5
    static constexpr int kFormationPlaces = 9; // partner formation places
    static constexpr int kRaidTypes = 3;       // raids 1 to 3
    static constexpr int kRaidTriesPerDay = 3; // raid attempts a day gives
    // The highest hero or skill level an entry read from the store may hold; beyond it is damage
    // (play cannot get there: past level 757 a level needs more experience than an int holds).
    static constexpr int kMaxStoredLevel = 9999;
    static constexpr int kHealingBottle = 90001;
    static constexpr int kMaxHistoryMoney = 9999999; // the lifetime gold total stops growing above it
    static constexpr int kMaxEnemyDeadNum = 100000;  // the kill counter stops growing above it
    // Source code of a move between the equipment places and the backpack (not reported).
    static constexpr int kSourceEquipMove = 7;

    // Host event codes of the analytics messages sent from here.
    static constexpr int kEventItem = 4;
    static constexpr int kEventGainMoney = 5;
    static constexpr int kEventExpendMoney = 6;

    static PlayerInfoMgr* getInstance();
    // Drops the profile (tests; a fresh getInstance() is empty again).
    static void destroyInstance();
    virtual ~PlayerInfoMgr() = default;

    // --- Loading and saving ---
    // Loads slot 1 or 2 from the store (defaults for a new slot), saves it whole, then derives the
    // statistics. Another slot number is refused with a log line and changes nothing.
    void init(int slot);
    // Writes the eighteen main entries of the slot in one store transaction.
    void saveToFile();
    // The store key of a slot entry: "Save" + slot + "_" + name.
    [[nodiscard]] std::string getSaveFileStr(const std::string& name) const;
    [[nodiscard]] int getSlot() const { return _slot; }
    // True once init has loaded a slot.
    [[nodiscard]] bool getIsSlotLoaded() const;

    // Everything changed while it lives is stored together when the outermost Action ends.
    class Action {
    public:
        Action();
        ~Action();
        Action(const Action&) = delete;
        Action& operator=(const Action&) = delete;

    private:
        PlayerInfoMgr* _profile;
    };
    void beginAction();
    // Ends one level; at the outermost, commits. False when the store refused the action (then
    // the profile has been read back from the store).
    bool endAction();
    [[nodiscard]] bool getIsInAction() const { return _actionDepth > 0; }

    // --- Levels, statistics, fight point ---
    // Level exp, the derived statistics, battle info, the fight point and the partner places.
    void processPlayerInfo();
    void updatePlayerFightPoint();
    // Experience needed to pass a level (643, 1296, 1989 for levels 1 to 3).
    [[nodiscard]] static int getLvExp(int level);
    // Adds experience; at most one level is gained per call, the surplus stays.
    void gainExp(int amount);
    // processPlayerInfo(), then a copy of the derived statistics by name.
    [[nodiscard]] std::map<std::string, int> getPlayerBattleInfo();
    // Base statistics of the level without equipment: "hp", "attack", "defense".
    [[nodiscard]] std::map<std::string, int> getBasicBattleInfo() const;
    void setPlayerBattleInfo(const std::string& name, int value);
    // Seconds since the slot was started.
    [[nodiscard]] long long getRuningTime() const;

    virtual int getPlayerLV() const { return _playerLV; }
    virtual void setPlayerLV(int level) { _playerLV = level; }
    virtual long long getStartTime() const { return _startTime; }
    virtual void setStartTime(long long t) { _startTime = t; }
    virtual int getPlayerFightPoint() const { return _fightPoint; }
    // The hero's own part of the fight point (level and worn gear), without the formation's partners.
    [[nodiscard]] int getHeroFightPoint() const;
    virtual void setPlayerFightPoint(int fightPoint) { _fightPoint = fightPoint; }
    virtual int getAutoAddHpPercent() const { return _autoAddHpPercent; }
    virtual int getMaxPartnerFormation() const { return _maxPartnerFormation; }
    virtual void setMaxPartnerFormation(int places) { _maxPartnerFormation = places; }
    virtual int getBoughtMaxPartnerFormation() const { return _boughtMaxPartnerFormation; }
    virtual int getRaidFubenFlag() const { return _raidFubenFlag; }
    virtual std::string getPlayerTitleID() const { return _playerTitleID; }

    // Stored at once.
    void setAutoAddHpPercent(int percent);
    void setPlayerTitleID(const std::string& titleId);

    [[nodiscard]] int getExp() const { return _exp; }
    [[nodiscard]] int getLevelExp() const { return _levelExp; }
    // The chapter (1 to 8) and stage (1 to 6) last chosen in stage or raid selection; not saved.
    [[nodiscard]] int getCurrentChapter() const { return _currentChapter; }
    void setCurrentChapter(int chapter) { _currentChapter = chapter; }
    [[nodiscard]] int getCurrentStage() const { return _currentStage; }
    void setCurrentStage(int stage) { _currentStage = stage; }

    // --- Gold ---
    [[nodiscard]] int getMoney() const { return _money; }
    // Adds gold; stores only "money" and "historyMoney". Returns the new gold.
    int gainMoney(int amount, int source);
    // Pays gold; false (and nothing changes) when gold is short or the amount is negative.
    bool expendMoney(int amount, int source);

    // --- Items ---
    [[nodiscard]] int getItemNum(int id) const;
    void gainItem(int id, int count, int source);
    // Uses one; false when none is owned.
    bool useItem(int id);
    [[nodiscard]] std::map<int, int> getPlayerItems() const { return _playerItems; }

    // --- Backpack and equipment ---
    // Adds id (index unused) or removes the entry at index when it holds id. Adding to a full
    // backpack or removing a mismatched entry returns false and changes nothing.
    bool setEquipBackPack(int id, int index, bool add, int source);
    void updateOneBackPack(int id, int index);
    [[nodiscard]] bool checkBackPackFull() const;
    // Free backpack places, never below 0.
    [[nodiscard]] int getBackPackNum() const;
    [[nodiscard]] std::vector<int> getBackPack() const { return _backPack; }
    [[nodiscard]] int getBackPackSize() const { return _backPackSize; }
    void setEquip(int id, int index);
    [[nodiscard]] std::vector<int> getEquips() const { return _equips; }
    // Tier (first digit) of the equipped weapon and armour; 0 when none.
    [[nodiscard]] int getWeaponSet() const;
    [[nodiscard]] int getEquipSet() const;

    // --- Skills, partners, store ---
    [[nodiscard]] std::vector<int> getSkillLVList() const { return _skillLV; }
    // Level of skill index + 1; -1 when locked or for an index outside 0 to 5.
    [[nodiscard]] int getSkillLV(int index) const;
    void setSkillLV(int index, int level);
    void unlockSkill(int index);
    [[nodiscard]] std::vector<int> getPartnerFormation() const { return _partnerFormation; }
    void setPartnerFormation(int index, int id);
    void storeBuyLimitedItem(int id);
    [[nodiscard]] std::vector<int> getStoreBuyInfo() const { return _storeBuyInfo; }

    // --- Stage and raid records ---
    // Keeps the better result. A key that names no stage is refused with a log line.
    void setAllStageInfo(int stageId, int stars);
    // A stage key: chapter 1 to 8, "0", stage 1 to 6, "00" (10100 ... 80600), or the tutorial.
    [[nodiscard]] static bool isStageKey(int key);
    [[nodiscard]] std::map<int, int> getStageInfo() const { return _stageInfo; }
    [[nodiscard]] int getAllStageStar(int chapter) const;
    // Stars of stage chapter "0" stage "00", or -1 when it has no record.
    [[nodiscard]] int chkStageIsFinish(int chapter, int stage) const;
    [[nodiscard]] int getNowMaxFubenID() const;
    void setRaidFuben(int type, int stageId, int value);
    [[nodiscard]] std::map<int, int> getRaidFubenStageInfo(int type) const;
    void setRaidFubenTodayCount(int index, bool reset);
    [[nodiscard]] std::vector<int> getRaidFubenTodayCount() const { return _raidFubenTodayCount; }
    void unLockRadiFuben(int flag);

    // --- Battle counters (stored when a battle ends) ---
    void setBossDeadTimes(int bossId);
    [[nodiscard]] std::map<int, int> getBossDeadTimes() const { return _bossDeadTimes; }
    [[nodiscard]] int getBossDeadTimes(int bossId) const;
    void addEnemyDeadNum();
    [[nodiscard]] int getEnemyDeadNum() const { return _enemyDeadNum; }
    // Stores "enemyDeadNum" and "bossDeadTimes" together.
    void saveBattleCounters();

    void sendCloseUILog(int code);

protected:
    PlayerInfoMgr() = default;

private:
    struct StoredEntry {
        const char* name;
        std::string encoded;
        bool isInteger;
        int integer;
    };
    // The eighteen main entries as saveToFile writes them, in its order.
    [[nodiscard]] std::vector<StoredEntry> encodeEntries() const;
    void rememberStoredEntries();

    // Sorted backpack: higher tier first, then higher quality; empty places last.
    void sortBackPack();
    // Logs and answers false when index is outside a list of that length.
    static bool checkIndex(const char* what, int index, size_t length);

    int _slot = 0;
    int _currentChapter = 0;
    int _currentStage = 0;
    std::vector<int> _backPack;
    std::vector<int> _equips;
    std::vector<int> _skillLV;
    std::vector<int> _partnerFormation;
    int _money = 0;
    int _exp = 0;
    int _hp = 0;
    int _damage = 0;
    int _defense = 0;
    int _repel = 0;
    int _sleep = 0;
    int _recoveryHP = 0;
    int _cd = 0;
    int _skillCD = 0;
    int _damageP = 0;
    int _playerLV = 0;
    long long _startTime = 0;
    int _levelExp = 0;
    std::map<std::string, int> _battleInfo;
    int _backPackSize = 0;
    std::map<int, int> _playerItems;
    std::map<int, int> _stageInfo;
    std::map<int, int> _raidStageInfo1;
    std::map<int, int> _raidStageInfo2;
    std::map<int, int> _raidStageInfo3;
    std::vector<int> _raidFubenTodayCount;
    std::vector<int> _storeBuyInfo;
    int _fightPoint = 0;
    int _autoAddHpPercent = 0;
    int _maxPartnerFormation = 0;
    int _boughtMaxPartnerFormation = 0;
    std::map<int, int> _bossDeadTimes;
    int _enemyDeadNum = 0;
    int _raidFubenFlag = 0;
    std::string _playerTitleID;

    // What the store holds of the main entries (their encoded text), as far as this profile knows.
    std::map<std::string, std::string> _stored;
    int _actionDepth = 0;
    bool _actionOpen = false;
    bool _actionFailed = false;
    bool _reloading = false;
    engine::UserDefault* _actionStore = nullptr;
};
