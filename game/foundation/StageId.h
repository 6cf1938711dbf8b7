#pragma once
// A stage field's id as a value: five digits, chapter (1 to 5 story, 6 to 8 raids), 0, stage
// (1 to 6), 0, field (0 the first, 1 the second); 90000 is the tutorial stage. The stage key
// (field digit 0) names a whole stage in records and selections. Every decoding of an id into
// its parts lives here; everything else asks a StageId. Ids that break the pattern decode by the
// same arithmetic (chapter = id / 10000, stage = the hundreds digit) and answer no to the tests.

#include <cstdlib>
#include <string>

class StageId {
public:
    static constexpr int kTutorial = 90000;
    static constexpr int kFirstRaidChapter = 6;
    static constexpr int kLastRaidChapter = 8;

    constexpr StageId() = default;
    constexpr explicit StageId(int id) : _id(id) {}
    [[nodiscard]] static constexpr StageId tutorial() { return StageId(kTutorial); }
    // chapter, 0, stage, 0, field.
    [[nodiscard]] static constexpr StageId of(int chapter, int stage, int field = 0) {
        return StageId(chapter * 10000 + stage * 100 + field);
    }
    // Stage stage of raid n (1 to 3): chapters 6 to 8.
    [[nodiscard]] static constexpr StageId raid(int n, int stage) {
        return of(kFirstRaidChapter + n - 1, stage);
    }
    // The stage key as the records write it: "%d0%d00" read as a number.
    [[nodiscard]] static StageId fromKeyText(int chapter, int stage) {
        return StageId(std::atoi(keyText(chapter, stage).c_str()));
    }
    [[nodiscard]] static std::string keyText(int chapter, int stage) {
        return std::to_string(chapter) + "0" + std::to_string(stage) + "00";
    }

    [[nodiscard]] constexpr int value() const { return _id; }
    [[nodiscard]] constexpr int chapter() const { return _id / 10000; }
    [[nodiscard]] constexpr int stage() const { return _id / 100 % 10; }
    [[nodiscard]] constexpr int field() const { return _id % 100; }

    [[nodiscard]] constexpr bool isTutorial() const { return _id == kTutorial; }
    [[nodiscard]] constexpr bool isFirstField() const { return field() == 0; }
    // Chapters 6 to 8 are raids 1 to 3; every other id, the tutorial included, is a story stage.
    [[nodiscard]] constexpr bool isRaid() const {
        return !isTutorial() && chapter() >= kFirstRaidChapter && chapter() <= kLastRaidChapter;
    }
    // 1 to 3 for a raid, 0 for a story stage.
    [[nodiscard]] constexpr int raidIndex() const { return isRaid() ? chapter() - kFirstRaidChapter + 1 : 0; }
    // The whole stage of a field (10301 -> 10300); the tutorial stays itself.
    [[nodiscard]] constexpr StageId key() const { return isTutorial() ? *this : of(chapter(), stage()); }
    // A stage key that a record may hold: the tutorial, or chapter 1 to 8, stage 1 to 6, field 0.
    [[nodiscard]] constexpr bool isStageKey() const {
        return isTutorial() || (field() == 0 && _id / 1000 % 10 == 0 && chapter() >= 1 &&
                                chapter() <= kLastRaidChapter && stage() >= 1 && stage() <= 6);
    }

    friend constexpr bool operator==(StageId a, StageId b) { return a._id == b._id; }
    friend constexpr auto operator<=>(StageId a, StageId b) { return a._id <=> b._id; }

private:
    int _id = 0;
};
