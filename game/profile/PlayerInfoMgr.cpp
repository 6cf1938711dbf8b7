/*
 * Keeps one save slot's profile in memory and in step with the store. init() reads the entries,
 * repairs damaged values, records in _stored what the store holds and derives the statistics; the
 * changing methods then alter a field and call saveToFile(), which writes the entries whose text
 * differs from _stored. Writes run inside an Action, and nested actions share one store
 * transaction that the outermost one commits. When that fails, endAction() rolls back and runs
 * init() again with _reloading set, so memory returns to the stored state.
 */
#include "game/profile/PlayerInfoMgr.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/storage/UserDefault.h"
#include "game/foundation/AndroidEventMgr.h"
#include "game/foundation/GameSettings.h"
#include "game/foundation/QebSaveData.h"
#include "game/foundation/SharedInstance.h"
#include "game/foundation/StageId.h"
#include "game/profile/EquipData.h"
#include "game/profile/PlayerProfileLink.h"
#include "game/profile/ProfilePartners.h"

namespace {

// Gold, experience and counts never wrap around: a sum past the int range stays at its edge.
int addClamped(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// A derived value (a statistic, the fight point) past the int range stays at its edge.
int toIntClamped(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// An integer entry outside what the game itself can store is damage: it is read as the nearest
// value in range, with a log line (the stored value is left alone until the profile is saved).
int inRange(int value, int lo, int hi, const char* name) {
    if (value >= lo && value <= hi) return value;
    const int fixed = std::clamp(value, lo, hi);
    engine::log("PlayerInfoMgr: entry %s holds %d; read as %d", name, value, fixed);
    return fixed;
}

void post(const char* name) {
    engine::NotificationCenter::getInstance()->postNotification(name);
}

// The receiver gets one text with the parts in the order given: gaining 100 gold with source 2
// sends "100;2".
void sendToHost(int code, const std::vector<std::string>& parts) {
    AndroidEventMgr::getInstance()->SendMessageToJava(code, Qeb_Utility::listToString_s(parts, ";"));
}

// The leading decimal digit of a positive id (an equipment id's tier); 0 for none.
int leadingDigit(int id) {
    if (id <= 0) return 0;
    while (id >= 10)
        id /= 10;
    return id;
}

// A damaged entry may hold a list of the wrong length: pad it with the new-profile values (or cut
// it) so every place the game indexes exists.
void fitList(std::vector<int>& list, const std::vector<int>& defaults, const char* name) {
    if (list.size() == defaults.size()) return;
    engine::log("PlayerInfoMgr: entry %s holds %zu values instead of %zu; using defaults for the rest", name,
                list.size(), defaults.size());
    // A short list keeps what it holds and takes the defaults from its own length on: {11101}
    // against four zeros becomes {11101, 0, 0, 0}.
    for (size_t i = list.size(); i < defaults.size(); ++i)
        list.push_back(defaults[i]);
    list.resize(defaults.size());
}

// Per-level fight-point weight of a partner group (partner id / 10).
int partnerLevelWeight(int group) {
    // Partner 21 is group 2 and weighs 6 per level; a group outside 1 to 5 adds nothing per level.
    static constexpr int kWeights[] = {4, 6, 8, 10, 12};
    return group >= 1 && group <= 5 ? kWeights[group - 1] : 0;
}

// Just the length of this list is used, to size the equips list in init(); a new slot's pieces
// come from kDefaultEquipsText. The skill list and its text have to agree, as one pads a damaged
// entry and the other fills a missing one.
const std::vector<int> kDefaultEquips = {11101, 12101, 0, 0};
// -1 marks a locked skill and 0 an unlocked one at its starting level, so the last two places
// begin locked.
const std::vector<int> kDefaultSkills = {0, 0, 0, 0, -1, -1};
const char* const kDefaultEquipsText = "11101;12101;0;0";
const char* const kDefaultSkillsText = "0;0;0;0;-1;-1";
const char* const kDefaultItemsText = "90001|2";
const char* const kDefaultRaidCountText = "3;3;3";

} // namespace

// Lists the same 18 names as encodeEntries(), in the same order, so a new saved entry belongs in
// both. AutoAddHpPercent, PlayerTitleID, historyMoney, enemyDeadNum and bossDeadTimes are not here
// because other methods store them.
const std::vector<std::string>& PlayerInfoMgr::savedEntryNames() {
    static const std::vector<std::string> names = {
        "backPack",
        "equips",
        "skillLV",
        "money",
        "playerLV",
        "exp",
        "partnerFormation",
        "maxPartnerFormation",
        "boughtMaxPartnerFormation",
        "backPackSize",
        "playerItems",
        "stageInfo",
        "storeBuyInfo",
        "raidFuben",
        "raidFubenTodayCount",
        "raidStageInfo_1",
        "raidStageInfo_2",
        "raidStageInfo_3",
    };
    return names;
}

PlayerInfoMgr* PlayerInfoMgr::getInstance() {
    return SharedInstance<PlayerInfoMgr>::get(
        SharedKind::State, [] { return new PlayerInfoMgr(); }, &PlayerInfoMgr::destroyInstance);
}

void PlayerInfoMgr::destroyInstance() {
    // A dropped profile takes the item packs' link to it along.
    PlayerProfileLink::uninstall();
    SharedInstance<PlayerInfoMgr>::destroy();
}

// --- Loading and saving ------------------------------------------------------------------------

std::string PlayerInfoMgr::getSaveFileStr(const std::string& name) const {
    // With slot 2 loaded, "money" becomes "Save2_money", so each slot has entries of its own.
    return "Save" + to_string(_slot) + "_" + name;
}

bool PlayerInfoMgr::getIsSlotLoaded() const {
    return _slot >= 1 && _slot <= GameSettings::kSaveSlotCount;
}

// The order matters throughout: read, repair, install the links, compare with the store, save,
// then derive. A refused slot number or a store that cannot keep data returns before a field
// changes. endAction() also calls this to read the profile back after a refused write.
void PlayerInfoMgr::init(int slot) {
    if (slot < 1 || slot > GameSettings::kSaveSlotCount) {
        engine::log("PlayerInfoMgr::init: no save slot %d; the profile is left as it was", slot);
        return;
    }
    if (!engine::UserDefault::getInstance()->isPersistent()) {
        // A fresh profile must not show over one the store could not open, nor gains it cannot keep.
        engine::log("PlayerInfoMgr::init: the store cannot keep slot %d; it is not loaded", slot);
        QebSaveData::getInstance()->checkStoreAtStart(); // tells the player again
        return;
    }
    _slot = slot;
    auto* save = QebSaveData::getInstance();
    auto text = [&](const char* name, const char* def) {
        return save->getStringForKey(getSaveFileStr(name), def);
    };
    auto number = [&](const char* name, int def) {
        return save->getIntegerForKey(getSaveFileStr(name), def);
    };

    _backPack = split_i(text("backPack", ""), ";");
    _equips = split_i(text("equips", kDefaultEquipsText), ";");
    _skillLV = split_i(text("skillLV", kDefaultSkillsText), ";");
    _money = number("money", 0);
    _playerLV = number("playerLV", 1);
    _exp = number("exp", 0);
    _partnerFormation = split_i(text("partnerFormation", ""), ";");
    _maxPartnerFormation = number("maxPartnerFormation", 0);
    _boughtMaxPartnerFormation = number("boughtMaxPartnerFormation", 2);
    _backPackSize = number("backPackSize", 64);
    _playerItems = strToMap_i(text("playerItems", kDefaultItemsText), ";", "|");
    _stageInfo = strToMap_i(text("stageInfo", ""), ";", "|");
    _storeBuyInfo = split_i(text("storeBuyInfo", ""), ";");
    _raidFubenFlag = number("raidFuben", 0);
    _raidFubenTodayCount = split_i(text("raidFubenTodayCount", kDefaultRaidCountText), ";");
    _raidStageInfo1 = strToMap_i(text("raidStageInfo_1", ""), ";", "|");
    _raidStageInfo2 = strToMap_i(text("raidStageInfo_2", ""), ";", "|");
    _raidStageInfo3 = strToMap_i(text("raidStageInfo_3", ""), ";", "|");
    _autoAddHpPercent = number("AutoAddHpPercent", 20);
    _playerTitleID = text("PlayerTitleID", "");
    _enemyDeadNum = number("enemyDeadNum", 0);
    _bossDeadTimes = strToMap_i(text("bossDeadTimes", ""), ";", "|");
    // Values put in by setPlayerBattleInfo() for a previously loaded slot must not carry over;
    // processPlayerInfo() fills the map again below.
    _battleInfo.clear();

    // Damaged entries: every indexed list gets its full length, the level stays at least 1.
    // A place the damaged list does not cover holds nothing: never armour the slot did not own.
    fitList(_equips, std::vector<int>(kDefaultEquips.size(), 0), "equips");
    // A record under a key that names no stage (an old fault wrote 90100) would stand as the
    // highest stage won for ever; it is not taken.
    for (auto it = _stageInfo.begin(); it != _stageInfo.end();) {
        if (isStageKey(it->first)) {
            ++it;
            continue;
        }
        engine::log("PlayerInfoMgr: entry stageInfo holds a record for %d, which is not a stage; left out",
                    it->first);
        it = _stageInfo.erase(it);
    }
    // A damaged skill list is padded with the new-profile values, so a missing fifth or sixth
    // skill comes back locked, where a padding of 0 would unlock it.
    fitList(_skillLV, kDefaultSkills, "skillLV");
    fitList(_raidFubenTodayCount, std::vector<int>(kRaidTypes, kRaidTriesPerDay), "raidFubenTodayCount");
    _playerLV = inRange(_playerLV, 1, kMaxStoredLevel, "playerLV");
    _money = inRange(_money, 0, INT_MAX, "money");
    _exp = inRange(_exp, 0, INT_MAX, "exp");
    _backPackSize = inRange(_backPackSize, 0, INT_MAX, "backPackSize");
    _raidFubenFlag = inRange(_raidFubenFlag, 0, kRaidTypes, "raidFuben");
    _autoAddHpPercent = inRange(_autoAddHpPercent, 0, 100, "AutoAddHpPercent");
    _enemyDeadNum = inRange(_enemyDeadNum, 0, INT_MAX, "enemyDeadNum");
    for (int& level : _skillLV)
        level = inRange(level, -1, kMaxStoredLevel, "skillLV");
    for (int& tries : _raidFubenTodayCount)
        tries = inRange(tries, 0, kRaidTriesPerDay, "raidFubenTodayCount");
    for (auto& [item, count] : _playerItems)
        count = inRange(count, 0, INT_MAX, "playerItems");

    sortBackPack();
    // An empty formation is normal for a new slot, so it is filled here without the log line
    // fitList() would write.
    if (_partnerFormation.empty())
        _partnerFormation.assign(kFormationPlaces, 0);
    else
        fitList(_partnerFormation, std::vector<int>(kFormationPlaces, 0), "partnerFormation");
    // A slot without this entry reads 0; raising it to 1 first keeps inRange() from reporting an
    // ordinary new slot as damaged.
    if (_maxPartnerFormation <= 0) _maxPartnerFormation = 1;
    _maxPartnerFormation = inRange(_maxPartnerFormation, 1, kFormationPlaces, "maxPartnerFormation");
    if (_boughtMaxPartnerFormation < 0) _boughtMaxPartnerFormation = 0;
    _boughtMaxPartnerFormation =
        inRange(_boughtMaxPartnerFormation, 0, kFormationPlaces, "boughtMaxPartnerFormation");

    // The item packs and achievements reach this profile through the link.
    PlayerProfileLink::install();
    // The fight point counts the formation's partner levels, which belong to this slot too.
    ProfilePartners::readSlot();

    // Runs after the repairs and before the save: repaired values count as already stored, so
    // saveToFile() adds the entries the store lacks and leaves a damaged one as it is until its
    // value changes.
    rememberStoredEntries();
    saveToFile();
    processPlayerInfo();
    updatePlayerFightPoint();
}

// Builds the stored form of the profile in one place, for both comparing and writing. Numbers
// carry their text as well, so _stored can compare all entries as text; isInteger picks the store
// call. The map {90001: 2} becomes "90001|2" and the list {3, 3, 3} becomes "3;3;3".
std::vector<PlayerInfoMgr::StoredEntry> PlayerInfoMgr::encodeEntries() const {
    auto map = [](const std::map<int, int>& m) { return mapToString_i(m, "|", ";"); };
    auto list = [](const std::vector<int>& l) { return listToString_i(l, ";"); };
    auto number = [](const char* name, int value) {
        return StoredEntry{name, to_string(value), true, value};
    };
    auto text = [](const char* name, std::string value) {
        return StoredEntry{name, std::move(value), false, 0};
    };
    return {
        text("backPack", list(_backPack)),
        text("equips", list(_equips)),
        text("skillLV", list(_skillLV)),
        number("money", _money),
        number("playerLV", _playerLV),
        number("exp", _exp),
        text("partnerFormation", list(_partnerFormation)),
        number("maxPartnerFormation", _maxPartnerFormation),
        number("boughtMaxPartnerFormation", _boughtMaxPartnerFormation),
        number("backPackSize", _backPackSize),
        text("playerItems", map(_playerItems)),
        text("stageInfo", map(_stageInfo)),
        text("storeBuyInfo", list(_storeBuyInfo)),
        number("raidFuben", _raidFubenFlag),
        text("raidFubenTodayCount", list(_raidFubenTodayCount)),
        text("raidStageInfo_1", map(_raidStageInfo1)),
        text("raidStageInfo_2", map(_raidStageInfo2)),
        text("raidStageInfo_3", map(_raidStageInfo3)),
    };
}

void PlayerInfoMgr::rememberStoredEntries() {
    // An entry that is there (even one of the wrong type, read as its default) is what the store
    // holds for the profile as loaded: it is written again only when the profile's value changes.
    auto* store = engine::UserDefault::getInstance();
    // Entries the store lacks stay out of _stored, which is how saveToFile() sees that they still
    // have to be written.
    _stored.clear();
    for (const auto& e : encodeEntries())
        if (store->hasKey(getSaveFileStr(e.name))) _stored[e.name] = e.encoded;
}

void PlayerInfoMgr::saveToFile() {
    if (!getIsSlotLoaded()) {
        engine::log("PlayerInfoMgr::saveToFile: no slot loaded; nothing written");
        return;
    }
    // During a read-back init() still calls this; writing then would open a new action from inside
    // endAction().
    if (_reloading) return;
    // Only the entries that changed are written, all in the action's one store transaction: a
    // failed write undoes the whole action, and the profile returns to what the store holds.
    Action action;
    auto* store = engine::UserDefault::getInstance();
    for (const auto& e : encodeEntries()) {
        auto it = _stored.find(e.name);
        if (it != _stored.end() && it->second == e.encoded) continue;
        const std::string key = getSaveFileStr(e.name);
        const bool ok =
            e.isInteger ? store->setIntegerForKey(key, e.integer) : store->setStringForKey(key, e.encoded);
        if (!ok) {
            engine::log("PlayerInfoMgr::saveToFile: slot %d could not be written; the previous save is kept",
                        _slot);
            // Entries written earlier in this loop are already noted in _stored. The outermost
            // endAction() puts that right: it rolls the store back, and init() rebuilds _stored
            // from it.
            _actionFailed = true;
            return;
        }
        _stored[e.name] = e.encoded;
    }
}

// --- Player actions ------------------------------------------------------------------------------

PlayerInfoMgr::Action::Action() : _profile(PlayerInfoMgr::getInstance()) {
    _profile->beginAction();
}

PlayerInfoMgr::Action::~Action() {
    // Tying the end to the destructor closes the action on every way out of a method, the early
    // return in saveToFile() included.
    _profile->endAction();
}

// Actions nest by count. The outermost one clears the failure flag and opens the transaction;
// inner ones join it. The store pointer is kept so that endAction() finishes the transaction on
// the same store that began it.
void PlayerInfoMgr::beginAction() {
    if (_actionDepth++ > 0) return;
    _actionFailed = false;
    _actionStore = engine::UserDefault::getInstance();
    _actionOpen = _actionStore->beginTransaction();
}

// Only the outermost end commits. With an outer action open at depth 1, saveToFile() goes to 2 and
// back to 1, gets true here and leaves the data uncommitted. A call without a matching
// beginAction() answers false. One failed write inside turns the commit into a rollback of the
// whole action.
bool PlayerInfoMgr::endAction() {
    if (_actionDepth == 0) return false;
    if (--_actionDepth > 0) return true;
    engine::UserDefault* store = _actionStore;
    _actionStore = nullptr;
    bool stored = _actionOpen && !_actionFailed;
    if (_actionOpen) {
        if (stored)
            stored = store->commit();
        else
            store->rollback();
    }
    _actionOpen = false;
    if (stored || !getIsSlotLoaded()) return stored;
    // The store refused the action: the profile must not run ahead of it.
    engine::log("PlayerInfoMgr: slot %d: the last action could not be stored; the profile is read back",
                _slot);
    _reloading = true;
    init(_slot);
    _reloading = false;
    // The gold may have changed back with the rest, so its listeners are told once more.
    post("updateMoney");
    QebSaveData::getInstance()->reportWriteFailure();
    return false;
}

// --- Levels, statistics, fight point -----------------------------------------------------------

int PlayerInfoMgr::getLvExp(int level) {
    // The balance was tuned with these single-precision constants; the results depend on them
    // (levels 1 to 3 need 643, 1296 and 1989).
    const float a = static_cast<float>(level) * 1.3f;
    // b is 0.3 * (level - 1) squared * level / 30. For level 2 that is 0.02; with a = 2.6 the sum
    // 2.62 times 495 is 1296.9, cut to 1296. The second factor is a double, so the product is not
    // computed in int and cannot overflow there.
    const double b = (level - 1) * static_cast<double>(0.3f) * (level - 1) * level / 30.0;
    const double exp = (static_cast<double>(a) + b) * 495.0;
    if (!(exp < static_cast<double>(INT_MAX))) return INT_MAX;
    if (exp < 0.0) return 0;
    return static_cast<int>(exp);
}

void PlayerInfoMgr::gainExp(int amount) {
    if (amount < 0) {
        // Experience is only ever gained: a store that reads it back would not take a negative one.
        engine::log("PlayerInfoMgr::gainExp: refused a negative amount %d", amount);
        return;
    }
    // At level 1, which needs 643, having 600 and gaining 100 gives 700: level 2 with 57 left. One
    // call raises the level by one at most; the rest stays in _exp.
    _exp = addClamped(_exp, amount);
    if (_exp >= _levelExp && _playerLV < kMaxStoredLevel) {
        // The price of the old level is taken off before processPlayerInfo() replaces _levelExp
        // with that of the new one.
        _exp -= _levelExp;
        _playerLV = addClamped(_playerLV, 1);
        processPlayerInfo();
        updatePlayerFightPoint();
        post("playerLevelUP");
        post("checkTaskStatus");
    }
    saveToFile();
}

// Derives everything anew from level, skills and equipment, so calling it repeatedly gives the
// same result. Level 10 without equipment gives 5000 + 2000 = 7000 health and 350 + 215 = 565
// damage. Afterwards the battle map, the fight point and the partner places follow.
void PlayerInfoMgr::processPlayerInfo() {
    const int level = _playerLV;
    _levelExp = getLvExp(level);

    long long hp = 500LL * level + 2000;
    long long damage = 35LL * level + 215;
    _defense = 10;
    _repel = 0;
    _sleep = 0;
    _recoveryHP = getSkillLV(5) >= 0 ? 5 : 0; // skill 6, the healing blessing
    _cd = 0;
    _damageP = 0;
    _skillCD = getSkillLV(4) >= 0 ? 50 : 0; // skill 5, the quick-recharge blessing
    for (int id : _equips) {
        if (id == 0) continue;
        auto info = EquipData::getInstance()->getEquipInfo(id);
        auto stat = [&info](const char* name) { return std::atoi(info[name].c_str()); };
        hp += stat("hp");
        damage += stat("damage");
        _defense += stat("defense");
        _repel += stat("repel");
        _sleep += stat("sleep");
        _recoveryHP += stat("recoveryHP");
        _cd += stat("cd");
        _damageP += stat("damageP");
    }

    _hp = toIntClamped(hp);
    _damage = toIntClamped(damage);
    _battleInfo["hp"] = _hp;
    _battleInfo["damage"] = _damage;
    _battleInfo["defense"] = _defense;
    _battleInfo["repel"] = _repel;
    _battleInfo["sleep"] = _sleep;
    _battleInfo["recoveryHP"] = _recoveryHP;
    // The sum from the equipment goes out as "noSkillCD", while "skillCD" carries the 50 or 0 that
    // depends on the fifth skill.
    _battleInfo["noSkillCD"] = _cd;
    _battleInfo["damageP"] = _damageP;
    _battleInfo["skillCD"] = _skillCD;

    updatePlayerFightPoint();

    // Partner places grow with the level, unless more have been granted already.
    if (_maxPartnerFormation <= 3) {
        if (level <= 2)
            _maxPartnerFormation = 1;
        else if (level < 20)
            _maxPartnerFormation = 2;
        else
            _maxPartnerFormation = 3;
    }
}

namespace {
// Health counts a tenth, damage once and defence tenfold: a level 1 hero without equipment has
// 2500 health, 250 damage and 10 defence, which give 250 + 250 + 100 = 600. The health and defence
// terms are cut to whole numbers separately.
long long heroFight(int hp, int damage, int defense) {
    return static_cast<long long>(static_cast<float>(hp) / 10.0f) + damage +
           static_cast<long long>(static_cast<float>(defense) * 10.0f);
}
} // namespace

int PlayerInfoMgr::getHeroFightPoint() const {
    return toIntClamped(heroFight(_hp, _damage, _defense));
}

// Adds to the hero's own value, for each filled place, a tenth of the partner's price plus its
// level times the group weight. Partner 21 at level 3 with a price of 500 adds 50 + 18 = 68.
void PlayerInfoMgr::updatePlayerFightPoint() {
    long long fight = heroFight(_hp, _damage, _defense);
    for (int id : _partnerFormation) {
        if (id == 0) continue;
        fight += ProfilePartners::price(id) / 10 +
                 static_cast<long long>(ProfilePartners::level(id)) * partnerLevelWeight(id / 10);
    }
    setPlayerFightPoint(toIntClamped(fight));
    post("updatePlayerFightPoint");
}

// Recomputes first because setEquip() stores a piece without touching the statistics. The names
// processPlayerInfo() fills are overwritten by this; a value set under another name through
// setPlayerBattleInfo() stays.
std::map<std::string, int> PlayerInfoMgr::getPlayerBattleInfo() {
    processPlayerInfo();
    return _battleInfo;
}

// The level's share alone, with the same formulas as processPlayerInfo(), so a change there has to
// be made here too. The damage is named "attack" in this map.
std::map<std::string, int> PlayerInfoMgr::getBasicBattleInfo() const {
    return {{"hp", toIntClamped(500LL * _playerLV + 2000)},
            {"attack", toIntClamped(35LL * _playerLV + 215)},
            {"defense", 10}};
}

void PlayerInfoMgr::setPlayerBattleInfo(const std::string& name, int value) {
    _battleInfo[name] = value;
    updatePlayerFightPoint();
}

long long PlayerInfoMgr::getRuningTime() const {
    return static_cast<long long>(engine::Clock::now()) - _startTime;
}

// saveToFile() does not cover this entry, so it is written here in an action. Raising
// _actionFailed makes the outermost action roll back and read the stored value in again.
void PlayerInfoMgr::setAutoAddHpPercent(int percent) {
    _autoAddHpPercent = percent;
    if (!getIsSlotLoaded() || _reloading) return;
    Action action;
    if (!engine::UserDefault::getInstance()->setIntegerForKey(getSaveFileStr("AutoAddHpPercent"), percent))
        _actionFailed = true;
}

void PlayerInfoMgr::setPlayerTitleID(const std::string& titleId) {
    _playerTitleID = titleId;
    if (!getIsSlotLoaded() || _reloading) return;
    Action action;
    if (!engine::UserDefault::getInstance()->setStringForKey(getSaveFileStr("PlayerTitleID"), titleId))
        _actionFailed = true;
}

// --- Gold ----------------------------------------------------------------------------------------

int PlayerInfoMgr::gainMoney(int amount, int source) {
    if (amount < 0) {
        engine::log("PlayerInfoMgr::gainMoney: refused a negative amount %d", amount);
        return _money;
    }
    _money = addClamped(_money, amount);
    post("updateMoney");
    if (getIsSlotLoaded() && !_reloading) {
        // Lifetime total and gold go into one transaction, so neither is stored without the other.
        // The action closes with this block: unless an outer one is open, a refused write has
        // already been read back when _money is returned.
        Action action;
        auto* store = engine::UserDefault::getInstance();
        // The lifetime total stops growing once it is past ten million.
        const int history = store->getIntegerForKey(getSaveFileStr("historyMoney"), 0);
        bool ok = true;
        if (history <= kMaxHistoryMoney)
            ok = store->setIntegerForKey(getSaveFileStr("historyMoney"), addClamped(history, amount));
        ok = ok && store->setIntegerForKey(getSaveFileStr("money"), _money);
        if (ok) {
            // Recorded in the same text form encodeEntries() uses, so the next saveToFile() does
            // not write the gold a second time.
            _stored["money"] = to_string(_money);
        } else {
            engine::log("PlayerInfoMgr::gainMoney: the gold of slot %d was not stored", _slot);
            _actionFailed = true;
        }
    }
    sendToHost(kEventGainMoney, {to_string(amount), to_string(source)});
    engine::log("GainMoney");
    return _money;
}

bool PlayerInfoMgr::expendMoney(int amount, int source) {
    if (amount < 0) {
        engine::logWarning("PlayerInfoMgr::expendMoney: refused a negative price %d", amount);
        return false;
    }
    if (_money < amount) return false;
    _money -= amount;
    // Note the order: the source first, unlike the gain message.
    sendToHost(kEventExpendMoney, {to_string(source), to_string(amount)});
    engine::log("ExpendMoney,");
    // Saving comes before the notification, so listeners read the gold as it stands after a
    // possible read-back.
    saveToFile();
    post("updateMoney");
    return true;
}

// --- Items ---------------------------------------------------------------------------------------

int PlayerInfoMgr::getItemNum(int id) const {
    auto it = _playerItems.find(id);
    return it == _playerItems.end() ? 0 : it->second;
}

void PlayerInfoMgr::gainItem(int id, int count, int source) {
    if (count < 0) {
        engine::log("PlayerInfoMgr::gainItem %d: refused a negative count %d", id, count);
        return;
    }
    int& owned = _playerItems[id];
    owned = addClamped(owned, count);
    if (id == kHealingBottle) post("updateAddHpItem");
    // The middle part tells the two item messages apart: "0" for a gain here, "1" for a use in
    // useItem().
    sendToHost(kEventItem, {to_string(id), "0", to_string(source)});
    engine::log("GainItem");
    saveToFile();
}

bool PlayerInfoMgr::useItem(int id) {
    // Asking for an item never owned leaves an entry of 0 behind, saved with the next save.
    int& owned = _playerItems[id];
    if (owned < 1) return false;
    --owned;
    sendToHost(kEventItem, {to_string(id), "1", "0"});
    engine::log("GainItem");
    saveToFile();
    return true;
}

// --- Backpack and equipment ----------------------------------------------------------------------

bool PlayerInfoMgr::checkIndex(const char* what, int index, size_t length) {
    if (index >= 0 && static_cast<size_t>(index) < length) return true;
    engine::log("PlayerInfoMgr::%s: index %d outside 0 to %zu; nothing changed", what, index,
                length == 0 ? 0 : length - 1);
    return false;
}

void PlayerInfoMgr::sortBackPack() {
    // Higher tier first, then higher quality; the same tier and quality keep their order. Empty
    // places (0) have tier and quality 0 and so end up last.
    auto key = [](int id) { return std::make_pair(id / 10000, id % 1000 / 100); };
    // 24307 has the key (2, 3) and goes ahead of 21212 with (2, 2); comparing with > gives the
    // descending order.
    std::stable_sort(_backPack.begin(), _backPack.end(), [&key](int a, int b) { return key(a) > key(b); });
}

// index matters for removal alone. The list is sorted after each change here, so a place a caller
// remembered may hold another piece by now; removal therefore needs id to stand at index and
// otherwise answers false. Adding answers false when no place is free.
bool PlayerInfoMgr::setEquipBackPack(int id, int index, bool add, int source) {
    if (add) {
        if (checkBackPackFull()) return false;
        _backPack.push_back(id);
        if (source != kSourceEquipMove) {
            auto info = EquipData::getInstance()->getEquipInfo(id);
            sendToHost(kEventItem, {to_string(id), info["salePrice"], to_string(source)});
            engine::log("GainItem");
        }
    } else {
        if (index < 0 || static_cast<size_t>(index) >= _backPack.size() || _backPack[index] != id)
            return false;
        _backPack.erase(_backPack.begin() + index);
    }
    sortBackPack();
    saveToFile();
    return true;
}

// Replaces in place without sorting, so the other indexes stay valid until the next sort. An id of
// 0 empties the place, which then counts as free.
void PlayerInfoMgr::updateOneBackPack(int id, int index) {
    if (!checkIndex("updateOneBackPack", index, _backPack.size())) return;
    _backPack[index] = id;
    saveToFile();
}

bool PlayerInfoMgr::checkBackPackFull() const {
    const auto used = std::count_if(_backPack.begin(), _backPack.end(), [](int id) { return id != 0; });
    return used >= _backPackSize;
}

int PlayerInfoMgr::getBackPackNum() const {
    const auto used = std::count_if(_backPack.begin(), _backPack.end(), [](int id) { return id != 0; });
    // More pieces than places, possible when the stored size is smaller than the stored list,
    // counts as no room instead of a negative number.
    return std::max(0, _backPackSize - static_cast<int>(used));
}

void PlayerInfoMgr::setEquip(int id, int index) {
    if (!checkIndex("setEquip", index, _equips.size())) return;
    _equips[index] = id;
    saveToFile();
}

int PlayerInfoMgr::getWeaponSet() const {
    return _equips.empty() ? 0 : leadingDigit(_equips[0]);
}

int PlayerInfoMgr::getEquipSet() const {
    return _equips.size() < 2 ? 0 : leadingDigit(_equips[1]);
}

// --- Skills, partners, store ---------------------------------------------------------------------

int PlayerInfoMgr::getSkillLV(int index) const {
    // An index outside the list answers -1, the same as a locked skill, so processPlayerInfo()
    // needs no check of its own.
    return index >= 0 && static_cast<size_t>(index) < _skillLV.size() ? _skillLV[index] : -1;
}

void PlayerInfoMgr::setSkillLV(int index, int level) {
    if (!checkIndex("setSkillLV", index, _skillLV.size())) return;
    _skillLV[index] = level;
    saveToFile();
}

void PlayerInfoMgr::unlockSkill(int index) {
    if (!checkIndex("unlockSkill", index, _skillLV.size())) return;
    _skillLV[index] = 0;
    saveToFile();
}

void PlayerInfoMgr::setPartnerFormation(int index, int id) {
    if (!checkIndex("setPartnerFormation", index, _partnerFormation.size())) return;
    _partnerFormation[index] = id;
    saveToFile();
}

void PlayerInfoMgr::storeBuyLimitedItem(int id) {
    _storeBuyInfo.push_back(id);
    saveToFile();
}

// --- Stage and raid records ----------------------------------------------------------------------

bool PlayerInfoMgr::isStageKey(int key) {
    return StageId(key).isStageKey();
}

void PlayerInfoMgr::setAllStageInfo(int stageId, int stars) {
    if (!isStageKey(stageId)) {
        engine::log("PlayerInfoMgr::setAllStageInfo: %d is not a stage; no record written", stageId);
        return;
    }
    auto it = _stageInfo.find(stageId);
    const int previous = it == _stageInfo.end() ? 0 : it->second;
    // The best result is kept: 3 stars stay 3 after a later run with 1. A first run with 0 stars
    // still creates a record, which chkStageIsFinish() tells apart from -1 for no record.
    _stageInfo[stageId] = std::max(previous, stars);
    saveToFile();
}

// The chapter is the first digit of the stage id, so a chapter of 10 or above finds nothing.
int PlayerInfoMgr::getAllStageStar(int chapter) const {
    int stars = 0;
    for (const auto& [id, count] : _stageInfo)
        if (leadingDigit(id) == chapter) stars += count;
    return stars;
}

int PlayerInfoMgr::chkStageIsFinish(int chapter, int stage) const {
    const int id = StageId::fromKeyText(chapter, stage).value();
    auto it = _stageInfo.find(id);
    return it == _stageInfo.end() ? -1 : it->second;
}

int PlayerInfoMgr::getNowMaxFubenID() const {
    // Fewer than two records: at most the tutorial stage has been played.
    if (_stageInfo.size() < 2) return StageId::kTutorial;
    int best = 0;
    for (const auto& entry : _stageInfo)
        if (!StageId(entry.first).isTutorial()) best = std::max(best, entry.first);
    return best;
}

void PlayerInfoMgr::setRaidFuben(int type, int stageId, int value) {
    std::map<int, int>* raid = type == 1   ? &_raidStageInfo1
                               : type == 2 ? &_raidStageInfo2
                               : type == 3 ? &_raidStageInfo3
                                           : nullptr;
    // An unknown type changes no record. A known one keeps the higher of the old and the new
    // value.
    if (raid) {
        auto it = raid->find(stageId);
        const int previous = it == raid->end() ? 0 : it->second;
        (*raid)[stageId] = std::max(previous, value);
    }
    saveToFile();
}

std::map<int, int> PlayerInfoMgr::getRaidFubenStageInfo(int type) const {
    switch (type) {
    case 1:
        return _raidStageInfo1;
    case 2:
        return _raidStageInfo2;
    case 3:
        return _raidStageInfo3;
    default:
        return {};
    }
}

void PlayerInfoMgr::setRaidFubenTodayCount(int index, bool reset) {
    // A reset ignores index and gives every raid type its full tries again; otherwise one try is
    // taken from that type alone.
    if (reset) {
        _raidFubenTodayCount.assign(kRaidTypes, kRaidTriesPerDay);
    } else {
        if (!checkIndex("setRaidFubenTodayCount", index, _raidFubenTodayCount.size())) return;
        _raidFubenTodayCount[index] -= 1;
    }
    saveToFile();
}

void PlayerInfoMgr::unLockRadiFuben(int flag) {
    _raidFubenFlag = flag;
    saveToFile();
}

// --- Battle counters -----------------------------------------------------------------------------

void PlayerInfoMgr::setBossDeadTimes(int bossId) {
    // Counted in memory until saveBattleCounters() stores it. A boss without an entry starts at 0.
    int& kills = _bossDeadTimes[bossId];
    kills = addClamped(kills, 1);
}

int PlayerInfoMgr::getBossDeadTimes(int bossId) const {
    auto it = _bossDeadTimes.find(bossId);
    return it == _bossDeadTimes.end() ? 0 : it->second;
}

void PlayerInfoMgr::addEnemyDeadNum() {
    if (_enemyDeadNum <= kMaxEnemyDeadNum) ++_enemyDeadNum;
}

void PlayerInfoMgr::saveBattleCounters() {
    if (!getIsSlotLoaded() || _reloading) return;
    Action action;
    auto* store = engine::UserDefault::getInstance();
    // If the first write fails the second is not tried, and the failure flag takes both back
    // together.
    if (!store->setIntegerForKey(getSaveFileStr("enemyDeadNum"), _enemyDeadNum) ||
        !store->setStringForKey(getSaveFileStr("bossDeadTimes"), mapToString_i(_bossDeadTimes, "|", ";"))) {
        engine::log("PlayerInfoMgr::saveBattleCounters: slot %d was not stored", _slot);
        _actionFailed = true;
    }
}

void PlayerInfoMgr::sendCloseUILog(int code) {
    AndroidEventMgr::getInstance()->SendMessageToJavaByLog(code);
}
