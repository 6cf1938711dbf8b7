/*
 * Loads the stage tables into maps keyed by id, answers lookups in them and moves the player from
 * field to field. The tables must be loaded before a battle starts, because enterFB and
 * enterTransFB both refuse a field that isPlayableField does not find with a level. Once a field
 * is accepted, they set the current and background fields first and call changeScene last, so
 * whatever builds the next scene reads finished state. The lookups without an id work on _curFBID.
 */
#include "game/battle/MapInfoMgr.h"

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "game/foundation/AndroidEventMgr.h"
#include "game/foundation/Qeb_Utility.h"
#include "game/foundation/SharedInstance.h"
#include "game/foundation/StageId.h"
#include "game/profile/PlayerInfoMgr.h"

namespace {

// Lookups such as row["nextFb"] use these exact spellings; a name changed here alone would make
// them read empty text.
const char* const kStageColumns[] = {"type",        "stage1", "stage2",    "stage3", "stage4",
                                     "transPoint",  "nextFb", "fbPartner", "FbExp",  "getmoney",
                                     "battlepower", "sendto", "AdBox"};
const char* const kTrapColumns[] = {"stage1", "stage2", "stage3", "stage4"};
const char* const kMonsterColumns[] = {"monsterPic", "type",        "strength",
                                       "monsterExp", "treasureBox", "money"};
const char* const kWaveColumns[] = {"monsterID", "pos"};
const char* const kLevelColumns[] = {"stage1", "stage2", "stage3", "stage4"};
constexpr size_t kWaveTables = 8;

} // namespace

MapInfoMgr* MapInfoMgr::getInstance() {
    // The lambda is written inside the class's own method because the constructor is private.
    return SharedInstance<MapInfoMgr>::get(SharedKind::Catalogue, [] { return new MapInfoMgr(); });
}

void MapInfoMgr::destroyInstance() {
    SharedInstance<MapInfoMgr>::destroy();
}

void MapInfoMgr::init() {
    Tables tables;
    tables.stages = game::data::loadEmbeddedTable("Stages");
    tables.traps = game::data::loadEmbeddedTable("StageTraps");
    tables.monsters = game::data::loadEmbeddedTable("Monsters");
    // A table that fails to load still takes its place as an empty optional, so the count stays
    // eight and initWithTables finds the gap by has_value.
    for (size_t i = 1; i <= kWaveTables; ++i)
        tables.waves.push_back(game::data::loadEmbeddedTable("Waves" + std::to_string(i)));
    tables.conversations = game::data::loadEmbeddedTable("StageConversations");
    initWithTables(tables);
}

void MapInfoMgr::initWithTables(const Tables& tables) {
    using game::data::addNamedRows;
    if (tables.stages) addNamedRows(*tables.stages, kStageColumns, _fbData, "MapInfoMgr: stage table");
    if (tables.traps) addNamedRows(*tables.traps, kTrapColumns, _fbTrapData, "MapInfoMgr: trap table");
    if (tables.monsters)
        addNamedRows(*tables.monsters, kMonsterColumns, _monsterData, "MapInfoMgr: monster table");

    bool allWaves = tables.waves.size() == kWaveTables;
    for (const auto& t : tables.waves)
        allWaves = allWaves && t.has_value();
    if (allWaves) {
        for (const auto& t : tables.waves)
            addNamedRows(*t, kWaveColumns, _monsterGroups, "MapInfoMgr: wave table");
    } else {
        engine::log("MapInfoMgr: the wave tables are incomplete; no waves");
    }

    if (tables.conversations) {
        const auto& rows = *tables.conversations;
        for (size_t r = 0; r < rows.size(); ++r) {
            // Cells up to index 5 are read below, so a shorter row is skipped with a warning and
            // the remaining rows still load.
            if (rows[r].size() < 6) {
                engine::logWarning("MapInfoMgr: conversation row %zu has %zu cells; skipped", r, rows[r].size());
                continue;
            }
            // Lines are grouped by the field they are spoken in, in table order.
            int field = std::atoi(rows[r][1].c_str());
            const auto& c = rows[r];
            // Lines are appended, so loading the tables a second time into the same object would
            // repeat them.
            _conversations[field].push_back(StoryLine{c[4], c[2], c[3], c[5]});
            // The set keeps each time once, as a number: lines marked "1", "1" and "0" give {0,
            // 1}.
            _appearTimes[field].insert(std::atoi(c[4].c_str()));
        }
    }
}

MapInfoMgr::Row MapInfoMgr::getFBData(int id) {
    // Indexing adds an empty row for an unknown id, which is why this and the three lookups below
    // are not const. Such a row stays harmless to isPlayableField and backgroundOf, because it has
    // none of the columns they look for. The result is a copy, so changing it does not alter the
    // catalogue.
    return _fbData[id];
}

MapInfoMgr::Row MapInfoMgr::getFBTrapData(int id) {
    return _fbTrapData[id];
}

MapInfoMgr::Row MapInfoMgr::getMonsterGroup(int id) {
    return _monsterGroups[id];
}

MapInfoMgr::Row MapInfoMgr::getMonsterData(int id) {
    return _monsterData[id];
}

std::vector<MapInfoMgr::StoryLine> MapInfoMgr::getStoryConversation(int id) const {
    auto it = _conversations.find(id);
    return it == _conversations.end() ? std::vector<StoryLine>() : it->second;
}

std::set<int> MapInfoMgr::getStoryConversationAppearTime(int id) const {
    auto it = _appearTimes.find(id);
    return it == _appearTimes.end() ? std::set<int>() : it->second;
}

int MapInfoMgr::getFubenMaxStage() {
    Row row = getFBData(_curFBID);
    int levels = 0;
    // Counts the used columns: "7", "8", "0", "0" gives 2.
    for (const char* column : kLevelColumns)
        if (row[column] != "0") ++levels;
    return levels;
}

bool MapInfoMgr::isPlayableField(int id) const {
    // Uses find, not getFBData, so that asking about an unknown id adds no row.
    auto it = _fbData.find(id);
    if (it == _fbData.end()) return false;
    for (const char* column : kLevelColumns) {
        auto cell = it->second.find(column);
        if (cell != it->second.end() && !cell->second.empty() && cell->second != "0") return true;
    }
    return false;
}

engine::Vec2 MapInfoMgr::getTransPointPos() {
    // The cell holds x and y around a semicolon: "320;200" gives (320, 200). A part that is absent
    // leaves its coordinate at the default.
    auto xy = Qeb_Utility::split_i(getFBData(_curFBID)["transPoint"], ";");
    engine::Vec2 p;
    if (!xy.empty()) p.x = static_cast<float>(xy[0]);
    if (xy.size() > 1) p.y = static_cast<float>(xy[1]);
    return p;
}

int MapInfoMgr::getNextFBID() {
    // atoi turns an empty cell into 0, the value for no successor.
    return std::atoi(getFBData(_curFBID)["nextFb"].c_str());
}

std::string MapInfoMgr::getStageKey(int id) {
    std::string digits = std::to_string(id);
    // The third digit is read below, so a shorter number is returned unchanged.
    if (digits.size() < 3) return digits;
    return std::string(1, digits[0]) + "0" + digits[2] + "00";
}

int MapInfoMgr::backgroundOf(int id) const {
    // A second field has no background of its own: it keeps the one its transfer point comes
    // from, so it looks the same whether it is reached through the first field or entered
    // directly.
    for (const auto& [first, row] : _fbData) {
        auto next = row.find("nextFb");
        // Looks for another field whose "nextFb" is id. If 10300 names 10301, backgroundOf(10301)
        // gives 10300, or the "sendto" field of 10300 when that is not 0. The map runs in
        // ascending id order, so the lowest such field decides.
        if (first == id || next == row.end() || std::atoi(next->second.c_str()) != id) continue;
        auto sendto = row.find("sendto");
        const int to = sendto == row.end() ? 0 : std::atoi(sendto->second.c_str());
        return to != 0 ? to : first;
    }
    // No field leads here, so it is a first field and shows its own background.
    return id;
}

bool MapInfoMgr::enterFB(int id) {
    if (!isPlayableField(id)) {
        engine::log("enterFB: %d is not a field with levels; not entered", id);
        return false;
    }
    _curFBID = id;
    // Entered directly, not through a transfer point, so any earlier transfer is forgotten.
    _transFBID = 0;
    _backgroundFBID = backgroundOf(id);

    // Chapters 6 to 8 are raids 1 to 3; every other field (the tutorial included) is a story
    // stage. Only a real raid counts an attempt, so the count index always lies within the three.
    _fubenType = StageId(id).raidIndex();
    if (_fubenType != 0) PlayerInfoMgr::getInstance()->setRaidFubenTodayCount(_fubenType - 1, false);

    // The host gets the key of the whole stage, so both 10300 and 10301 are reported as "10300".
    AndroidEventMgr::getInstance()->SendMessageToJava(TO_ANDROID_ENTER_FB,
                                                      Qeb_Utility::listToString_s({getStageKey(id)}, ";"));
    changeScene("enterFB");
    return true;
}

void MapInfoMgr::enterTransFB() {
    Row row = getFBData(_curFBID);
    int next = std::atoi(row["nextFb"].c_str());
    int to = std::atoi(row["sendto"].c_str());
    if (!isPlayableField(next)) {
        // A field without a (real) successor has no transfer point to step on; entering it would
        // build a battle with nothing in it.
        engine::log("enterTransFB: field %d leads nowhere (%d); stays", _curFBID, next);
        return;
    }
    // Must be worked out before _curFBID changes, or the fallback would be the second field
    // instead of the one being left. The choice matches backgroundOf.
    _backgroundFBID = to != 0 ? to : _curFBID;
    _curFBID = next;
    // _fubenType is left alone and no attempt is counted, so a second field belongs to the same
    // run as the first.
    _transFBID = next;
    changeScene("enterTransFB");
}

void MapInfoMgr::changeScene(const char* why) {
    // The field state has already changed by now; without a callback only the scene switch is left
    // out.
    if (_sceneChanger) {
        _sceneChanger();
    } else {
        engine::log("%s: field %d ready; no loading scene to show", why, _curFBID);
    }
}
