// The battle tables as shipped: their sizes, the rows the game's design fixes, that every reference
// between them resolves, and that they are exactly what tools/tables/gen_stages.py writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/actors/MonsterInfoMgr.h"
#include "game/battle/MapInfoMgr.h"
#include "game/data/TableLoader.h"
#include "game/foundation/Qeb_Utility.h"
#include "game/partners/PartnerData.h"
#include "support/ReadFile.h"

namespace fs = std::filesystem;

namespace {

// Loads one shipped table by name. A table that can't be loaded is recorded as a failure under
// that name, and an empty table comes back, so a caller's loop over its rows runs zero times
// instead of reading an empty optional.
game::data::Table table(const std::string& name) {
    auto t = game::data::loadEmbeddedTable(name);
    EXPECT_TRUE(t.has_value()) << name;
    return t ? *t : game::data::Table();
}

// Base names of the tables compared with the generator's output in the last test; each stands for
// a .json file of that name. A battle table left out of this list is not compared.
const char* const kBattleTables[] = {
    "Stages", "StageTraps", "Monsters", "MonsterStrength", "StageConversations",
    "Waves1", "Waves2",     "Waves3",   "Waves4",          "Waves5",
    "Waves6", "Waves7",     "Waves8"};

// The skeletal animations the start screen loads; every monster must be drawn with one of them.
const std::set<std::string> kArmatures = {
    "panda_shadow",   "panda_effect",  "01sloth",       "01rabbit",    "01bosslion", "01bosssheep",
    "02jellyfish",    "02crab",        "02bossturtle",  "02bosssnake", "03bat",      "03scorpion",
    "03bosspangolin", "03bosssixfish", "04mushroom",    "04tree",      "04bossbear", "04bosseagle",
    "05cat",          "05zombie",      "05bossbigface", "05bossgirl",  "smallpanda", "other_effect",
    "trap01",         "trap02",        "trap03",        "trap04",      "trap05"};

// Fills both managers before each test and destroys them afterwards, so state such as the current
// field set by one test can't reach the next. PartnerData is not handled here; the test that needs
// it calls init itself.
class StageTables : public ::testing::Test {
protected:
    void SetUp() override {
        MapInfoMgr::getInstance()->init();
        MonsterInfoMgr::getInstance()->init();
    }
    void TearDown() override {
        MapInfoMgr::destroyInstance();
        MonsterInfoMgr::destroyInstance();
    }
};

} // namespace

// Checks the shape of the tables: how many rows each has, how many cells a row has, and which ids
// appear.
TEST_F(StageTables, RowCountsMatchTheIndex) {
    struct Case {
        const char* name;
        // Both row limits are inclusive, and equal limits demand an exact count. The cell count
        // includes the id in cell 0. StageTraps must have no rows, so its 5 cells are never
        // compared with a row.
        size_t minRows, maxRows, cells;
    } cases[] = {
        {"Stages", 97, 97, 14},    {"StageConversations", 187, 187, 6},
        {"Monsters", 200, 200, 7}, {"MonsterStrength", 119, 119, 4},
        {"StageTraps", 0, 0, 5},
    };
    for (const auto& c : cases) {
        auto t = table(c.name);
        EXPECT_GE(t.size(), c.minRows) << c.name;
        EXPECT_LE(t.size(), c.maxRows) << c.name;
        for (const auto& row : t)
            EXPECT_EQ(row.size(), c.cells) << c.name << " row " << row.at(0);
    }
    // A wave row has three cells: the id, the members and their places.
    for (int i = 1; i <= 8; ++i) {
        auto t = table("Waves" + std::to_string(i));
        EXPECT_GE(t.size(), 47u) << i;
        EXPECT_LE(t.size(), 52u) << i;
        for (const auto& row : t)
            EXPECT_EQ(row.size(), 3u) << "Waves" << i << " row " << row.at(0);
    }
    // The first wave table holds the tutorial's waves and chapter 1; table n holds chapter n.
    EXPECT_EQ(table("Waves1").front().at(0), "901");
    // Table n starts at n * 100 + 1, so Waves3 must open with row 301.
    for (int i = 2; i <= 8; ++i)
        EXPECT_EQ(table("Waves" + std::to_string(i)).front().at(0), std::to_string(i * 100 + 1));
    // The integer division accepts 100 to 199 as chapter 1; the tutorial's ids are 901 to 904.
    for (const auto& row : table("Waves1")) {
        int id = std::atoi(row[0].c_str());
        EXPECT_TRUE((id >= 901 && id <= 904) || id / 100 == 1) << id;
    }
    // The stage table has 90000 and c0s00, c0s01 for every chapter and stage.
    std::set<int> ids;
    for (const auto& row : table("Stages"))
        ids.insert(std::atoi(row[0].c_str()));
    // 90000 plus 8 chapters x 6 stages x 2 fields makes 97 ids. Together with the exact count of
    // 97 rows above, this leaves no room for a duplicate or an extra stage.
    EXPECT_TRUE(ids.count(90000));
    for (int c = 1; c <= 8; ++c)
        for (int s = 1; s <= 6; ++s) {
            // Chapter 8, stage 6 gives 80600 for the first field and 80601 for the second.
            EXPECT_TRUE(ids.count(c * 10000 + s * 100)) << c << "-" << s;
            EXPECT_TRUE(ids.count(c * 10000 + s * 100 + 1)) << c << "-" << s;
        }
}

// Pins chosen rows cell by cell as they are read through MapInfoMgr, so a change to a column's
// name or its position shows up as well as a changed value.
TEST_F(StageTables, DesignedRowsAreVerbatim) {
    auto* map = MapInfoMgr::getInstance();
    using V = std::vector<std::string>;
    // These names run in the order of the expected cells below. The raw row has the id in front,
    // so column i here is cell i + 1 there: fbPartner, at index 7, is row[8].
    const char* cols[] = {"type",      "stage1", "stage2",   "stage3",      "stage4", "transPoint", "nextFb",
                          "fbPartner", "FbExp",  "getmoney", "battlepower", "sendto", "AdBox"};
    struct Case {
        int id;
        V cells;
    } cases[] = {
        {90000, {"0", "901;904", "0", "0", "0", "", "0", "", "643", "0", "0", "", "0"}},
        {10100, {"1", "121;132", "102", "0", "0", "", "0", "", "14965", "984", "832", "", "0"}},
        {10300, {"1", "124;136", "108", "0", "0", "660;130", "10301", "", "0", "0", "1022", "", "0"}},
        {10301, {"1", "125;136", "107", "137;109", "0", "", "0", "11;100", "15689", "1031", "0", "", "0"}},
        {50601,
         {"1", "532;544", "516;517;518", "518;519;544", "543;520", "", "0", "52;1", "161453", "3656", "0", "",
          "0"}},
    };
    for (const auto& c : cases) {
        auto row = map->getFBData(c.id);
        for (size_t i = 0; i < c.cells.size(); ++i)
            EXPECT_EQ(row[cols[i]], c.cells[i]) << c.id << " " << cols[i];
    }
    // 10101 exists but is empty: every cell "0" or empty.
    for (const auto& [column, value] : map->getFBData(10101))
        EXPECT_TRUE(value.empty() || value == "0") << column;

    // The fields that offer a partner are the second fields of stages 3 and 6 in chapters 1 to 5.
    // The partner's id is the chapter times 10 plus 1 or 2, so 10301 names 11 and 10601 names 12.
    struct Partner {
        int field;
        const char* cell;
    } partners[] = {{10301, "11;100"}, {10601, "12;60"}, {20301, "21;10"}, {20601, "22;10"}, {30301, "31;20"},
                    {30601, "32;20"},  {40301, "41;10"}, {40601, "42;8"},  {50301, "51;1"},  {50601, "52;1"}};
    std::set<int> withPartner;
    for (const auto& p : partners) {
        EXPECT_EQ(map->getFBData(p.field)["fbPartner"], p.cell) << p.field;
        withPartner.insert(p.field);
    }
    // The reverse check: a stage outside the list above must have an empty partner cell, so a
    // partner added to another field fails here.
    for (const auto& row : table("Stages"))
        if (!withPartner.count(std::atoi(row[0].c_str()))) {
            EXPECT_EQ(row[8], "") << row[0];
        }

    // One row of each type: a plain monster (1), a boss (2) and a trap (3). The expected cells
    // follow the order of mcols and leave out the id.
    struct Monster {
        int id;
        V cells;
    } monsters[] = {{9101, {"01rabbit", "1", "1", "520", "", "44"}},
                    {1303, {"01bosslion", "2", "6", "526", "", "85"}},
                    {1291, {"trap01", "3", "4", "0", "", "0"}}};
    const char* mcols[] = {"monsterPic", "type", "strength", "monsterExp", "treasureBox", "money"};
    for (const auto& m : monsters) {
        auto row = map->getMonsterData(m.id);
        for (size_t i = 0; i < m.cells.size(); ++i)
            EXPECT_EQ(row[mcols[i]], m.cells[i]) << m.id << " " << mcols[i];
    }

    // Members and places are separate lists split by "|" and paired by position, with x and y
    // split by ";". Wave 901 puts one 9101 at (640, 170) and another at (550, 115).
    struct Wave {
        int id;
        const char* members;
        const char* pos;
    } waves[] = {
        {901, "9101|9101", "640;170|550;115"},
        {106, "1204|1202", "-10;220|800;120"},
        {144, "1208|1208|1208|1208|1208|1207|1207|1207|1206|1205",
         "800;250|800;200|800;100|800;50|900;150|600;220|600;150|600;80|400;190|400;100"},
    };
    for (const auto& w : waves) {
        auto row = map->getMonsterGroup(w.id);
        EXPECT_EQ(row["monsterID"], w.members) << w.id;
        EXPECT_EQ(row["pos"], w.pos) << w.id;
    }
    // 10201's second level is that single wave of ten.
    EXPECT_EQ(map->getFBData(10201)["stage2"], "144");

    // The index counts rows from 0, so lines.at(5) is the row with id 6. This pins the order of
    // the rows as well as their text. The cells are the id, field, speaker, speaker flag, appear
    // time and text.
    auto lines = table("StageConversations");
    EXPECT_EQ(lines.at(0), (V{"1", "10100", "panda", "0", "1", "大家最近都怪怪的，脾气好暴躁，还乱打人哩…"}));
    EXPECT_EQ(lines.at(5), (V{"6", "10301", "01bosslion", "1", "3", "吼！！！"}));
    EXPECT_EQ(lines.at(7), (V{"8", "10301", "panda", "0", "0", "狮王，你还好嘛？你还认得我吗？"}));
}

// Checks the division of work between a stage's two fields: the first has the transfer point, the
// link onward and the recommended power, while the second has the experience and money and ends
// the stage.
TEST_F(StageTables, StageRowsFollowTheFieldPattern) {
    auto* map = MapInfoMgr::getInstance();
    // Carried through chapters 1 to 5, so the first stage of a chapter must also ask for more than
    // the last stage of the chapter before it.
    int lastPower = 0;
    for (int c = 1; c <= 8; ++c) {
        if (c >= 6) lastPower = 0; // each raid has a curve of its own
        for (int s = 1; s <= 6; ++s) {
            // Chapter 2, stage 3 gives 20300 and 20301.
            int first = c * 10000 + s * 100, second = first + 1;
            auto a = map->getFBData(first), b = map->getFBData(second);
            EXPECT_EQ(a["type"], c <= 5 ? "1" : "2") << first;
            // Its type is already checked above. Leaving here also skips the update of lastPower,
            // which is still 0 when 10200 is reached.
            if (first == 10100) continue; // fought in one field
            EXPECT_EQ(a["transPoint"], "660;130") << first;
            EXPECT_EQ(std::atoi(a["nextFb"].c_str()), second) << first;
            EXPECT_EQ(a["FbExp"], "0") << first;
            EXPECT_EQ(a["getmoney"], "0") << first;
            EXPECT_EQ(b["battlepower"], "0") << second;
            EXPECT_EQ(b["transPoint"], "") << second;
            EXPECT_EQ(b["nextFb"], "0") << second;
            // atoi turns an empty or non-numeric cell into 0, so such a cell fails this check as
            // well.
            EXPECT_GT(std::atoi(b["FbExp"].c_str()), 0) << second;
            EXPECT_GT(std::atoi(b["getmoney"].c_str()), 0) << second;
            int power = std::atoi(a["battlepower"].c_str());
            EXPECT_GT(power, lastPower) << first << ": the recommended fight point rises";
            lastPower = power;
        }
    }
    for (const auto& row : table("Stages")) {
        // Cells 12 and 13 are sendto and AdBox, which hold the same value in each stage row.
        EXPECT_EQ(row[12], "") << row[0];
        EXPECT_EQ(row[13], "0") << row[0];
    }
    // The loop skipped 10100, so its power of 832 is compared with the next stage here.
    EXPECT_GT(std::atoi(map->getFBData(10200)["battlepower"].c_str()), 832);
}

// Follows the references from stage to wave, wave to monster, and monster to strength level and
// animation, then checks partners, bosses and conversations against the same ids.
TEST_F(StageTables, EveryReferenceResolves) {
    auto* map = MapInfoMgr::getInstance();
    auto* strength = MonsterInfoMgr::getInstance();
    auto* partners = PartnerData::getInstance();
    partners->init();

    // The ids are collected from the raw tables, so each reference is tested against rows that are
    // really present.
    std::set<int> waveIds;
    for (int i = 1; i <= 8; ++i)
        for (const auto& row : table("Waves" + std::to_string(i)))
            waveIds.insert(std::atoi(row[0].c_str()));
    std::set<int> monsterIds;
    for (const auto& row : table("Monsters"))
        monsterIds.insert(std::atoi(row[0].c_str()));

    for (const auto& row : table("Stages")) {
        int id = std::atoi(row[0].c_str());
        // Cells 2 to 5 are stage1 to stage4. "0" marks a level that is not used; any other cell
        // must name at least one wave, as "516;517;518" names three.
        for (int level = 2; level <= 5; ++level) {
            if (row[level] == "0") continue;
            auto waves = Qeb_Utility::split_i(row[level], ";");
            EXPECT_FALSE(waves.empty()) << id;
            for (int w : waves)
                EXPECT_TRUE(waveIds.count(w)) << "stage " << id << " names wave " << w;
        }
        if (!row[8].empty()) {
            auto cell = Qeb_Utility::split_i(row[8], ";");
            // An assertion rather than an expectation, because cell[0] and cell[1] are read next.
            ASSERT_EQ(cell.size(), 2u) << id;
            int partner = cell[0];
            // The tens digit is the chapter, 1 to 5, and the last digit is 1 or 2: 52 passes,
            // while 13 and 61 fail.
            EXPECT_TRUE(partner / 10 >= 1 && partner / 10 <= 5 && (partner % 10 == 1 || partner % 10 == 2))
                << id;
            EXPECT_FALSE(partners->getPartnerInfo(partner).empty()) << id;
            EXPECT_TRUE(cell[1] >= 1 && cell[1] <= 100) << id;
        }
    }
    for (int w : waveIds) {
        auto row = map->getMonsterGroup(w);
        auto members = Qeb_Utility::split_i(row["monsterID"], "|");
        auto positions = Qeb_Utility::split(row["pos"], "|");
        EXPECT_FALSE(members.empty()) << w;
        // Places belong to members by index, so a missing or extra place would leave the two lists
        // out of step.
        EXPECT_EQ(members.size(), positions.size()) << "wave " << w;
        // The type check below works both ways. Wave 144 ends in 44, which is not above 90, so
        // none of its members may have type 3; a wave ending in 91 or more may hold nothing else.
        for (int m : members) {
            EXPECT_TRUE(monsterIds.count(m)) << "wave " << w << " names monster " << m;
            // Trap waves hold only traps, and only they hold traps.
            EXPECT_EQ(map->getMonsterData(m)["type"] == "3", w % 100 > 90) << w << " " << m;
        }
        for (const auto& p : positions) {
            auto xy = Qeb_Utility::split_i(p, ";");
            ASSERT_EQ(xy.size(), 2u) << w;
            // Both limits are inclusive. Wave 106 uses the lowest x, -10, and wave 144 reaches the
            // highest x, 900, and the lowest y, 50.
            EXPECT_TRUE(xy[0] >= -10 && xy[0] <= 900) << w << " x " << xy[0];
            EXPECT_TRUE(xy[1] >= 50 && xy[1] <= 256) << w << " y " << xy[1];
        }
    }
    for (int m : monsterIds) {
        auto row = map->getMonsterData(m);
        int level = std::atoi(row["strength"].c_str());
        // The strength cell is a level that must have an entry in MonsterInfoMgr.
        EXPECT_FALSE(strength->getMosterStrengthLvDict(level).empty()) << m << " strength " << level;
        EXPECT_TRUE(kArmatures.count(row["monsterPic"])) << m << " " << row["monsterPic"];
        EXPECT_TRUE(row["type"] == "1" || row["type"] == "2" || row["type"] == "3") << m;
        EXPECT_EQ(row["treasureBox"], "") << m;
        // Only this direction is checked: a trap's id must end in 91 or 92, as 1291 does.
        if (row["type"] == "3") {
            EXPECT_TRUE(m % 100 == 91 || m % 100 == 92) << m;
        }
    }
    // The bosses of stages 3 and 6 of each story chapter are the partners of the same chapter.
    for (int c = 1; c <= 5; ++c)
        for (int n = 1; n <= 2; ++n) {
            // n = 1 stands for stage 3 and n = 2 for stage 6. Chapter 1 with n = 2 gives boss
            // 1603, whose picture must be that of partner 12.
            int boss = c * 1000 + n * 300 + 3;
            auto row = map->getMonsterData(boss);
            EXPECT_EQ(row["type"], "2") << boss;
            EXPECT_EQ(row["monsterPic"], partners->getPartnerInfo(c * 10 + n)["PartnerDB"]) << boss;
        }
    // Chapters 6 to 8 have no partners to match, so only the boss type is checked.
    for (int boss : {6303, 6603, 7303, 7603, 8303, 8603})
        EXPECT_EQ(map->getMonsterData(boss)["type"], "2") << boss;
    // Every story and raid stage's last field ends on its boss (stages 3 and 6).
    for (int c = 1; c <= 8; ++c)
        for (int s : {3, 6}) {
            auto row = map->getFBData(c * 10000 + s * 100 + 1);
            std::string last;
            // Walks back from stage4 to the last level in use. For 10301, stage4 is "0", so stage3
            // with "137;109" is taken; its final wave is 109, whose first member must be 1303.
            for (int level = 4; level >= 1 && last.empty(); --level) {
                auto cell = row["stage" + std::to_string(level)];
                if (cell != "0") last = cell;
            }
            auto waves = Qeb_Utility::split_i(last, ";");
            ASSERT_FALSE(waves.empty());
            auto members = Qeb_Utility::split_i(map->getMonsterGroup(waves.back())["monsterID"], "|");
            EXPECT_EQ(members.at(0), c * 1000 + s * 100 + 3) << c << "-" << s;
        }
    // Conversations are spoken by the panda or a boss, in fields that exist.
    const std::set<int> fields = {90000, 10100, 10300, 10301, 10600, 10601, 20100, 20301, 20601,
                                  30100, 30301, 30600, 30601, 40100, 40300, 40301, 40600, 40601,
                                  50100, 50301, 50400, 50401, 50500, 50501, 50600, 50601};
    // Compared as a set with the list above, so a listed field without lines fails, and so does a
    // line in a field that is not listed.
    std::set<int> spoken;
    for (const auto& row : table("StageConversations")) {
        spoken.insert(std::atoi(row[1].c_str()));
        EXPECT_TRUE(row[2] == "panda" ||
                    (kArmatures.count(row[2]) && row[2].find("boss") != std::string::npos))
            << row[0];
        // The flag must agree with the speaker: "0" for the panda and "1" for a boss.
        EXPECT_EQ(row[3], row[2] == "panda" ? "0" : "1") << row[0];
        EXPECT_FALSE(row[5].empty()) << row[0];
    }
    EXPECT_EQ(spoken, fields);
}

// An appear time is a level counted from 1, or 0 for a line shown after the last level. Each one
// must fit the field it belongs to.
TEST_F(StageTables, AppearTimesMatchTheFieldsLevels) {
    auto* map = MapInfoMgr::getInstance();
    for (const auto& row : table("StageConversations")) {
        int field = std::atoi(row[1].c_str());
        int appear = std::atoi(row[4].c_str());
        // Must come before the two getters below, which take no field and answer for the current
        // one.
        map->setCurFBID(field);
        int levels = map->getFubenMaxStage();
        EXPECT_LE(appear, levels) << row[0];
        // A first field ends at its transfer point, where no closing dialogue is shown.
        if (map->getNextFBID() != 0) {
            EXPECT_NE(appear, 0) << row[0];
        }
        // A boss speaks on its level, the last one, or after its defeat.
        if (row[2] != "panda" && field % 100 == 1 && field / 100 % 10 % 3 == 0 && field / 10000 <= 5 &&
            row[2] == map->getMonsterData(field / 10000 * 1000 + field / 100 % 10 * 100 + 3)["monsterPic"]) {
            // Reached only for the stage's own boss. Field 10301 gives chapter 1 and stage 3, so
            // the speaker is compared with the picture of monster 1303; another boss speaking
            // there is not held to this rule.
            EXPECT_TRUE(appear == levels || appear == 0) << row[0];
        }
    }
    // Each time appears once however many lines share it, and 0 is kept in the set.
    EXPECT_EQ(map->getStoryConversationAppearTime(10301), (std::set<int>{0, 3}));
}

// Runs the generator into a temporary folder and compares its files with the shipped ones. An edit
// made by hand in a shipped table fails here, so changes belong in gen_stages.py.
TEST_F(StageTables, TablesAreWhatTheGeneratorWrites) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    fs::path out = fs::temp_directory_path() /
                   ("panda-gen-stages-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    "-" + std::to_string(std::rand()));
    // The quotes keep paths with spaces as single arguments in the shell.
    std::string cmd =
        "python3 \"" PANDA_SOURCE_DIR "/tools/tables/gen_stages.py\" --out \"" + out.string() + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    for (const char* name : kBattleTables) {
        fs::path generated = out / (std::string(name) + ".json");
        fs::path shipped = fs::path(PANDA_SOURCE_DIR) / "game" / "data" / (std::string(name) + ".json");
        ASSERT_TRUE(fs::exists(generated)) << name;
        // The file contents are compared as text, so a difference in spacing or row order fails
        // just like a changed value.
        EXPECT_EQ(readFile(generated), readFile(shipped))
            << name << ".json differs from what gen_stages.py writes";
    }
    // With an error code remove_all reports trouble without throwing, so a folder that can't be
    // deleted does not fail the test.
    std::error_code ec;
    fs::remove_all(out, ec);
}
