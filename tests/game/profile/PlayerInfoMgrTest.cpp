// The profile record: a new slot, loading and saving, levels and experience, the derived battle
// statistics and the fight point.
#include "game/profile/PlayerInfoMgr.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "support/ProfileFixture.h"

namespace {

using PlayerInfoMgrTest = ProfileFixture;

// A plain TEST is enough, because getLvExp is called on the class and needs neither a store nor a
// loaded slot.
TEST(PlayerInfoMgrLevels, ExperienceNeededPerLevel) {
    const struct {
        int level;
        int exp;
    } cases[] = {{1, 643}, {2, 1296}, {3, 1989}};
    for (const auto& c : cases)
        EXPECT_EQ(PlayerInfoMgr::getLvExp(c.level), c.exp) << "level " << c.level;
    // Every level asks for more than the one before it.
    for (int level = 2; level <= 200; ++level)
        EXPECT_GT(PlayerInfoMgr::getLvExp(level), PlayerInfoMgr::getLvExp(level - 1)) << "level " << level;
}

TEST_F(PlayerInfoMgrTest, ANewSlotStartsWithTheDefaultsAndStoresItsEighteenEntries) {
    auto* p = newProfile();
    EXPECT_EQ(p->getSlot(), 1);
    // Places 0 and 1 hold the starting weapon and armour; 0 marks an empty place.
    EXPECT_EQ(p->getEquips(), (std::vector<int>{11101, 12101, 0, 0}));
    // 0 is an unlocked skill without levels and -1 a locked one, so the last two start locked.
    EXPECT_EQ(p->getSkillLVList(), (std::vector<int>{0, 0, 0, 0, -1, -1}));
    EXPECT_EQ(p->getItemNum(90001), 2);
    EXPECT_EQ(p->getPlayerLV(), 1);
    EXPECT_EQ(p->getExp(), 0);
    EXPECT_EQ(p->getLevelExp(), 643);
    EXPECT_EQ(p->getMoney(), 0);
    EXPECT_EQ(p->getBackPackSize(), 64);
    EXPECT_TRUE(p->getBackPack().empty());
    EXPECT_EQ(p->getBoughtMaxPartnerFormation(), 2);
    EXPECT_EQ(p->getMaxPartnerFormation(), 1);
    EXPECT_EQ(p->getPartnerFormation(), std::vector<int>(9, 0));
    EXPECT_EQ(p->getRaidFubenTodayCount(), (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(p->getRaidFubenFlag(), 0);
    EXPECT_EQ(p->getAutoAddHpPercent(), 20);
    EXPECT_EQ(p->getPlayerTitleID(), "");
    // With no stage recorded yet, this answers 90000.
    EXPECT_EQ(p->getNowMaxFubenID(), 90000);

    // Lists are joined with ";" and the pairs of a map with "|", so two of item 90001 become
    // "90001|2". These eleven texts and the seven numbers below make up the eighteen entries.
    const std::map<std::string, std::string> texts = {
        {"backPack", ""},
        {"equips", "11101;12101;0;0"},
        {"skillLV", "0;0;0;0;-1;-1"},
        {"partnerFormation", "0;0;0;0;0;0;0;0;0"},
        {"playerItems", "90001|2"},
        {"stageInfo", ""},
        {"storeBuyInfo", ""},
        {"raidFubenTodayCount", "3;3;3"},
        {"raidStageInfo_1", ""},
        {"raidStageInfo_2", ""},
        {"raidStageInfo_3", ""},
    };
    const std::map<std::string, int> numbers = {
        {"money", 0},
        {"playerLV", 1},
        {"exp", 0},
        {"maxPartnerFormation", 1},
        {"boughtMaxPartnerFormation", 2},
        {"backPackSize", 64},
        {"raidFuben", 0},
    };
    for (const auto& [name, value] : texts)
        EXPECT_EQ(slotText(name), value) << name;
    for (const auto& [name, value] : numbers)
        EXPECT_EQ(slotInt(name), value) << name;

    // Exactly the eighteen entries, all in slot 1; the entries with writers of their own wait.
    std::set<std::string> expected;
    for (const auto& name : PlayerInfoMgr::savedEntryNames())
        expected.insert("Save1_" + name);
    // A set drops repeated names, so a size of 18 also shows that no two entries share a key.
    EXPECT_EQ(expected.size(), 18u);
    auto keys = store()->keysWithPrefix("Save");
    // Comparing the whole key set also catches extra keys: an entry such as AutoAddHpPercent must
    // not appear before its own setter runs.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), expected);
}

TEST_F(PlayerInfoMgrTest, FightPointOfALevelOneHeroWithAndWithoutTheStartingEquipment) {
    auto* p = newProfile();
    auto info = p->getPlayerBattleInfo();
    // 500 for level 1, 2000 as the base and 340 from the armour. In the same way damage is 250
    // plus 34 from the weapon, and defense 10 plus 1.
    EXPECT_EQ(info["hp"], 2840);
    EXPECT_EQ(info["damage"], 284);
    EXPECT_EQ(info["defense"], 11);
    EXPECT_EQ(p->getPlayerFightPoint(), 678);
    EXPECT_GE(posts["updatePlayerFightPoint"], 1);

    // The equipment id comes first and the place second; id 0 empties the place.
    p->setEquip(0, 0);
    p->setEquip(0, 1);
    info = p->getPlayerBattleInfo();
    EXPECT_EQ(info["hp"], 2500);
    EXPECT_EQ(info["damage"], 250);
    EXPECT_EQ(info["defense"], 10);
    for (const char* zero : {"repel", "sleep", "recoveryHP", "noSkillCD", "damageP", "skillCD"})
        EXPECT_EQ(info[zero], 0) << zero;
    EXPECT_EQ(p->getPlayerFightPoint(), 600);
    // The basic values leave equipment out, and the key for damage is "attack" here.
    EXPECT_EQ(p->getBasicBattleInfo(),
              (std::map<std::string, int>{{"hp", 2500}, {"attack", 250}, {"defense", 10}}));
}

TEST_F(PlayerInfoMgrTest, RuneStatisticsReachTheBattleInfo) {
    auto* p = newProfile();
    const struct {
        int rune;
        const char* stat;
        int value;
    } cases[] = {{14101, "repel", 9}, {34101, "recoveryHP", 1}};
    for (const auto& c : cases) {
        // Runes go into place 3, so the second case replaces the first rune instead of adding to
        // it.
        p->setEquip(c.rune, 3);
        // Indexing the returned map yields 0 for a missing key, so a statistic that was never
        // filled fails as a wrong value.
        EXPECT_EQ(p->getPlayerBattleInfo()[c.stat], c.value) << c.rune;
        EXPECT_EQ(p->getPlayerFightPoint(), 678) << "runes add no fight point";
    }
}

TEST_F(PlayerInfoMgrTest, PartnersInTheFormationAddTheirPriceAndWeightedLevel) {
    auto* p = newProfile();
    auto* partners = PartnerInfoManager::getInstance();
    // The first call unlocks a partner at level 1 and a further call raises it, so 11 ends at
    // level 1 and 52 at level 2, the factors used in the sum below.
    partners->partnerLvUp(11);
    partners->partnerLvUp(52);
    partners->partnerLvUp(52);
    p->setPartnerFormation(0, 11);
    p->setPartnerFormation(4, 52);
    // Clears the posts recorded while setting up, so the single one counted at the end comes from
    // the explicit update.
    forget();
    p->updatePlayerFightPoint();
    // 678 + lion (60000 / 10 + 1 × 4) + girl (200000 / 10 + 2 × 12)
    EXPECT_EQ(p->getPlayerFightPoint(), 678 + 6004 + 20024);
    EXPECT_EQ(p->getHeroFightPoint(), 678) << "the hero's own part leaves the partners out";
    EXPECT_EQ(posts["updatePlayerFightPoint"], 1);
}

TEST_F(PlayerInfoMgrTest, UnlockingThePassiveSkillsChangesTheBattleInfo) {
    const struct {
        int index;
        const char* stat;
        int value;
    } cases[] = {{4, "skillCD", 50}, {5, "recoveryHP", 5}};
    for (const auto& c : cases) {
        auto* p = newProfile();
        // Checked before the unlock, so the value found afterwards can only come from the skill.
        EXPECT_EQ(p->getPlayerBattleInfo()[c.stat], 0);
        p->unlockSkill(c.index);
        EXPECT_EQ(p->getSkillLV(c.index), 0);
        EXPECT_EQ(p->getPlayerBattleInfo()[c.stat], c.value) << c.stat;
        // Each case unlocks one of the two and must leave the other at -1.
        EXPECT_EQ(slotText("skillLV"), c.index == 4 ? "0;0;0;0;0;-1" : "0;0;0;0;-1;0");
        // Running the teardown and setup by hand gives the next case a fresh store and fresh
        // singletons. Pointers such as p must not be used after this, and the two calls must stay
        // paired because the framework tears down once more at the end.
        TearDown();
        SetUp();
    }
}

TEST_F(PlayerInfoMgrTest, GainExpRaisesAtMostOneLevelAndKeepsTheSurplus) {
    auto* p = newProfile();
    p->gainExp(600);
    EXPECT_EQ(p->getPlayerLV(), 1);
    // 600 is short of the 643 that level 1 needs, so the experience is only stored.
    EXPECT_EQ(p->getExp(), 600);
    EXPECT_EQ(slotInt("exp"), 600);
    EXPECT_EQ(posts["playerLevelUP"], 0);

    // Enough for three levels still gives one.
    p->gainExp(643 + 1296 + 1989);
    EXPECT_EQ(p->getPlayerLV(), 2);
    // The experience is counted within the level: 600 held plus 3928 gained is 4528, less the 643
    // that level 1 costs, which leaves 3885.
    EXPECT_EQ(p->getExp(), 600 + 1296 + 1989);
    EXPECT_EQ(p->getLevelExp(), 1296);
    // Level 2 gives 1000 + 2000 + 340, so the statistics are already those of the new level.
    EXPECT_EQ(p->getPlayerBattleInfo()["hp"], 3340);
    EXPECT_EQ(posts["playerLevelUP"], 1);
    EXPECT_EQ(posts["checkTaskStatus"], 1);
    EXPECT_EQ(slotInt("playerLV"), 2);
    EXPECT_EQ(slotInt("exp"), 600 + 1296 + 1989);

    // The surplus counts at the next gain, still one level at a time.
    p->gainExp(0);
    // A gain of 0 still runs the level check: 3885 less 1296 leaves 2589, and the next call takes
    // 1989 and leaves 600.
    EXPECT_EQ(p->getPlayerLV(), 3);
    EXPECT_EQ(p->getExp(), 600 + 1989);
    p->gainExp(0);
    EXPECT_EQ(p->getPlayerLV(), 4);
    EXPECT_EQ(p->getExp(), 600);
    EXPECT_EQ(posts["playerLevelUP"], 3);
}

TEST_F(PlayerInfoMgrTest, PartnerPlacesFollowTheLevelUntilMoreAreGranted) {
    // The levels sit on both sides of the steps: a second place comes at level 3 and a third at
    // level 20.
    const struct {
        int level;
        int places;
    } cases[] = {{1, 1}, {2, 1}, {3, 2}, {19, 2}, {20, 3}, {45, 3}};
    auto* p = newProfile();
    for (const auto& c : cases) {
        // Setting the level does not work out the places by itself; processPlayerInfo has to
        // follow.
        p->setPlayerLV(c.level);
        p->processPlayerInfo();
        EXPECT_EQ(p->getMaxPartnerFormation(), c.places) << "level " << c.level;
    }
    p->setMaxPartnerFormation(5);
    p->setPlayerLV(1);
    p->processPlayerInfo();
    // Level 1 alone would give one place, so the granted five must survive the recalculation.
    EXPECT_EQ(p->getMaxPartnerFormation(), 5);
}

TEST_F(PlayerInfoMgrTest, OwnEntriesAreStoredByTheirOwnSetters) {
    auto* p = newProfile();
    p->setAutoAddHpPercent(55);
    p->setPlayerTitleID("3");
    // These entries are not among the eighteen of a normal save, so each setter has to write its
    // own.
    EXPECT_EQ(slotInt("AutoAddHpPercent"), 55);
    EXPECT_EQ(slotText("PlayerTitleID"), "3");
    EXPECT_EQ(p->getSaveFileStr("NewHandGuideStep"), "Save1_NewHandGuideStep");

    // A fixed clock makes the elapsed time exactly 75, however long the test takes.
    engine::Clock::setNow(1000000);
    p->setStartTime(engine::Clock::now());
    engine::Clock::advance(75);
    EXPECT_EQ(p->getRuningTime(), 75);
    // The clock is shared by the whole program, so later tests would otherwise keep running on the
    // fixed time.
    engine::Clock::useSystemTime();
}

// Everything a player would notice of a profile, as text.
std::map<std::string, std::string> snapshot(PlayerInfoMgr* p) {
    auto list = [](const std::vector<int>& l) { return Qeb_Utility::listToString_i(l, ";"); };
    auto map = [](const std::map<int, int>& m) { return Qeb_Utility::mapToString_i(m, "|", ";"); };
    // First: deriving the statistics also recomputes the fight point.
    const auto battle = p->getPlayerBattleInfo();
    // Turning everything into text lets one map comparison cover the whole profile, and a failure
    // shows the entries that differ.
    std::map<std::string, std::string> s = {
        {"backPack", list(p->getBackPack())},
        {"equips", list(p->getEquips())},
        {"skills", list(p->getSkillLVList())},
        {"formation", list(p->getPartnerFormation())},
        {"money", std::to_string(p->getMoney())},
        {"level", std::to_string(p->getPlayerLV())},
        {"exp", std::to_string(p->getExp())},
        {"items", map(p->getPlayerItems())},
        {"stages", map(p->getStageInfo())},
        {"raid1", map(p->getRaidFubenStageInfo(1))},
        {"raid3", map(p->getRaidFubenStageInfo(3))},
        {"raidCount", list(p->getRaidFubenTodayCount())},
        {"raidFlag", std::to_string(p->getRaidFubenFlag())},
        {"bought", list(p->getStoreBuyInfo())},
        {"places", std::to_string(p->getMaxPartnerFormation())},
        {"boughtPlaces", std::to_string(p->getBoughtMaxPartnerFormation())},
        {"autoHp", std::to_string(p->getAutoAddHpPercent())},
        {"title", p->getPlayerTitleID()},
        {"kills", std::to_string(p->getEnemyDeadNum())},
        {"bossKills", map(p->getBossDeadTimes())},
        {"fight", std::to_string(p->getPlayerFightPoint())},
        {"partners",
         PartnerInfoManager::levelsToString(PartnerInfoManager::getInstance()->getPartnerLevels())},
    };
    // The prefix keeps the derived statistics apart from the profile entries in the same map.
    for (const auto& [name, value] : battle)
        s["battle." + name] = std::to_string(value);
    return s;
}

TEST_F(PlayerInfoMgrTest, ASaveWrittenByOneRunIsTheProfileOfTheNext) {
    // Slot 2 is used so that the end of the test can show slot 1 without any entry.
    auto* p = newProfile(2);
    // Passes the 643 of level 1, so the saved profile has level 2 and 57 experience.
    p->gainExp(700);
    p->gainMoney(12345, 2);
    p->expendMoney(345, 3001);
    p->gainItem(90001, 4, 2);
    p->setEquipBackPack(31201, 0, true, 2);
    p->setEquipBackPack(21101, 0, true, 2);
    p->setEquip(13101, 2);
    p->unlockSkill(4);
    p->setSkillLV(0, 3);
    PartnerInfoManager::getInstance()->partnerLvUp(21);
    p->setPartnerFormation(0, 21);
    p->storeBuyLimitedItem(90006);
    p->setAllStageInfo(90000, 1);
    p->setAllStageInfo(10100, 3);
    p->setRaidFuben(1, 60100, 4);
    p->setRaidFuben(3, 80300, 2);
    p->setRaidFubenTodayCount(1, false);
    p->unLockRadiFuben(2);
    p->setAutoAddHpPercent(35);
    p->setPlayerTitleID("7");
    p->addEnemyDeadNum();
    p->setBossDeadTimes(1303);
    // The snapshot includes both kill counts, so they have to be in the store before the run ends.
    p->saveBattleCounters();
    // Has to be taken now, since p points to a destroyed object after the next step.
    const auto before = snapshot(p);

    // The program ends: every singleton goes and the store file is closed.
    PlayerInfoMgr::destroyInstance();
    // Once the copies in memory are gone, the next run can only know what reached the file.
    PartnerInfoManager::destroyInstance();
    QebSaveData::destroyInstance();
    engine::UserDefault::destroyInstance();

    auto* next = PlayerInfoMgr::getInstance();
    EXPECT_EQ(next->getMoney(), 0) << "a new run starts empty";
    next->init(2);
    // Also compares derived values such as the fight point, so loading has to recalculate them as
    // well as read the entries.
    EXPECT_EQ(snapshot(next), before);
    EXPECT_EQ(slotText("money", 1), "<absent>") << "slot 1 was never touched";
}

TEST_F(PlayerInfoMgrTest, ASaveIsStoredWholeOrNotAtAll) {
    auto* p = newProfile();
    // The store refuses one entry in the middle of the save.
    sqlite3* db = nullptr;
    // A second connection to the same file. A trigger belongs to the database itself, so it also
    // acts on writes made through the store's own connection.
    ASSERT_EQ(sqlite3_open(store()->getPath().c_str(), &db), SQLITE_OK);
    // ABORT undoes only the refused statement and leaves the transaction open, so earlier writes
    // vanish only if the save itself rolls back. The trigger watches updates because creating the
    // profile has already inserted the entry.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse_stage BEFORE UPDATE ON entries "
                           "WHEN NEW.key = 'Save1_stageInfo' BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    std::vector<std::string> told;
    QebSaveData::getInstance()->setProblemReporter(
        [&told](const std::string& text) { told.push_back(text); });
    // Changes only the value in memory; the stage record set next starts the save that carries
    // both.
    p->setPlayerLV(9);
    p->setAllStageInfo(10100, 3);
    // Nothing of that save reached the store, not even the entries written before the refused one.
    EXPECT_EQ(slotInt("playerLV"), 1);
    EXPECT_EQ(slotText("stageInfo"), "");
    EXPECT_EQ(slotText("raidFubenTodayCount"), "3;3;3");
    // A group left open would swallow the next saves, so the failed one has to close its own.
    EXPECT_EQ(store()->transactionDepth(), 0);
    // The profile does not run ahead of the store: it is what the store holds, and the player was
    // told, once however often it happens.
    EXPECT_EQ(p->getPlayerLV(), 1);
    // The manager went back to the stored state, where this stage has no record, which reads as
    // -1.
    EXPECT_EQ(p->chkStageIsFinish(1, 1), -1);
    p->setAllStageInfo(10100, 2);
    EXPECT_EQ(p->chkStageIsFinish(1, 1), -1);
    // Two saves have failed by now, yet one message was given. The assertion also guards the
    // access to the first element.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], QebSaveData::kWriteFailedText);

    ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER refuse_stage;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    p->setPlayerLV(9);
    p->setAllStageInfo(10100, 3);
    // After a failure the manager must still be able to save: once the trigger is gone, the same
    // two calls reach the store.
    EXPECT_EQ(slotInt("playerLV"), 9);
    EXPECT_EQ(slotText("stageInfo"), "10100|3");
}

TEST_F(PlayerInfoMgrTest, ASaveInsideALargerGroupGoesWithThatGroup) {
    auto* p = newProfile();
    // Opens an outer group, as a caller combining several writes would.
    ASSERT_TRUE(store()->beginTransaction());
    p->gainExp(10);
    EXPECT_EQ(store()->transactionDepth(), 1) << "the save closed only its own group";
    // Undoes the outer group, and the experience must go with it although its own save had
    // finished.
    ASSERT_TRUE(store()->rollback());
    EXPECT_EQ(slotInt("exp"), 0);
}

TEST_F(PlayerInfoMgrTest, NothingIsWrittenWithoutALoadedSlot) {
    auto* p = PlayerInfoMgr::getInstance();
    // Without a slot there is no key to write under, so the gains and the explicit save below must
    // leave the store empty.
    EXPECT_FALSE(p->getIsSlotLoaded());
    p->gainMoney(100, 2);
    p->gainExp(10);
    p->saveToFile();
    // Slots 3 and 0 are both refused, and the manager stays without a loaded slot.
    p->init(3);
    p->init(0);
    EXPECT_FALSE(p->getIsSlotLoaded());
    EXPECT_TRUE(store()->keysWithPrefix("Save").empty());
    // Operations on the empty profile's lists do nothing rather than reach past them.
    p->setEquip(11101, 0);
    p->setSkillLV(2, 1);
    p->setPartnerFormation(0, 11);
    EXPECT_TRUE(p->getEquips().empty());
    // With the list of equipment empty, this answers 0 instead of reading a place that does not
    // exist.
    EXPECT_EQ(p->getWeaponSet(), 0);
}

TEST_F(PlayerInfoMgrTest, DamagedEntriesReadAsSafeValues) {
    // Each row names an entry, its damaged text, a reader and the list expected after loading. The
    // readers capture nothing, so they convert to plain function pointers. Short lists are filled
    // up with defaults and long ones cut: "3;2" becomes 3, 2, 0, 0, -1, -1, which keeps the last
    // two skills locked.
    const struct {
        const char* entry;
        const char* stored;
        std::vector<int> (*read)(PlayerInfoMgr*);
        std::vector<int> expected;
    } lists[] = {
        // Places a damaged list misses hold nothing (not the starting armour).
        {"equips", "11102", [](PlayerInfoMgr* p) { return p->getEquips(); }, {11102, 0, 0, 0}},
        {"equips", "", [](PlayerInfoMgr* p) { return p->getEquips(); }, {0, 0, 0, 0}},
        {"equips", "1;2;3;4;5", [](PlayerInfoMgr* p) { return p->getEquips(); }, {1, 2, 3, 4}},
        {"skillLV", "3;2", [](PlayerInfoMgr* p) { return p->getSkillLVList(); }, {3, 2, 0, 0, -1, -1}},
        {"raidFubenTodayCount", "", [](PlayerInfoMgr* p) { return p->getRaidFubenTodayCount(); }, {3, 3, 3}},
        {"partnerFormation",
         "11;21",
         [](PlayerInfoMgr* p) { return p->getPartnerFormation(); },
         {11, 21, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : lists) {
        // Has to be stored before init, which is what reads the entries.
        store()->setStringForKey(std::string("Save1_") + c.entry, c.stored);
        auto* p = PlayerInfoMgr::getInstance();
        p->init(1);
        EXPECT_EQ(c.read(p), c.expected) << c.entry << " = " << c.stored;
        // Starts the next row with a clean store, so one damaged entry cannot influence another.
        TearDown();
        SetUp();
    }

    // A record under a key that is no stage is left out, and none is written for one.
    store()->setStringForKey("Save1_stageInfo", "90000|3;90100|5;10100|2");
    {
        auto* p = PlayerInfoMgr::getInstance();
        p->init(1);
        EXPECT_EQ(p->getStageInfo(), (std::map<int, int>{{90000, 3}, {10100, 2}}));
        // Not the largest number: 10100 counts as further than 90000, which is also the answer for
        // a profile without any record.
        EXPECT_EQ(p->getNowMaxFubenID(), 10100);
        // None of these may enter the map, while 80600 below is accepted, so the check looks at
        // the parts of the key and not only at its size.
        for (int key : {90100, 10101, 10700, 100, 0, 91000})
            p->setAllStageInfo(key, 3);
        p->setAllStageInfo(80600, 1);
        EXPECT_EQ(p->getStageInfo(), (std::map<int, int>{{90000, 3}, {10100, 2}, {80600, 1}}));
        // The records are written in ascending key order, whatever order they were stored or added
        // in.
        EXPECT_EQ(store()->getStringForKey("Save1_stageInfo", ""), "10100|2;80600|1;90000|3");
        TearDown();
        SetUp();
    }

    // Integers past what play can store are read in range, and the statistics stay in range.
    store()->setIntegerForKey("Save1_playerLV", INT_MAX);
    // Each number is moved to the nearest end of its range: a negative money or experience becomes
    // 0, a raidFuben of 77 becomes 3 and a percentage of 1000 becomes 100.
    store()->setIntegerForKey("Save1_money", -5);
    store()->setIntegerForKey("Save1_exp", INT_MIN);
    store()->setIntegerForKey("Save1_raidFuben", 77);
    store()->setIntegerForKey("Save1_AutoAddHpPercent", 1000);
    store()->setStringForKey("Save1_skillLV", "2147483647;-9;0;0;-1;-1");
    store()->setStringForKey("Save1_playerItems", "90001|-3");
    {
        auto* p = PlayerInfoMgr::getInstance();
        p->init(1);
        EXPECT_EQ(p->getPlayerLV(), PlayerInfoMgr::kMaxStoredLevel);
        EXPECT_EQ(p->getMoney(), 0);
        EXPECT_EQ(p->getExp(), 0);
        EXPECT_EQ(p->getRaidFubenFlag(), 3);
        EXPECT_EQ(p->getAutoAddHpPercent(), 100);
        // Within a list each value is limited separately: the first drops to the highest stored
        // level and -9 rises to -1, the locked mark.
        EXPECT_EQ(p->getSkillLVList(), (std::vector<int>{PlayerInfoMgr::kMaxStoredLevel, -1, 0, 0, -1, -1}));
        EXPECT_EQ(p->getItemNum(90001), 0);
        auto stats = p->getPlayerBattleInfo();
        // The 340 comes from the starting armour: this store has no equips entry, which gives the
        // starting set, whereas a damaged one gives empty places.
        EXPECT_EQ(stats["hp"], 500 * PlayerInfoMgr::kMaxStoredLevel + 2000 + 340);
        // A sum that overflowed could turn negative, which this would catch.
        EXPECT_GT(p->getPlayerFightPoint(), 0);
        // A level set past any table (no store involved) keeps its statistics at the int edge.
        p->setPlayerLV(INT_MAX);
        stats = p->getPlayerBattleInfo();
        // 500 times this level does not fit an int, so the sum has to stop at the limit instead of
        // wrapping round.
        EXPECT_EQ(stats["hp"], INT_MAX);
        EXPECT_EQ(stats["damage"], INT_MAX);
        EXPECT_EQ(p->getBasicBattleInfo()["attack"], INT_MAX);
        EXPECT_GT(p->getPlayerFightPoint(), 0);
        TearDown();
        SetUp();
    }

    // Level 0 is raised to 1, which needs 643 experience, and the places follow from that level.
    // The bought places stop at 0, the end of their range, and do not return to the starting value
    // of 2.
    store()->setIntegerForKey("Save1_playerLV", 0);
    store()->setIntegerForKey("Save1_maxPartnerFormation", -4);
    store()->setIntegerForKey("Save1_boughtMaxPartnerFormation", -1);
    auto* p = PlayerInfoMgr::getInstance();
    p->init(1);
    EXPECT_EQ(p->getPlayerLV(), 1);
    EXPECT_EQ(p->getLevelExp(), 643);
    EXPECT_EQ(p->getMaxPartnerFormation(), 1);
    EXPECT_EQ(p->getBoughtMaxPartnerFormation(), 0);
}

TEST_F(PlayerInfoMgrTest, AnEntryOfTheWrongTypeReadsAsItsDefaultAndStaysUntilItsValueChanges) {
    // A money entry stored as text and a stage record stored as an integer: both read as their
    // defaults, and neither is overwritten by the load or by an action that does not change it.
    store()->setStringForKey("Save1_money", "590");
    // Wrong type in the other direction: an integer where the text of a map is expected.
    store()->setIntegerForKey("Save1_stageInfo", 7);
    store()->setIntegerForKey("Save1_playerLV", 4);
    auto* p = PlayerInfoMgr::getInstance();
    p->init(1);
    EXPECT_EQ(p->getMoney(), 0);
    EXPECT_TRUE(p->getStageInfo().empty());
    EXPECT_EQ(p->getPlayerLV(), 4);
    p->gainItem(PlayerInfoMgr::kHealingBottle, 1, 2); // a save of the whole profile
    // Filled only when typeOfKey answers true, so the assertions below keep an unset value from
    // being read.
    engine::UserDefault::Type type;
    ASSERT_TRUE(store()->typeOfKey("Save1_money", type));
    EXPECT_EQ(type, engine::UserDefault::Type::String);
    EXPECT_EQ(store()->getStringForKey("Save1_money"), "590");
    ASSERT_TRUE(store()->typeOfKey("Save1_stageInfo", type));
    EXPECT_EQ(type, engine::UserDefault::Type::Integer);
    // The item count did change, from the default 2 to 3, so it is written although two other
    // entries were left alone.
    EXPECT_EQ(slotText("playerItems"), "90001|3");

    // The player's own action changes the value: now it is written.
    p->setAllStageInfo(10100, 2);
    // The record now differs from what was loaded, so the text replaces the integer stored under
    // the key.
    EXPECT_EQ(slotText("stageInfo"), "10100|2");
    p->gainMoney(10, 2);
    // Counted from the 0 that was loaded, not from the 590 in the old text.
    EXPECT_EQ(slotInt("money"), 10);
}

TEST_F(PlayerInfoMgrTest, NegativeGainsAreRefusedSoTheProfileStaysWhatItsStoreReadsBack) {
    auto* p = newProfile();
    p->gainMoney(100, 2);
    // Refused as a whole: the 100 already held stays and is not reduced to zero.
    p->gainMoney(-500, 2);
    p->gainExp(-1593835521);
    p->gainItem(PlayerInfoMgr::kHealingBottle, -7, 2);
    EXPECT_EQ(p->getMoney(), 100);
    EXPECT_EQ(p->getExp(), 0);
    EXPECT_EQ(p->getItemNum(PlayerInfoMgr::kHealingBottle), 2);
    // Loading the same slot again replaces the values in memory, so the checks after it compare
    // the store with what was held before.
    p->init(1);
    EXPECT_EQ(p->getMoney(), 100);
    EXPECT_EQ(p->getExp(), 0);
    EXPECT_EQ(p->getItemNum(PlayerInfoMgr::kHealingBottle), 2);
}

} // namespace
