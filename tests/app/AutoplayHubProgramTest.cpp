// The autoplayer's spending in the hub, each flow through the real program from a data directory
// whose slot is prepared so that the flow comes up at the first menu: selling, the formation, the
// store's assists, the day's gifts and the raids. The outcome is read back from the saved slot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/host/TestHost.h"
#include "engine/storage/UserDefault.h"
#include "game/autoplay/GameView.h"
#include "game/foundation/QebSaveData.h"
#include "game/frontend/StoreData.h"
#include "game/partners/PartnerData.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/profile/EquipData.h"
#include "game/profile/ItemMgr.h"
#include "game/profile/PlayerInfoMgr.h"
#include "support/ChildEnvironment.h"
#include "support/ReadFile.h"

namespace fs = std::filesystem;

namespace {

const fs::path kProgram = fs::path(PANDA_BINARY_DIR) / "panda-hero";

// The story won, every raid open, raid 1's first two stages won.
void storyDone(PlayerInfoMgr& p) {
    for (int c = 1; c <= 5; ++c)
        for (int s = 1; s <= 6; ++s)
            p.setAllStageInfo(c * 10000 + s * 100, 3);
    p.unLockRadiFuben(3);
    p.setRaidFuben(1, 60100, 3);
    p.setRaidFuben(1, 60200, 2);
}

int count(const std::vector<int>& v) {
    return static_cast<int>(std::count_if(v.begin(), v.end(), [](int id) { return id != 0; }));
}

class AutoplayHub : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
        dir = fs::temp_directory_path() / ("panda-autoplay-hub-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::HostBridge::setCurrent(std::make_unique<engine::TestHost>());
        EquipData::getInstance()->init();
        PartnerData::getInstance()->init();
        ItemMgr::getInstance()->init();
        StoreData::getInstance()->init();
        PartnerInfoManager::installProfilePartners();
    }
    void TearDown() override {
        close();
        engine::HostBridge::setCurrent(nullptr);
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    // Opens slot 1 of the data directory `name` as the game does when it is chosen.
    PlayerInfoMgr& open(const std::string& name) {
        close();
        const fs::path data = dir / name;
        fs::create_directories(data);
        engine::FileUtils::getInstance()->setDataDirectory(data.string());
        auto* profile = PlayerInfoMgr::getInstance();
        profile->init(1);
        PartnerInfoManager::getInstance()->init();
        return *profile;
    }
    void close() {
        PlayerInfoMgr::destroyInstance();
        PartnerInfoManager::destroyInstance();
        QebSaveData::destroyInstance();
        engine::UserDefault::destroyInstance();
    }

    // A slot past the tutorial (its battle won, its pointers done) at the menu, changed by `edit`.
    void prepare(const std::string& name, const std::function<void(PlayerInfoMgr&)>& edit) {
        PlayerInfoMgr& p = open(name);
        auto* store = QebSaveData::getInstance();
        store->setStringForKey(p.getSaveFileStr("FB_Stage"), "1");
        store->setIntegerForKey(p.getSaveFileStr("NewHandGuideStep"), 4);
        p.setAllStageInfo(90000, 5);
        edit(p);
        close();
    }

    // The autoplayer on that slot for `frames` frames; the exit status.
    int play(const std::string& name, int frames, const std::string& extra = "") {
        const fs::path data = dir / name;
        const std::string cmd =
            childEnvironmentPrefix() + kProgram.string() + " --headless --no-audio --data-dir " +
            data.string() + " --clock \"2027-01-02 13:00\" --seed 1 --autoplay --frames " +
            std::to_string(frames) + " " + extra + " 2>" + (dir / (name + ".err")).string() + " >/dev/null";
        const int st = std::system(cmd.c_str());
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }

    // The saved slot after the run, as the autoplayer reads it.
    ProfileSnapshot saved(const std::string& name) {
        open(name);
        return GameView::read();
    }
    int savedInt(const std::string& name, const std::string& entry) {
        PlayerInfoMgr& p = open(name);
        return QebSaveData::getInstance()->getIntegerForKey(p.getSaveFileStr(entry), -1);
    }
    bool savedBool(const std::string& name, const std::string& entry) {
        PlayerInfoMgr& p = open(name);
        return QebSaveData::getInstance()->getBoolForKey(p.getSaveFileStr(entry), false);
    }

    fs::path dir;
};

} // namespace

// The hero house: the better weapon goes on, and every piece worse than the worn one of its kind
// is sold (the quality 4 one through the confirmation panel), the old weapon too; the gold of the
// sales is then spent on strengthening. The menu's daily award and login gift are taken on the way.
TEST_F(AutoplayHub, SellsWhatIsWorseThanTheWornPieceAndTakesTheDaysGifts) {
    prepare("sell", [](PlayerInfoMgr& p) {
        p.setEquip(21205, 0);
        for (int id : {11101, 11401, 31101, 12101})
            p.setEquipBackPack(id, 0, true, 0);
    });
    const ProfileSnapshot before = saved("sell");
    ASSERT_EQ(count(before.backpack), 4);
    ASSERT_EQ(before.equips[0], 21205);
    const int armour = before.equips[1];

    ASSERT_EQ(play("sell", 900), 0) << readFile(dir / "sell.err");
    const ProfileSnapshot after = saved("sell");
    EXPECT_EQ(after.equips[0] / 100, 311) << "the tier 3 weapon is worn (and maybe strengthened)";
    EXPECT_EQ(after.equips[1] / 100, armour / 100) << "the armour stays (a spare as good as it is sold)";
    EXPECT_EQ(count(after.backpack), 0) << "the worse pieces and the old weapon are sold";
    EXPECT_EQ(savedInt("sell", "daily_Award"), 1) << "the first day's award is claimed";
    EXPECT_TRUE(savedBool("sell", "LoginGift")) << "the login gift is taken";
}

// The formation: the unlocked partners are dragged onto the free places, as far as the capacity
// at the hero's level goes (three at level 1), the highest level first. The list shows four
// entries at a time: the two best partners are at its bottom and are scrolled into view first.
TEST_F(AutoplayHub, DragsTheUnlockedPartnersIntoTheFormationUpToItsCapacity) {
    prepare("formation", [](PlayerInfoMgr&) {
        auto* partners = PartnerInfoManager::getInstance();
        for (int id : {11, 12, 21, 22, 31, 32, 41, 42, 51, 52, 52, 52, 51})
            partners->partnerLvUp(id);
    });
    const ProfileSnapshot before = saved("formation");
    ASSERT_EQ(before.partners.size(), 10u);
    ASSERT_EQ(count(before.formation), 0);
    ASSERT_EQ(before.formationCapacity, 3);

    ASSERT_EQ(play("formation", 900), 0) << readFile(dir / "formation.err");
    const ProfileSnapshot after = saved("formation");
    std::vector<int> placed;
    for (int id : after.formation)
        if (id) placed.push_back(id);
    std::sort(placed.begin(), placed.end());
    // 52 (level 3), 51 (level 2), then 11, the lowest id of those at level 1.
    EXPECT_EQ(placed, (std::vector<int>{11, 51, 52}));
}

// The partner house: with gold for one unlocking (60000) and a few levels, the first partner is
// unlocked and raised while the gold lasts, up to the hero's level (5); the others, which the
// gold does not reach, are not touched.
TEST_F(AutoplayHub, UnlocksAndRaisesThePartnerTheGoldReaches) {
    prepare("partners", [](PlayerInfoMgr& p) {
        p.gainMoney(62000, 0);
        while (p.getPlayerLV() < 5)
            p.gainExp(100000);
    });
    ASSERT_EQ(saved("partners").level, 5);
    ASSERT_EQ(play("partners", 900), 0) << readFile(dir / "partners.err");
    const ProfileSnapshot after = saved("partners");
    ASSERT_EQ(after.partners.size(), 1u);
    EXPECT_EQ(after.partners.begin()->first, 11);
    EXPECT_GT(after.partners.begin()->second, 1);
    EXPECT_LE(after.partners.begin()->second, 5);
    EXPECT_EQ(after.formation.at(0), 11) << "and it goes into the formation";
}

// The store: the assists are bought in the policy's order while the gold left after paying stays
// at or above the reserve (30000): 130000 buys both, 100000 only the first, 40000 neither (the
// day's gifts and the achievements for the gold held add up to 9500 before the store).
TEST_F(AutoplayHub, BuysTheAssistsWhileTheGoldReserveLasts) {
    struct Case {
        int gold;
        std::vector<int> bought;
    };
    const Case cases[] = {{130000, {90006, 90007}}, {100000, {90006}}, {40000, {}}};
    for (const Case& c : cases) {
        const std::string name = "store" + std::to_string(c.gold);
        // A spare piece to sell takes the autoplayer into the hero house too, where the gold
        // would go into strengthening were the store not visited first.
        prepare(name, [&](PlayerInfoMgr& p) {
            p.gainMoney(c.gold, 0);
            p.setEquipBackPack(11101, 0, true, 0);
        });
        ASSERT_EQ(play(name, 900), 0) << readFile(dir / (name + ".err"));
        const ProfileSnapshot after = saved(name);
        std::vector<int> bought = after.storeBought;
        std::sort(bought.begin(), bought.end());
        EXPECT_EQ(bought, c.bought) << c.gold << " gold, " << after.gold << " left";
    }
}

// The raids: with the story done and raid 1's first two stages won, the autoplayer goes through
// the stage selection into the raid selection, opens raid 1 and enters its third stage (which
// uses one of the day's three entries).
TEST_F(AutoplayHub, EntersTheNextRaidStageOnceTheStoryIsDone) {
    prepare("raid", storyDone);
    const fs::path dump = dir / "raid.json";
    ASSERT_EQ(play("raid", 1500, "--dump " + dump.string()), 0) << readFile(dir / "raid.err");
    const std::string scene = readFile(dump);
    EXPECT_NE(scene.find("\"BattleScene\""), std::string::npos) << "not in a battle";
    const ProfileSnapshot after = saved("raid");
    ASSERT_EQ(after.raidEntries.size(), 3u);
    EXPECT_EQ(after.raidEntries[0], 2) << "raid 1 entered once";
    EXPECT_EQ(after.raidEntries[1], 3);
}

// Raid 1's entries used up today (the day's menu already seen): the autoplayer comes back the next
// day (the set clock moves on), whose first menu gives the day's award and three entries again,
// and enters raid 1 then.
TEST_F(AutoplayHub, ComesBackTheNextDayWhenTheRaidHasNoEntriesLeft) {
    prepare("tomorrow", [](PlayerInfoMgr& p) {
        storyDone(p);
        for (int i = 0; i < 3; ++i)
            p.setRaidFubenTodayCount(0, false);
        const auto today = engine::Clock::parseLocal("2027-01-02 12:00");
        ASSERT_TRUE(today);
        engine::UserDefault::getInstance()->setIntegerForKey(p.getSaveFileStr("last_login_time"),
                                                             static_cast<int>(*today));
    });
    ASSERT_EQ(saved("tomorrow").raidEntries[0], 0);
    const fs::path dump = dir / "tomorrow.json";
    ASSERT_EQ(play("tomorrow", 2000, "--dump " + dump.string()), 0) << readFile(dir / "tomorrow.err");
    EXPECT_NE(readFile(dump).find("\"BattleScene\""), std::string::npos) << "not in a battle";
    EXPECT_EQ(saved("tomorrow").raidEntries[0], 2) << "refilled the next day, then entered once";
    EXPECT_EQ(savedInt("tomorrow", "daily_Award"), 1) << "only the next day's award (none the first day)";
    EXPECT_NE(readFile(dir / "tomorrow.err").find("day 2"), std::string::npos);
}

// The story and raids 2 and 3 won, raid 1's last stage left: the autoplayer plays the raids in
// order, so it goes there (a hero of level 50 in top gear wins it), and the report's summary says
// the whole campaign is finished.
TEST_F(AutoplayHub, FinishesTheCampaignOnTheFirstRaidsLastStage) {
    prepare("finale", [](PlayerInfoMgr& p) {
        storyDone(p);
        for (int s = 1; s <= 6; ++s) {
            if (s < 6) p.setRaidFuben(1, 60000 + s * 100, 3);
            p.setRaidFuben(2, 70000 + s * 100, 3);
            if (s != 3) p.setRaidFuben(3, 80000 + s * 100, 3);
        }
        p.setRaidFuben(3, 80300, 1);
        p.setPlayerLV(50);
        for (int kind = 1; kind <= 4; ++kind)
            p.setEquip(50000 + kind * 1000 + 412, kind - 1);
    });
    const fs::path report = dir / "finale.csv";
    ASSERT_EQ(play("finale", 30000, "--autoplay-report " + report.string()), 0)
        << readFile(dir / "finale.err");
    const std::string csv = readFile(report);
    EXPECT_NE(csv.find("\n60600,1,1,"), std::string::npos) << csv;
    EXPECT_EQ(csv.find("\n80300,"), std::string::npos) << "a won stage is not played again";
    EXPECT_NE(csv.find("# story_finished,1"), std::string::npos) << csv;
    EXPECT_NE(csv.find("# raids_finished,3"), std::string::npos) << csv;
    EXPECT_NE(csv.find("# end,campaign finished"), std::string::npos) << csv;
}

// The tutorial's formation and partner house steps (after 1-3 is won with a partner joined): the
// autoplayer follows the menu's pointer into the formation, its three pointers (pick, place,
// close), then the partner house's pointer, and takes the tutorial's gift.
TEST_F(AutoplayHub, FollowsTheFormationAndPartnerHouseStepsOfTheTutorial) {
    prepare("steps", [](PlayerInfoMgr& p) {
        for (int s = 1; s <= 3; ++s)
            p.setAllStageInfo(10000 + s * 100, 3);
        QebSaveData::getInstance()->setIntegerForKey(p.getSaveFileStr("NewHandGuideStep"), 2);
        PartnerInfoManager::getInstance()->partnerLvUp(11);
    });
    ASSERT_EQ(play("steps", 500), 0) << readFile(dir / "steps.err");
    EXPECT_GE(savedInt("steps", "NewHandGuideStep"), 4);
    const ProfileSnapshot after = saved("steps");
    EXPECT_EQ(after.formation.at(0), 11) << "placed by the pointers in place 1";
    EXPECT_GE(after.healingBottles, 3) << "the tutorial's gift (10000 gold, 3 bottles) accepted";
}

// The skills: after a battle the hero house raises the XP attack and the three skills, one level
// per eight hero levels (three at level 24), cheapest as they are, before the gear takes the rest.
TEST_F(AutoplayHub, RaisesTheSkillsToTheHerosShareBeforeTheGear) {
    // At level 24 with the store's assists not bought, the rest is saved for them; with them
    // bought, the gear takes it.
    for (const bool assistsBought : {false, true}) {
        const std::string name = assistsBought ? "skillsGear" : "skillsSaving";
        prepare(name, [&](PlayerInfoMgr& p) {
            p.setPlayerLV(24);
            if (assistsBought)
                for (int item : {90006, 90007})
                    p.storeBuyLimitedItem(item);
            p.saveToFile();
            p.gainMoney(30000, 0);
        });
        const ProfileSnapshot before = saved(name);
        ASSERT_EQ(play(name, 1500), 0) << readFile(dir / (name + ".err"));
        const ProfileSnapshot after = saved(name);
        ASSERT_EQ(after.level, 24);
        ASSERT_GE(after.skillLevels.size(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(after.skillLevels[static_cast<size_t>(i)], 3) << name << ": skill " << i + 1;
        // Three levels of the four cost (1 + 2 + 3) x (500 + 650 + 800 + 1000) = 17700.
        if (assistsBought) {
            EXPECT_LT(after.gold, 30000 - 17700) << "and the gear took some of the rest";
        } else {
            EXPECT_EQ(after.equips, before.equips) << "the worn gear waits for the assists";
            EXPECT_GE(after.gold, 30000 - 17700);
        }
    }
}
