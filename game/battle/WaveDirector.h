#pragma once
// The levels and waves of one battle field, read from the stage catalogue: which monsters each
// wave of each level brings and where they stand (a level's first wave also brings the traps of
// the trap table), which level and wave are being fought, and what clearing a wave leads to.
// Owned by the battle scene, which runs the scrolling and keeps the fighter lists; the director
// keeps the count, places each member of a wave, says when a level's story talk is due and where
// the transfer point stands.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {
class Node;
}
class Monster;
class Partner;
class Player;

class WaveDirector {
public:
    struct Wave {
        std::vector<int> monsters;           // monster ids
        std::vector<engine::Vec2> positions; // where each stands (800, 150 when the row has none)
        std::vector<int> kinds;              // AvatarBase::AvatarType of each, -1 without a row
    };
    // What the battle does once the enemy list of the current wave is empty.
    enum class Next {
        NEXT_WAVE,  // nextWave() was taken: place its monsters
        NEXT_LEVEL, // the go arrow: the hero walks on to the next level
        FIELD_END,  // the last level is cleared: the transfer point or the end of the stage
    };

    // Reads the levels of field stageId from MapInfoMgr (its current field's level count).
    void load(int stageId);
    // The same for a given number of levels.
    void load(int stageId, int levels);

    [[nodiscard]] int getCurLevelIndex() const { return _curLevelIndex; }
    [[nodiscard]] int getLastLevelIndex() const { return _lastLevelIndex; }
    [[nodiscard]] int getWaveNumber() const { return _waveNumber; }
    // Waves of a level (traps of the first wave included); 0 outside the field.
    [[nodiscard]] int getWaveCount(int levelIndex) const;
    [[nodiscard]] const std::vector<std::vector<std::vector<int>>>& getLevelMonsters() const {
        return _levelMonsters;
    }
    [[nodiscard]] const std::vector<std::vector<std::vector<engine::Vec2>>>& getLevelPositions() const {
        return _levelPositions;
    }
    // The current wave of a level; null when the wave number is past its waves.
    [[nodiscard]] const Wave* wave(int levelIndex) const;

    // After a cleared wave: NEXT_WAVE (the wave number has moved on) while the level has more.
    [[nodiscard]] Next afterWaveCleared();
    // The hero reached the next level: its first wave.
    void enterNextLevel();

    // One member of a wave of level levelIndex, created and placed: a trap on background (500
    // further on for each level after the first, above the field's pictures), a monster or boss
    // on field. A member that is neither (no monster row) is not placed: monster is null.
    struct Placed {
        Monster* monster = nullptr;
        bool trap = false;
    };
    static Placed placeMonster(int monsterId, const engine::Vec2& position, int levelIndex,
                               engine::Node* field, engine::Node* background);
    // Whether the story talk of field stageId at level (0 the field's end) is shown: the stage has
    // one there and has not been won yet (the tutorial as highest won counts as none).
    [[nodiscard]] static bool storyDue(int stageId, int level);
    // The field's last level is cleared: the level count goes back to 0 and the transfer point's
    // place comes back (x 0 or less when the field has none).
    [[nodiscard]] static engine::Vec2 endField();

    // The transfer point to the stage's second field, playing its loop, added to field at point
    // (its bottom-left); its box (a third of its width, a quarter of its height, 70 below its
    // middle) is what the hero steps on. A layout without a size gets 150 x 200.
    static engine::Node* addTransPoint(engine::Node* field, const engine::Vec2& point);
    // Recorded as each wave is cleared, for the result and for the second field to go on from:
    // the battle frames so far, the hero's health (when there is a hero) and the combo.
    static void recordProgress(int frames, const Player* hero, int combo);
    // The hero stepped onto it: the partners' health is stored and the second field loads.
    static void enterSecondField(const std::vector<Partner*>& partners);
    // What a field goes on with from the one before it (all zero on a first field): the combo and
    // the battle frames so far; when the frames are past 0 the hero (if any) gets back the health
    // recorded at the transfer point.
    struct CarryOver {
        int combo = 0;
        int frames = 0;
    };
    [[nodiscard]] static CarryOver carryOver(Player* hero);
    // Whether monster is one of the wave's fighting enemies.
    [[nodiscard]] static bool fights(const std::vector<engine::RefPtr<Monster>>& enemies,
                                     const Monster& monster);
    // A monster of the wave fell: it leaves the enemy list (logged with its place in it).
    static void removeFallen(std::vector<engine::RefPtr<Monster>>& enemies, const Monster& monster);
    // A boss fell: the stage's own music comes back and every boss of the wave is recorded as
    // beaten.
    static void bossDefeated(int stageId, const std::vector<engine::RefPtr<Monster>>& enemies);
    // The traps' tick: each trap of the field (a copy of the list, as a trap may go while they
    // strike) aims at the hero and strikes in the current level. The fighter lists and the level
    // are read again for each trap, as the one before may have felled someone.
    void trapsAttack(const std::vector<engine::RefPtr<Monster>>& traps, Player* const& hero,
                     const std::vector<engine::RefPtr<Partner>>& partners,
                     const std::vector<engine::RefPtr<Monster>>& enemies) const;

private:
    std::vector<std::vector<Wave>> _levels;
    std::vector<std::vector<std::vector<int>>> _levelMonsters;
    std::vector<std::vector<std::vector<engine::Vec2>>> _levelPositions;
    int _curLevelIndex = 0;
    int _lastLevelIndex = 0;
    int _waveNumber = 1;
};
