/*
 * Checks the partner catalogue: its ten rows cell by cell, the arithmetic built on them, and how
 * lookups and loading treat odd input. The catalogue is a singleton, so the fixture calls init()
 * before each test. Rows come back as maps from column name to text, and num() turns a cell into a
 * number where one is needed. The last test loads extra rows into the shared catalogue, so a test
 * that runs after it relies on init() to bring back the ten.
 */
#include "game/partners/PartnerData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A missing column throws from at() and so fails the test, while an empty or non-numeric cell
// quietly reads as 0.
int num(const PartnerData::Record& r, const char* key) {
    return std::atoi(r.at(key).c_str());
}

class PartnerDataTest : public ::testing::Test {
protected:
    void SetUp() override { PartnerData::getInstance()->init(); }
    PartnerData* partners = PartnerData::getInstance();
};

TEST_F(PartnerDataTest, TheTenPartnersWithTheirNumbers) {
    struct Row {
        int id;
        const char* pic;
        const char* db;
        int price, hpm, atkm, defm, strength1, strength2;
        const char* skill1;
        const char* skill2;
    };
    const std::vector<Row> rows = {
        {11, "boss01icon", "01bosslion", 60000, 85, 90, 20, 70, 50, "狮子吼", "连续爪击"},
        {12, "boss02icon", "01bosssheep", 60000, 80, 85, 17, 100, 30, "荆棘刺", "群体补血"},
        {21, "boss03icon", "02bosssnake", 80000, 75, 100, 17, 180, 60, "雷电之球", "广域落雷"},
        {22, "boss04icon", "02bossturtle", 80000, 100, 60, 25, 150, 100, "践踏", "地震"},
        {31, "boss05icon", "03bosspangolin", 100000, 90, 80, 25, 150, 20, "音速狂飙", "单体防御提升"},
        {32, "boss06icon", "03bosssixfish", 100000, 80, 120, 15, 80, 30, "斜线大火球", "单体爆击率提升"},
        {41, "boss07icon", "04bosseagle", 120000, 80, 130, 18, 85, 70, "小龙卷风", "大龙卷风"},
        {42, "boss08icon", "04bossbear", 120000, 110, 110, 22, 100, 30, "连续爪击", "单体攻击提升"},
        {51, "boss09icon", "05bossbigface", 300000, 125, 85, 30, 200, 30, "盾牌撞击", "团体防御提升"},
        {52, "boss10icon", "05bossgirl", 200000, 120, 150, 15, 75, 100, "飞石攻击", "眼睛光线"},
    };
    ASSERT_EQ(partners->getPartnerDataLength(), 10);
    for (const auto& r : rows) {
        auto info = partners->getPartnerInfo(r.id);
        // The size is asserted first, so a row with missing columns stops the test here with its
        // id instead of throwing from at() below.
        ASSERT_EQ(info.size(), 16u) << r.id;
        EXPECT_EQ(info.at("PartnerPic"), r.pic);
        EXPECT_EQ(info.at("PartnerDB"), r.db);
        EXPECT_EQ(num(info, "Price"), r.price) << r.id;
        EXPECT_EQ(num(info, "HPM"), r.hpm) << r.id;
        EXPECT_EQ(num(info, "ATKM"), r.atkm) << r.id;
        EXPECT_EQ(num(info, "DEFM"), r.defm) << r.id;
        EXPECT_EQ(num(info, "Strength1"), r.strength1) << r.id;
        EXPECT_EQ(num(info, "Strength2"), r.strength2) << r.id;
        EXPECT_EQ(info.at("Skill1"), r.skill1);
        EXPECT_EQ(info.at("Skill2"), r.skill2);
        // The icon number is the id followed by 1, such as 211 for partner 21. The lion is the
        // exception with 112.
        EXPECT_EQ(num(info, "Skill1_icon"), r.id * 10 + (r.id == 11 ? 2 : 1));
        EXPECT_EQ(info.at("CoinType"), "0");
    }
    auto lion = partners->getPartnerInfo(11);
    EXPECT_EQ(lion.at("Intro"), "近战型。个性沉稳的森林之王，能给予主角最佳方向。");
    EXPECT_EQ(lion.at("SIntro2"), "挥舞利爪向前方连续攻击，以50%的伤害攻击5次并带有击退效果");
    EXPECT_EQ(partners->getPartnerInfo(52).at("Intro"),
              "攻击型。超强力输出。口头禅是「我只是个小女孩啊」。出现于5-6关，有一定机率获得。");
}

// The formulas are written out here and fed from the rows, so a changed multiplier in the
// catalogue shows up without the level manager taking part.
TEST_F(PartnerDataTest, StatisticsAndPricesByLevelFromTheMultipliers) {
    // Hit points ((L × 1000) + 10000) × HPM / 100, attack ATKM × (L × 35 + 215) / 100, and the
    // level-up price from Price / 1500 × 100 with a fifth more for every level above 1.
    auto hp = [](const PartnerData::Record& r, int level) {
        // Multiplies before dividing, so only the final result is cut: 11000 × 85 / 100 = 9350 for
        // the lion at level 1.
        return (level * 1000 + 10000) * num(r, "HPM") / 100;
    };
    auto attack = [](const PartnerData::Record& r, int level) {
        return num(r, "ATKM") * (level * 35 + 215) / 100;
    };
    auto price = [](const PartnerData::Record& r, int level) {
        // Divides first on purpose: 80000 / 1500 is cut to 53, which gives 5300. Multiplying first
        // would give 5333.
        const int base = num(r, "Price") / 1500 * 100;
        // Levels 0 and 1 share the base price. The snake's step is 5300 / 5 = 1060, so level 2
        // costs 6360.
        return level <= 1 ? base : base + (level - 1) * (base / 5);
    };
    auto lion = partners->getPartnerInfo(11);
    EXPECT_EQ(hp(lion, 1), 11 * 850);
    EXPECT_EQ(attack(lion, 1), 225);
    EXPECT_EQ(price(lion, 0), 4000);
    EXPECT_EQ(price(lion, 1), 4000);
    EXPECT_EQ(price(lion, 2), 4800);
    auto snake = partners->getPartnerInfo(21);
    EXPECT_EQ(price(snake, 1), 5300);
    EXPECT_EQ(price(snake, 2), 5300 + 1060);
}

TEST_F(PartnerDataTest, UnknownIdsGiveAnEmptyRowAndTheCatalogueKeepsItsSize) {
    EXPECT_TRUE(partners->getPartnerInfo(13).empty());
    EXPECT_TRUE(partners->getPartnerInfo(0).empty());
    // Indexing the returned map with [] adds an empty cell where at() would throw, and the empty
    // text reads as 0.
    EXPECT_EQ(std::atoi(partners->getPartnerInfo(99)["Price"].c_str()), 0);
    // The failed lookups above must not have added rows for their ids.
    EXPECT_EQ(partners->getPartnerDataLength(), 10);

    auto copy = partners->getPartnerData();
    copy[11]["Price"] = "1";
    EXPECT_EQ(partners->getPartnerInfo(11).at("Price"), "60000");
}

TEST_F(PartnerDataTest, ShortRowsReadAsEmptyCellsAndLaterRowsWin) {
    // Two rows share the id 61 and the second replaces the first, so "a" is gone. Its cells fill
    // the columns in order after the id, and the columns left over exist with empty text.
    partners->initPartnerDict(R"([["61","a"],["61","b","c"]])");
    auto info = partners->getPartnerInfo(61);
    EXPECT_EQ(info.at("PartnerPic"), "b");
    EXPECT_EQ(info.at("PartnerDB"), "c");
    EXPECT_EQ(info.at("CoinType"), "");
    partners->initPartnerDict("not json");
    // Loading adds to the table: ten rows plus 61 make 11. Text that cannot be parsed neither adds
    // nor clears anything.
    EXPECT_EQ(partners->getPartnerDataLength(), 11);
}

} // namespace
