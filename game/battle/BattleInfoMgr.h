#pragma once
// The record of the battle being fought that outlives one battle scene: the second field of a
// stage picks up the battle frames, the hero's health and the combo count where the first field
// left them, and the result reads them together with the stage's rewards. startWithClean() makes
// the next battle start from zero.

#include <map>
#include <string>

#include "game/foundation/Qeb_Utility.h"

class BattleInfoMgr : public Qeb_Utility {
public:
    static BattleInfoMgr* getInstance();
    static void destroyInstance();

    // Same as startWithClean().
    void init();
    // Zeroes the frames, bottles, health and combo, clears the two flags and resets the raid type
    // to -1. The maximum health, the stage id and its row stay as they are.
    void startWithClean();

    // The stage id of the battle; keeps a copy of its stage row.
    void setFbID(int id);
    [[nodiscard]] int getFbID() const { return _fbID; }
    [[nodiscard]] std::map<std::string, std::string> getFBData() const { return _fbData; }
    // The experience and gold the stage pays ("FbExp", "getmoney").
    [[nodiscard]] int getFBExp() const;
    [[nodiscard]] int getFBGetMoney() const;

    virtual bool getIsInGetTreasure() const { return _isInGetTreasure; }
    virtual void setIsInGetTreasure(bool v) { _isInGetTreasure = v; }
    virtual int getCurPassFPSs() const { return _curPassFPSs; }
    virtual void setCurPassFPSs(int v) { _curPassFPSs = v; }
    virtual int getAddHpTimes() const { return _addHpTimes; }
    virtual void setAddHpTimes(int v) { _addHpTimes = v; }
    virtual int getCurHP() const { return _curHP; }
    virtual void setCurHP(int v) { _curHP = v; }
    virtual int getMaxHP() const { return _maxHP; }
    virtual void setMaxHP(int v) { _maxHP = v; }
    virtual int getComboNum() const { return _comboNum; }
    virtual void setComboNum(int v) { _comboNum = v; }
    virtual bool getIsInBattle() const { return _isInBattle; }
    virtual void setIsInBattle(bool v) { _isInBattle = v; }

private:
    BattleInfoMgr() = default;

    bool _isInGetTreasure = false;
    int _curPassFPSs = 0; // battle frames counted when the last wave was cleared
    int _addHpTimes = 0;  // healing bottles drunk by the hero in this battle
    int _curHP = 0;       // hero health when the last wave was cleared
    int _maxHP = 0;       // hero maximum health at that moment
    int _comboNum = 0;    // combo count when the last wave was cleared
    bool _isInBattle = false;
    int _fbID = 0;
    std::map<std::string, std::string> _fbData;
};
