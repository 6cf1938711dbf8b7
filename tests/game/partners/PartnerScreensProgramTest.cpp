// The first visit of the partner screens played by the real program, headless, from a slot that
// has just won 1-3 with its first partner (the lion) unlocked: the hub's formation pointer, the
// lion placed in place 1, closing; the partner-house pointer, the lion raised one level, closing;
// the free gift; then through stage selection and the combat panel into 1-4, where the lion fights.
//
// The slot is written here by the game's own profile code into this process's data directory,
// which the program then opens. With PANDA_SCREENSHOT_DIR set, the program's screenshots are
// written there. A script's screenshot is drawn at the end of its frame, after the commands that
// follow it up to the next wait: each is followed by a short wait.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/storage/UserDefault.h"
#include "game/foundation/QebSaveData.h"
#include "support/ProfileFixture.h"

namespace fs = std::filesystem;

namespace {

const fs::path kProgram = fs::path(PANDA_BINARY_DIR) / "panda-hero";

class PartnerScreensProgramTest : public ProfileFixture {
protected:
    void SetUp() override {
        if (!fs::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
        ProfileFixture::SetUp();
        dataDir = std::getenv("PANDA_HERO_DATA_DIR");
        const char* shots = std::getenv("PANDA_SCREENSHOT_DIR");
        shotDir = shots ? fs::path(shots) : fs::path(dataDir) / "shots";
        fs::create_directories(shotDir);
    }

    // The slot after 1-1, 1-2 and 1-3 were won and the lion joined: level 3, some gold, the
    // tutorial at its formation step.
    void writeSlotThatJustWon13() {
        auto* p = newProfile(1);
        for (int stage : {90000, 10100, 10200, 10300})
            p->setAllStageInfo(stage, 3);
        p->setPlayerLV(3);
        p->saveToFile();
        p->gainMoney(6200, 2);
        PartnerInfoManager::getInstance()->partnerLvUp(11);
        QebSaveData::getInstance()->setIntegerForKey(p->getSaveFileStr("NewHandGuideStep"), 2);
        // Hand the store to the program.
        PlayerInfoMgr::destroyInstance();
        PartnerInfoManager::destroyInstance();
        QebSaveData::destroyInstance();
        engine::UserDefault::destroyInstance();
    }

    int run(const std::string& args, const std::string& name) {
        const std::string cmd = kProgram.string() + " --headless --data-dir '" + dataDir + "' " + args +
                                " > '" + (shotDir / (name + ".log")).string() + "' 2>&1";
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    std::string log(const std::string& name) const {
        std::ifstream in(shotDir / (name + ".log"));
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string file(const std::string& name) const { return (shotDir / name).string(); }

    // The first node of the dump for which `match` holds.
    static const rapidjson::Value* findNode(const rapidjson::Value& n,
                                            const std::function<bool(const rapidjson::Value&)>& match) {
        if (match(n)) return &n;
        if (n.HasMember("children"))
            for (const auto& c : n["children"].GetArray())
                if (const rapidjson::Value* hit = findNode(c, match)) return hit;
        return nullptr;
    }
    static bool has(const rapidjson::Value& n, const char* key, const std::string& value) {
        return n.HasMember(key) && n[key].IsString() && value == n[key].GetString();
    }
    rapidjson::Document dump(const std::string& name) const {
        std::ifstream in(shotDir / name);
        std::stringstream ss;
        ss << in.rdbuf();
        rapidjson::Document doc;
        doc.Parse(ss.str().c_str());
        return doc;
    }

    std::string dataDir;
    fs::path shotDir;
};

TEST_F(PartnerScreensProgramTest, TheFirstVisitOfBothScreensThenTheLionFightsIn14) {
    writeSlotThatJustWon13();
    {
        std::ofstream s(file("visit.txt"));
        s << "wait 30\n"
          << "screenshot " << file("hub-formation-pointer.png") << "\nwait 2\n"
          << "tap-widget newHand_formationBtn\nwait 30\n"
          << "screenshot " << file("formation-first-pointer.png") << "\nwait 2\n"
          << "tap-widget newHandGuideBtn\nwait 40\n" // the first partner of the list
          << "screenshot " << file("formation-picked.png") << "\nwait 2\n"
          << "tap-widget newHandGuideBtn\nwait 40\n" // into place 1
          << "screenshot " << file("formation-placed.png") << "\nwait 2\n"
          << "dump " << file("formation.json") << "\n"
          << "tap-widget newHandGuideBtn\nwait 30\n" // closed
          << "tap-widget newHand_OldHouseBtn\nwait 30\n"
          << "tap-widget newHandGuideBtn\nwait 10\n" // the lion
          << "tap-widget newHandGuideBtn\nwait 40\n" // one level up
          << "screenshot " << file("partner-house-raised.png") << "\nwait 2\n"
          << "dump " << file("house.json") << "\n"
          << "tap-widget newHandGuideBtn\nwait 40\n" // closed: the gift
          << "screenshot " << file("hub-gift.png") << "\nwait 2\n"
          << "tap-widget accept\nwait 30\n"
          << "dump " << file("hub.json")
          << "\n"
          // On to 1-4: the hub's battle button, the stage, the combat panel's fight button.
          << "tap-widget battle\nwait 30\n"
          << "tap-widget stage1_4\nwait 10\n"
          << "screenshot " << file("stages-14.png") << "\nwait 2\n"
          << "tap-widget battle_btn\nwait 30\n"
          << "tap-widget tollgate_btn\nwait 400\n"
          << "screenshot " << file("battle-14-with-lion.png") << "\nwait 2\n"
          << "dump " << file("battle.json") << "\n";
    }
    ASSERT_EQ(run("--open menu --slot 1 --script '" + file("visit.txt") + "'", "visit"), 0) << log("visit");

    auto formation = dump("formation.json");
    ASSERT_FALSE(formation.HasParseError());
    EXPECT_NE(
        findNode(formation["scene"], [](const rapidjson::Value& n) { return has(n, "name", "placed_1"); }),
        nullptr);
    // Back on the hub after the gift: 6200 gold, less 4000 for the level, plus the gift's 10000.
    auto hub = dump("hub.json");
    ASSERT_FALSE(hub.HasParseError());
    const rapidjson::Value* gold =
        findNode(hub["scene"], [](const rapidjson::Value& n) { return has(n, "name", "moneyTxt"); });
    ASSERT_NE(gold, nullptr);
    EXPECT_TRUE(has(*gold, "text", std::to_string(6200 - 4000 + 10000)));

    // The battle of 1-4: the lion is on the field and on the partner bar.
    auto battle = dump("battle.json");
    ASSERT_FALSE(battle.HasParseError());
    EXPECT_NE(
        findNode(battle["scene"], [](const rapidjson::Value& n) { return has(n, "type", "BattleScene"); }),
        nullptr);
    EXPECT_NE(findNode(battle["scene"], [](const rapidjson::Value& n) { return has(n, "type", "Partner"); }),
              nullptr);
    EXPECT_NE(findNode(battle["scene"], [](const rapidjson::Value& n) { return has(n, "name", "11"); }),
              nullptr);

    // What the visit left in the save.
    auto* store = QebSaveData::getInstance();
    EXPECT_EQ(store->getIntegerForKey("Save1_NewHandGuideStep", -1), 4);
    EXPECT_EQ(store->getStringForKey("Save1_partnerFormation", ""), "11;0;0;0;0;0;0;0;0");
    EXPECT_EQ(store->getStringForKey("Save1_partners", ""), "11|2");
}

TEST_F(PartnerScreensProgramTest, AMouseDragPutsAPartnerOnAPlace) {
    auto* p = newProfile(1);
    PartnerInfoManager::getInstance()->partnerLvUp(11);
    PartnerInfoManager::getInstance()->partnerLvUp(12);
    // Logged in today already: the hub shows no daily award over the formation.
    QebSaveData::getInstance()->setIntegerForKey(p->getSaveFileStr("last_login_time"),
                                                 static_cast<int>(std::time(nullptr)));
    p->saveToFile();
    PlayerInfoMgr::destroyInstance();
    PartnerInfoManager::destroyInstance();
    QebSaveData::destroyInstance();
    engine::UserDefault::destroyInstance();
    {
        // The second list entry (the sheep, at 80, 276) dragged with the button held onto place 5
        // (the middle of the grid, at 619, 278), as the mouse does in the window.
        std::ofstream s(file("drag.txt"));
        s << "wait 20\ndown 80 276\nwait 1\n";
        for (int x = 100; x <= 600; x += 50)
            s << "move " << x << " 277\nwait 1\n";
        s << "move 619 278\nwait 1\nscreenshot " << file("formation-drag.png") << "\nwait 2\n"
          << "up 619 278\nwait 5\ndump " << file("drag.json") << "\n";
    }
    ASSERT_EQ(run("--open formation --slot 1 --script '" + file("drag.txt") + "'", "drag"), 0) << log("drag");
    auto tree = dump("drag.json");
    ASSERT_FALSE(tree.HasParseError());
    const rapidjson::Value* placed =
        findNode(tree["scene"], [](const rapidjson::Value& n) { return has(n, "name", "placed_5"); });
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->HasMember("tag") ? (*placed)["tag"].GetInt() : 0, 12);
    EXPECT_EQ(QebSaveData::getInstance()->getStringForKey("Save1_partnerFormation", ""),
              "0;0;0;0;12;0;0;0;0");
}

} // namespace
