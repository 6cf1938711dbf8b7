// The levels and waves of a field: a level's first wave brings the traps of its trap row, empty
// wave ids are skipped, members without a place stand at (800, 150), and clearing waves walks the
// field wave by wave, level by level, to its end.
#include "game/battle/WaveDirector.h"

#include <gtest/gtest.h>

#include "game/actors/AvatarBase.h"
#include "game/battle/MapInfoMgr.h"

namespace {

using game::data::Table;

class WaveDirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        MapInfoMgr::Tables t;
        t.stages = Table{{"50100", "1", "101;0;102", "103", "0", "0"}};
        t.traps = Table{{"50100", "201", "0", "0", "0"}};
        t.monsters = Table{{"5101", "a", "1"}, {"5102", "b", "2"}, {"5103", "c", "1"}, {"5301", "t", "3"}};
        t.waves.assign(8, Table{});
        t.waves[0] = Table{{"101", "5101|5102", "100;120|300;140"},
                           {"102", "5103", ""},
                           {"103", "5199", ""},
                           {"201", "5301", "500;80"}};
        MapInfoMgr::getInstance()->initWithTables(t);
    }
    void TearDown() override { MapInfoMgr::destroyInstance(); }
};

} // namespace

TEST_F(WaveDirectorTest, ReadsTheWavesOfEachLevel) {
    WaveDirector d;
    d.load(50100, 2);
    EXPECT_EQ(d.getLastLevelIndex(), 1);
    EXPECT_EQ(d.getWaveCount(0), 2); // "0" is no wave
    EXPECT_EQ(d.getWaveCount(1), 1);
    EXPECT_EQ(d.getWaveCount(2), 0);
    EXPECT_EQ(d.getWaveCount(-1), 0);

    const WaveDirector::Wave* first = d.wave(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->monsters, (std::vector<int>{5101, 5102, 5301})); // the trap joins the first wave
    EXPECT_EQ(first->positions[1], engine::Vec2(300, 140));
    EXPECT_EQ(first->positions[2], engine::Vec2(500, 80));
    EXPECT_EQ(first->kinds, (std::vector<int>{AvatarBase::AVATAR_MONSTER, AvatarBase::AVATAR_BOSS,
                                              AvatarBase::AVATAR_TRAP}));
    EXPECT_EQ(d.getLevelMonsters()[0][1], (std::vector<int>{5103}));
    EXPECT_EQ(d.getLevelPositions()[0][1][0], engine::Vec2(800, 150)); // no place given
    // A member without a monster row is kept with no kind.
    d.enterNextLevel();
    ASSERT_NE(d.wave(1), nullptr);
    EXPECT_EQ(d.wave(1)->kinds, (std::vector<int>{-1}));
}

TEST_F(WaveDirectorTest, ClearingWavesWalksTheFieldToItsEnd) {
    WaveDirector d;
    d.load(50100, 2);
    EXPECT_EQ(d.getWaveNumber(), 1);
    EXPECT_EQ(d.afterWaveCleared(), WaveDirector::Next::NEXT_WAVE);
    EXPECT_EQ(d.getWaveNumber(), 2);
    EXPECT_EQ(d.afterWaveCleared(), WaveDirector::Next::NEXT_LEVEL);
    EXPECT_EQ(d.afterWaveCleared(), WaveDirector::Next::NEXT_LEVEL); // until the hero walks on
    d.enterNextLevel();
    EXPECT_EQ(d.getCurLevelIndex(), 1);
    EXPECT_EQ(d.getWaveNumber(), 1);
    EXPECT_EQ(d.afterWaveCleared(), WaveDirector::Next::FIELD_END);

    // Loading again starts over.
    d.load(50100, 2);
    EXPECT_EQ(d.getCurLevelIndex(), 0);
    EXPECT_EQ(d.getWaveNumber(), 1);
}
