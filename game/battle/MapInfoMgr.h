#pragma once
// The stage catalogue: every battle is built from it. It holds the stage fields, the monster kinds,
// the monster waves, the trap rows and the story lines, all read once from the embedded tables,
// plus the little state that says which field is being played, which level of it is being
// fought and whether it is a story stage or a raid.
//
// Stage ids have five digits: chapter (1 to 5 story, 6 to 8 raids), 0, stage (1 to 6), field
// (00 or 01); 90000 is the tutorial. A field is fought level by level ("stage1" to "stage4"), each
// level wave by wave; the first field of a two-field stage ends at a transfer point that leads to
// its second field ("nextFb").

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "game/data/TableLoader.h"

class MapInfoMgr {
public:
    // A table row: column name to text. Unknown columns read as the empty text.
    using Row = std::map<std::string, std::string>;

    // One spoken line of a field, in table order.
    struct StoryLine {
        std::string appearTime; // level number at whose start it is spoken; "0" after the last level
        std::string speaker;    // "panda" or a boss's armature name
        std::string side;       // "0" portrait on the left, "1" on the right
        std::string line;
    };

    // The parsed tables init() works from; a table that did not parse is absent.
    struct Tables {
        std::optional<game::data::Table> stages;
        std::optional<game::data::Table> traps;
        std::optional<game::data::Table> monsters;
        std::vector<std::optional<game::data::Table>> waves; // the eight wave tables
        std::optional<game::data::Table> conversations;
    };

    static MapInfoMgr* getInstance();
    static void destroyInstance();

    // Reads the embedded tables "Stages", "StageTraps", "Monsters", "Waves1" to "Waves8" and
    // "StageConversations".
    void init();
    // Fills the catalogue from parsed tables. A missing table leaves its map empty; the waves are
    // taken only when all eight wave tables are there.
    void initWithTables(const Tables& tables);

    // Copies of one row; an unknown id gives an empty row (and is remembered as one).
    Row getFBData(int id);
    Row getFBTrapData(int id);
    Row getMonsterGroup(int id);
    Row getMonsterData(int id);
    // The lines of a field in table order, and the distinct appear times among them.
    [[nodiscard]] std::vector<StoryLine> getStoryConversation(int id) const;
    [[nodiscard]] std::set<int> getStoryConversationAppearTime(int id) const;

    // Levels of the current field: how many of "stage1" to "stage4" are not "0".
    int getFubenMaxStage();
    // A field that can be fought: a row of the stage table with at least one level naming waves.
    [[nodiscard]] bool isPlayableField(int id) const;
    // The current field's transfer point, (0, 0) when it has none.
    engine::Vec2 getTransPointPos();
    // The field the current field's transfer point leads to, 0 when none.
    int getNextFBID();

    // The stage key of a stage id: its chapter digit, "0", its stage digit, "00" (10301 -> "10300").
    static std::string getStageKey(int id);

    // Starts a battle on field id: it becomes the current field (and the background), the raid
    // type follows from the chapter, a raid uses one of the day's attempts, the host is told the
    // stage key and the loading scene takes over. A field that cannot be fought (no such row, no
    // level) is refused with a log line and nothing changes; false then.
    bool enterFB(int id);
    // The hero stepped onto the transfer point: the current field's "nextFb" becomes current, the
    // first field's background stays, and the loading scene takes over.
    void enterTransFB();

    // What replaces the running scene with the loading scene; until the battle screens set it,
    // entering a field only writes a log line.
    void setSceneChanger(std::function<void()> changer) { _sceneChanger = std::move(changer); }

    [[nodiscard]] int getTransFBID() const { return _transFBID; }
    [[nodiscard]] int getBackgroundFBID() const { return _backgroundFBID; }
    [[nodiscard]] int getCurFBID() const { return _curFBID; }
    void setCurFBID(int id) { _curFBID = id; }
    // The 1-based level being fought; 0 once the field's last level is cleared.
    [[nodiscard]] int getCurStage() const { return _curStage; }
    void setCurStage(int level) { _curStage = level; }
    // 0 story stage, 1 to 3 raid, -1 after the battle state was reset.
    [[nodiscard]] int getFubenType() const { return _fubenType; }
    void setFubenType(int type) { _fubenType = type; }

private:
    MapInfoMgr() = default;
    void changeScene(const char* why);
    // The field whose background a battle on field id shows.
    [[nodiscard]] int backgroundOf(int id) const;

    int _transFBID = 0;
    int _backgroundFBID = 0;
    std::map<int, Row> _fbData;
    std::map<int, Row> _fbTrapData;
    std::map<int, Row> _monsterGroups;
    std::map<int, Row> _monsterData;
    std::map<int, std::vector<StoryLine>> _conversations;
    std::map<int, std::set<int>> _appearTimes;
    int _curFBID = 0;
    int _curStage = 0;
    int _fubenType = 0;
    std::function<void()> _sceneChanger;
};
