// The catalogue tables as compiled in: their sizes, that every id one table names exists in the
// table it points to, and that the equipment tables are what the generator writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/TableLoader.h"
#include "game/foundation/Qeb_Utility.h"
#include "game/foundation/StringTable.h"
#include "game/frontend/AchievementData.h"
#include "game/frontend/FreeRewardData.h"
#include "game/frontend/StoreData.h"
#include "game/frontend/Task.h"
#include "game/partners/PartnerData.h"
#include "game/profile/EquipData.h"
#include "game/profile/ItemMgr.h"

namespace {

// Table cells are kept as text. atoi gives 0 for text that does not start with a number and
// reports no error, so a bad cell shows up only when a check rejects the 0.
int num(const std::string& text) {
    return std::atoi(text.c_str());
}

// An equipment tier has 4 kinds x 4 qualities x 12 levels = 192 rows; the fifth table adds 12
// special pieces and so has 204. A table that gains or loses rows or columns on purpose needs its
// numbers changed here too.
TEST(CatalogueTables, RowsAndCellsOfEveryTable) {
    struct Case {
        const char* name;
        size_t rows, cells;
    };
    // The achievements table holds the 47 achievements of the eleven groups.
    const std::vector<Case> cases = {
        {"EquipTier1", 192, 6}, {"EquipTier2", 192, 6},  {"EquipTier3", 192, 6}, {"EquipTier4", 192, 6},
        {"EquipTier5", 204, 6}, {"Items", 36, 3},        {"Skills", 4, 12},      {"Partners", 10, 17},
        {"Tasks", 10, 6},       {"Achievements", 47, 7}, {"FreeRewards", 20, 3}, {"Store", 3, 2},
    };
    for (const auto& c : cases) {
        auto table = game::data::loadEmbeddedTable(c.name);
        // The table is dereferenced below, so one that fails to load has to end the test here.
        ASSERT_TRUE(table.has_value()) << c.name;
        EXPECT_EQ(table->size(), c.rows) << c.name;
        std::set<std::string> keys;
        for (const auto& row : *table) {
            EXPECT_EQ(row.size(), c.cells) << c.name << " " << (row.empty() ? "" : row[0]);
            if (!row.empty()) {
                // The first cell is the row's key. insert() reports false in second when the key
                // was already there, which names the repeated row.
                EXPECT_TRUE(keys.insert(row[0]).second) << c.name << " repeats " << row[0];
            }
        }
    }
}

TEST(CatalogueTables, EachTierTableHoldsItsPiecesInIdOrder) {
    for (int tier = 1; tier <= 5; ++tier) {
        std::vector<int> expected;
        // The nested loops count up in id order: tier 3, kind 1, quality 2, level 1 gives 30000 +
        // 1000 + 200 + 1 = 31201, and level 12 is followed by level 1 of the next quality.
        for (int kind = 1; kind <= 4; ++kind)
            for (int quality = 1; quality <= 4; ++quality)
                for (int level = 1; level <= 12; ++level)
                    expected.push_back(tier * 10000 + kind * 1000 + quality * 100 + level);
        // The special pieces 92201 to 92212 sit at the end of the fifth table although their ids
        // begin with 9.
        if (tier == 5)
            for (int level = 1; level <= 12; ++level)
                expected.push_back(92200 + level);
        auto table = game::data::loadEmbeddedTable("EquipTier" + std::to_string(tier));
        ASSERT_TRUE(table.has_value());
        std::vector<int> ids;
        for (const auto& row : *table)
            ids.push_back(num(row[0]));
        // Comparing whole lists catches a missing, repeated, foreign or misplaced id at once.
        EXPECT_EQ(ids, expected) << tier;
    }
    EquipData::getInstance()->init();
    // Four tables of 192 and one of 204 make 972. Two tables sharing an id would also lower a
    // count kept by id.
    EXPECT_EQ(EquipData::getInstance()->getEquipDataLength(), 972);
}

class CatalogueIntegrity : public ::testing::Test {
protected:
    // The checks follow ids from one table into another, so all the tables are loaded before any
    // test body runs.
    void SetUp() override {
        StringTable::getInstance()->init();
        EquipData::getInstance()->init();
        ItemMgr::getInstance()->init();
        PartnerData::getInstance()->init();
        Task::getInstance()->init();
        StoreData::getInstance()->init();
        FreeRewardData::getInstance()->init();
        AchievementData::getInstance()->init();
    }
    void TearDown() override { StringTable::destroyInstance(); }

    // The item table answers an unknown id with an empty record, so emptiness is the test for
    // existence.
    static bool isItem(int id) { return !ItemMgr::getInstance()->getItemInfo(id).empty(); }
    static bool isEquip(int id) { return EquipData::getInstance()->hasEquip(id); }
};

TEST_F(CatalogueIntegrity, EveryItemNamesWhatExists) {
    for (const auto& [key, item] : ItemMgr::getInstance()->getItemData()) {
        const int type = num(item.at("type"));
        const std::string& desc = item.at("desc");
        // What desc holds depends on the type: a list of contents, a fixed "1", a skill number, or
        // the id of a piece or partner.
        switch (type) {
        case ItemMgr::kTypePack: {
            // A pack lists id|count pairs joined by semicolons, so "90001|3;90003|500" is three of
            // item 90001 and 500 of item 90003.
            auto contents = Qeb_Utility::strToMap_i(desc, ";", "|");
            EXPECT_FALSE(contents.empty()) << key;
            for (const auto& [contained, count] : contents) {
                EXPECT_TRUE(isItem(contained) || isEquip(contained)) << key << " holds " << contained;
                // The key is text and the contained id a number, so the id is turned into text for
                // the comparison.
                EXPECT_NE(std::to_string(contained), key) << key << " holds itself";
                EXPECT_GT(count, 0) << key;
            }
            break;
        }
        case ItemMgr::kTypeGold:
        case ItemMgr::kTypeCounted:
            EXPECT_EQ(desc, "1") << key;
            break;
        case ItemMgr::kTypeSkill:
            // Skills are numbered from 1 here, up to 6. Text that is no number becomes 0 and fails
            // this lower bound.
            EXPECT_GE(num(desc), 1) << key;
            EXPECT_LE(num(desc), 6) << key;
            break;
        case ItemMgr::kTypeEquip:
            EXPECT_TRUE(isEquip(num(desc))) << key << " gives " << desc;
            break;
        case ItemMgr::kTypePartner:
            EXPECT_FALSE(PartnerData::getInstance()->getPartnerInfo(num(desc)).empty()) << key;
            break;
        default:
            // A type without a case above fails, so a new item type cannot enter the table without
            // a rule for its desc.
            ADD_FAILURE() << key << " has type " << type;
        }
    }
}

TEST_F(CatalogueIntegrity, TaskPacksHoldTheShownGoldAndBottles) {
    auto tasks = Task::getInstance()->getTaskData();
    ASSERT_EQ(tasks.size(), 10u);
    for (const auto& [number, task] : tasks) {
        // The record of an unknown pack id is empty, and at() below then throws, which fails the
        // test.
        auto pack = ItemMgr::getInstance()->getItemInfo(num(task.at("itemid")));
        ASSERT_EQ(pack.at("type"), "0") << number;
        std::map<int, int> expected;
        // An amount of zero must be left out of the pack, not listed with count 0. The maps are
        // compared whole, so a pack holding anything beyond the shown bottles and gold fails as
        // well.
        if (num(task.at("items")) > 0) expected[90001] = num(task.at("items"));
        if (num(task.at("coins")) > 0) expected[90003] = num(task.at("coins"));
        EXPECT_EQ(Qeb_Utility::strToMap_i(pack.at("desc"), ";", "|"), expected) << number;
    }
}

TEST_F(CatalogueIntegrity, AchievementEquipmentRewardsAreRealPieces) {
    int pieces = 0;
    for (const auto& [id, row] : AchievementData::getInstance()->getAchievementData()) {
        const int type = num(row.at("type"));
        // The type cell has two uses: two reserved values mean gold or experience, and any other
        // number is the id of the piece given.
        if (type == AchievementData::kRewardGold || type == AchievementData::kRewardExp) continue;
        EXPECT_TRUE(isEquip(type)) << id << " gives " << type;
        ++pieces;
    }
    // The count keeps the test from passing on an empty table, where the loop would check nothing.
    EXPECT_EQ(pieces, 11);
}

TEST_F(CatalogueIntegrity, StoreGoodsAndTreasuresAreRealItems) {
    int goods = 0;
    for (int tab = 0; tab < StoreData::kTabCount; ++tab) {
        for (const auto& good : StoreData::getInstance()->getStoreLabelItemList(tab)) {
            EXPECT_TRUE(isItem(num(good.at("itemID")))) << good.at("itemID");
            EXPECT_FALSE(StringTable::getString(num(good.at("strID"))).empty()) << good.at("strID");
            ++goods;
        }
    }
    // Without this total, tabs that came back empty would pass unnoticed.
    EXPECT_EQ(goods, 2);
    for (const auto& [row, reward] : FreeRewardData::getInstance()->getData()) {
        EXPECT_TRUE(isItem(num(reward.at("itemID")))) << row;
    }
}

TEST(EquipmentGenerator, RegeneratesTheCheckedInTables) {
    // The shell returns a non-zero status when python3 cannot be started; the test is then
    // skipped, not failed.
    if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    const auto out = std::filesystem::temp_directory_path() /
                     ("panda-equip-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                      "-" + std::to_string(std::rand()));
    // The generator writes into a directory of its own, so the checked-in tables are only read.
    std::filesystem::create_directories(out);
    // The quotes keep a path with spaces together as one argument.
    const std::string command = std::string("python3 \"") + PANDA_SOURCE_DIR +
                                "/tools/tables/gen_equipment.py\" --out \"" + out.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    auto read = [](const std::filesystem::path& path) {
        // Binary mode leaves line endings untouched, so the comparison is byte for byte. A file
        // that cannot be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    for (int tier = 1; tier <= 5; ++tier) {
        const std::string name = "EquipTier" + std::to_string(tier) + ".json";
        const std::string generated = read(out / name);
        // If both files were missing, two empty strings would compare equal below; this check
        // rules that out.
        EXPECT_FALSE(generated.empty()) << name;
        EXPECT_EQ(generated, read(std::filesystem::path(PANDA_SOURCE_DIR) / "game" / "data" / name))
            << name
            << " differs from what tools/tables/gen_equipment.py writes: run it and commit the tables";
    }
    // With an error code passed in, a failed clean-up does not throw and so cannot fail the test.
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
}

} // namespace
