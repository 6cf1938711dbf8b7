/*
 * Checks the equipment records that EquipData answers for an id, together with prices, statistics,
 * quality colours and places. An id is read as tier × 10000 + kind × 1000 + quality × 100 + level,
 * and the sweeping tests build their ids that way. A record is a map of texts, so tests that
 * compare sizes first turn the fields into numbers. Both singletons are initialised before each
 * test, but only the string table is destroyed afterwards. Looking up an unknown id adds a row, so
 * the order of checks matters wherever rows are counted.
 */
#include "game/profile/EquipData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/foundation/StringTable.h"

namespace {

class EquipDataTest : public ::testing::Test {
protected:
    // The string table has to be loaded as well, because the expected tooltips come from its
    // texts.
    void SetUp() override {
        StringTable::getInstance()->init();
        EquipData::getInstance()->init();
    }
    void TearDown() override { StringTable::destroyInstance(); }
    // A missing key throws from at(), while an empty text becomes 0, so a row without a price
    // cannot be told from a price of zero here.
    static int num(const EquipData::Record& r, const char* key) { return std::atoi(r.at(key).c_str()); }
};

// Lists only the fields worth checking for an id; fields left out of the map are not compared.
struct RecordCase {
    int id;
    std::map<std::string, std::string> expected;
};

TEST_F(EquipDataTest, RecordsOfTellingPieces) {
    // The first id, 12101, reads as tier 1, kind 2, quality 1, level 01. Levels keep two digits as
    // text, and at level 12 the strongPrice is 0 while nextLV still names the following number,
    // 11113 for 11112.
    const std::vector<RecordCase> cases = {
        {12101,
         {{"id", "12101"},
          {"name", "红犀大衣"},
          {"type", "2"},
          {"quality", "1"},
          {"level", "01"},
          {"nextLV", "12102"},
          {"strongPrice", "40"},
          {"salePrice", "20"},
          {"hp", "340"},
          {"defense", "1"},
          {"damage", "0"},
          {"repel", "0"},
          {"tooltip0", "红犀大衣 LV 01"},
          {"tooltip1", "生命+340 防御+1%"}}},
        {11101,
         {{"name", "黑鹰之骨"},
          {"strongPrice", "80"},
          {"salePrice", "40"},
          {"damage", "34"},
          {"hp", "0"},
          {"tooltip1", " 攻击+34"}}},
        {11109, {{"nextLV", "11110"}, {"level", "09"}}},
        {11112,
         {{"nextLV", "11113"},
          {"strongPrice", "0"},
          {"salePrice", "6149"},
          {"damage", "41"},
          {"tooltip0", "黑鹰之骨 LV 12"},
          {"tooltip1", " 攻击+41"}}},
        {13101,
         {{"name", "奇洛萨葫芦"},
          {"strongPrice", "120"},
          {"salePrice", "60"},
          {"hp", "68"},
          {"damage", "10"},
          {"tooltip1", "生命+68 攻击+10"}}},
        {14101,
         {{"name", "月亮符石"},
          {"strongPrice", "160"},
          {"salePrice", "80"},
          {"repel", "9"},
          {"hp", "0"},
          {"tooltip1", "9%机率，攻击时击退目标"}}},
        {34101,
         {{"name", "火焰符石"},
          {"strongPrice", "640"},
          {"salePrice", "320"},
          {"recoveryHP", "1"},
          {"tooltip1", "每4秒恢复 1%生命"}}},
        {53412,
         {{"name", "传奇符文石"},
          {"strongPrice", "0"},
          {"salePrice", "73794"},
          {"hp", "11520"},
          {"damage", "1800"},
          {"quality", "4"},
          {"level", "12"}}},
        {92201,
         {{"name", "红犀大衣"}, {"strongPrice", "40"}, {"salePrice", "20"}, {"hp", "420"}, {"defense", "2"}}},
        {92205,
         {{"type", "2"},
          {"quality", "2"},
          {"hp", "450"},
          {"defense", "2"},
          {"tooltip1", "生命+450 防御+2%"}}},
    };
    for (const auto& c : cases) {
        auto info = EquipData::getInstance()->getEquipInfo(c.id);
        for (const auto& [key, value] : c.expected) {
            // Stops the test with the id and key in the message, where at() on the next line would
            // throw without naming either.
            ASSERT_TRUE(info.count(key)) << c.id << " " << key;
            EXPECT_EQ(info.at(key), value) << c.id << " " << key;
        }
    }
}

// Kind 4 grants a different statistic in each tier, and the other seven stay at "0". A rune that
// granted two, or the wrong one, would fail one of the checks on the count and on the named
// statistic.
TEST_F(EquipDataTest, EveryRuneTierGrantsItsOwnStatistic) {
    const std::vector<std::pair<int, std::string>> runes = {
        {14101, "repel"}, {24101, "sleep"}, {34101, "recoveryHP"}, {44101, "cd"}, {54101, "damageP"}};
    // Runs parallel to the runes above: entry i is the text number for rune i, so 34101 goes with
    // 1011.
    const std::vector<int> texts = {1009, 1010, 1011, 1012, 1013};
    for (size_t i = 0; i < runes.size(); ++i) {
        auto info = EquipData::getInstance()->getEquipInfo(runes[i].first);
        int granted = 0;
        for (const char* stat :
             {"hp", "damage", "defense", "repel", "sleep", "recoveryHP", "cd", "damageP"}) {
            // Compares texts, so an empty statistic would also count as granted.
            if (info.at(stat) != "0") ++granted;
        }
        EXPECT_EQ(granted, 1) << runes[i].first;
        EXPECT_NE(info.at(runes[i].second), "0") << runes[i].first;
        // Rebuilds the tooltip from the rune's own value: 34101 has recoveryHP "1", which text
        // 1011 turns into "每4秒恢复 1%生命".
        EXPECT_EQ(info.at("tooltip1"), StringTable::getString(texts[i], info.at(runes[i].second).c_str()));
    }
}

TEST_F(EquipDataTest, AnIdWithoutARowIsStillAnswered) {
    auto* equip = EquipData::getInstance();
    // Taken before the first lookup, since asking for an unknown id adds a row and would shift the
    // count.
    const int before = equip->getEquipDataLength();
    // Levels end at 12, so 11113 is the first id past the weapon's last row. The rest of the test
    // means nothing if that row exists.
    ASSERT_FALSE(equip->hasEquip(11113));

    auto weapon = equip->getEquipInfo(11113);
    EXPECT_EQ(weapon.at("name"), "");
    EXPECT_EQ(weapon.at("strongPrice"), "");
    EXPECT_EQ(weapon.at("salePrice"), "");
    // Type, level and next id are worked out from the id alone: 11113 gives kind 1, level 13 and
    // 11114. Name and prices need a row and stay empty.
    EXPECT_EQ(weapon.at("type"), "1");
    EXPECT_EQ(weapon.at("level"), "13");
    EXPECT_EQ(weapon.at("nextLV"), "11114");
    // The kind's statistic reads the missing parameter: empty, yet its tooltip part shows.
    EXPECT_EQ(weapon.at("damage"), "");
    EXPECT_EQ(weapon.at("hp"), "0");
    EXPECT_EQ(weapon.at("tooltip0"), " LV 13");
    EXPECT_EQ(weapon.at("tooltip1"), " 攻击+");
    EXPECT_EQ(std::atoi(weapon.at("damage").c_str()), 0);
    // The empty row is remembered.
    EXPECT_TRUE(equip->hasEquip(11113));
    EXPECT_EQ(equip->getEquipDataLength(), before + 1);

    // Tier 1 of kind 4 uses the repel text, and the missing value leaves only the percent sign in
    // front of it.
    auto rune = equip->getEquipInfo(14113);
    EXPECT_EQ(rune.at("tooltip1"), "%机率，攻击时击退目标");
    // Id 0 has kind 0, which has no statistic of its own, so no tooltip part appears at all.
    auto nothing = equip->getEquipInfo(0);
    EXPECT_EQ(nothing.at("tooltip1"), "");
    EXPECT_EQ(nothing.at("type"), "0");
}

TEST_F(EquipDataTest, TheSameIdTwiceKeepsTheLaterRowAndBrokenTextsAddNothing) {
    auto* equip = EquipData::getInstance();
    // Both rows share one id within a single text. For this kind 1 piece the columns after the
    // name supply strongPrice, salePrice and damage, so the second row must give 4 and 6.
    equip->initEquipDict(R"([["11199","甲","1","2","3",""],["11199","乙","4","5","6",""]])");
    auto info = equip->getEquipInfo(11199);
    EXPECT_EQ(info.at("name"), "乙");
    EXPECT_EQ(info.at("strongPrice"), "4");
    EXPECT_EQ(info.at("damage"), "6");

    const int before = equip->getEquipDataLength();
    // One text is cut off in the middle and the other is an object instead of an array of rows.
    // Neither may add a row, not even for the id that can still be read in it.
    equip->initEquipDict("[[\"19102\",");
    equip->initEquipDict(R"({"19103":[]})");
    EXPECT_EQ(equip->getEquipDataLength(), before);
    EXPECT_FALSE(equip->hasEquip(19102));
}

TEST_F(EquipDataTest, QualityColoursMaxLevelAndPlaces) {
    auto* equip = EquipData::getInstance();
    EXPECT_EQ(equip->getEquipQuality(1), (std::vector<int>{142, 139, 131}));
    EXPECT_EQ(equip->getEquipQuality(2), (std::vector<int>{107, 156, 47}));
    EXPECT_EQ(equip->getEquipQuality(3), (std::vector<int>{83, 137, 185}));
    EXPECT_EQ(equip->getEquipQuality(4), (std::vector<int>{206, 146, 0}));
    // Qualities outside 1 to 4 give an empty list, so a caller must check the size before
    // indexing.
    EXPECT_TRUE(equip->getEquipQuality(0).empty());
    EXPECT_TRUE(equip->getEquipQuality(5).empty());

    // The level digits are replaced by 12 and the rest of the id is kept: 31204 becomes 31212, and
    // an id already at 12 is returned unchanged.
    EXPECT_EQ(equip->getMaxEquipID(31204), 31212);
    EXPECT_EQ(equip->getMaxEquipID(11112), 11112);
    EXPECT_EQ(equip->getMaxEquipID(92201), 92212);

    // Kinds 1 to 4 map to places 0 to 3. Any other kind tried here also gives 0, so place 0 alone
    // does not prove that the kind was 1.
    const std::vector<std::pair<int, int>> places = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {0, 0}, {5, 0}, {-1, 0}};
    for (auto [kind, place] : places)
        EXPECT_EQ(equip->getEquipType(kind), place) << kind;
}

TEST_F(EquipDataTest, PricesFollowTierKindAndLevelButNotQuality) {
    auto* equip = EquipData::getInstance();
    // Entry level - 1 holds the price at that level; the closing 0 belongs to level 12.
    const std::vector<int> tier1Weapon = {80, 140, 245, 428, 750, 1312, 2297, 4020, 7035, 24622, 43089, 0};
    for (int level = 1; level <= 12; ++level) {
        EXPECT_EQ(num(equip->getEquipInfo(11100 + level), "strongPrice"), tier1Weapon[level - 1]) << level;
    }
    // Entry tier - 1 holds the prices at levels 10 and 11, which are the same for all four kinds
    // of a tier.
    const std::vector<std::pair<int, int>> jumps = {
        {24622, 43089}, {49245, 86178}, {98490, 172357}, {147735, 258536}, {196980, 344715}};
    for (int tier = 1; tier <= 5; ++tier) {
        for (int kind = 1; kind <= 4; ++kind) {
            // Tier 3 and kind 2 give 32000; adding 110 then means quality 1, level 10.
            const int base = tier * 10000 + kind * 1000;
            EXPECT_EQ(num(equip->getEquipInfo(base + 110), "strongPrice"), jumps[tier - 1].first) << base;
            EXPECT_EQ(num(equip->getEquipInfo(base + 111), "strongPrice"), jumps[tier - 1].second) << base;
            EXPECT_EQ(num(equip->getEquipInfo(base + 112), "strongPrice"), 0) << base;
            // Levels 10 to 12 share one sale price, so level 10 serves as the reference for all
            // three.
            const int lateSale = num(equip->getEquipInfo(base + 110), "salePrice");
            for (int level = 1; level <= 12; ++level) {
                auto q1 = equip->getEquipInfo(base + 100 + level);
                const int strong = num(q1, "strongPrice");
                const int sale = num(q1, "salePrice");
                if (level <= 9) {
                    // Integer division drops the half: a price of 245 at level 3 sells for 122.
                    EXPECT_EQ(sale, strong / 2) << base + 100 + level;
                    if (level > 1) {
                        const int previous = num(equip->getEquipInfo(base + 99 + level), "strongPrice");
                        // Up to level 9 each price lies strictly between one and a half times and
                        // twice the one before: after 80 the next must be above 120 and below 160,
                        // and it is 140.
                        EXPECT_GT(strong, previous * 3 / 2) << base + 100 + level;
                        EXPECT_LT(strong, previous * 2) << base + 100 + level;
                    }
                } else {
                    EXPECT_EQ(sale, lateSale) << base + 100 + level;
                }
                for (int quality = 2; quality <= 4; ++quality) {
                    auto other = equip->getEquipInfo(base + quality * 100 + level);
                    EXPECT_EQ(other.at("strongPrice"), q1.at("strongPrice"));
                    EXPECT_EQ(other.at("salePrice"), q1.at("salePrice"));
                }
            }
        }
    }
}

TEST_F(EquipDataTest, StatisticsRiseWithQualityAndLevelAndTheNonRunesWithTier) {
    auto* equip = EquipData::getInstance();
    const std::map<int, std::vector<std::string>> statsOfKind = {
        {1, {"damage"}}, {2, {"hp", "defense"}}, {3, {"hp", "damage"}}};
    for (int kind = 1; kind <= 4; ++kind) {
        // Holds the value at quality 4, level 1 of the tier before, and starts again for each
        // kind. A new tier's quality 1, level 1 must already beat it.
        int previousTierBest = 0;
        for (int tier = 1; tier <= 5; ++tier) {
            int previousQualityFirst = 0;
            for (int quality = 1; quality <= 4; ++quality) {
                int previous = 0;
                for (int level = 1; level <= 12; ++level) {
                    const int id = tier * 10000 + kind * 1000 + quality * 100 + level;
                    ASSERT_TRUE(equip->hasEquip(id)) << id;
                    auto info = equip->getEquipInfo(id);
                    // A rune's statistic changes with its tier, so values of different tiers
                    // cannot be compared; kind 4 is therefore left out of the tier checks.
                    const std::string main = kind == 4
                                                 ? std::vector<std::string>{"repel", "sleep", "recoveryHP",
                                                                            "cd", "damageP"}[tier - 1]
                                                 : statsOfKind.at(kind).front();
                    const int value = num(info, main.c_str());
                    EXPECT_GT(value, 0) << id;
                    // Equal neighbours are allowed: 11101 has 34 damage and 11112 has 41, so
                    // eleven steps share seven points and some levels must repeat a value.
                    EXPECT_GE(value, previous) << id;
                    if (level == 1) {
                        EXPECT_GT(value, previousQualityFirst) << id;
                        previousQualityFirst = value;
                        if (kind != 4 && quality == 1) {
                            EXPECT_GT(value, previousTierBest) << id;
                        }
                    }
                    previous = value;
                    if (kind != 4 && quality == 4 && level == 1) previousTierBest = value;
                }
            }
        }
    }
}

} // namespace
