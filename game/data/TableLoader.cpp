/*
 * Turns JSON text into rows of strings, and such rows into maps of named cells. parseTable yields
 * the plain Table; the addNamedRows overloads, for number and text keys, all end in the addRows
 * template. Embedded text comes in through loadEmbeddedTable, which parses it, or loadCatalogue,
 * which hands it unparsed to the caller's fill. A faulty row or cell is skipped or blanked, while
 * a text that is no JSON array fails as a whole.
 */
#include "game/data/TableLoader.h"

#include <cstdlib>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/core/Log.h"
#include "game/data/EmbeddedTables.h"

namespace game::data {

namespace {

// The unnamed map only selects the overload by its key type. atoi gives 0 for a cell that does not
// start with a number, so such rows share key 0 and the last one stays.
int keyOf(const std::string& cell, const std::map<int, NamedRow>&) {
    return std::atoi(cell.c_str());
}
const std::string& keyOf(const std::string& cell, const std::map<std::string, NamedRow>&) {
    return cell;
}

template <class Map>
void addRows(const Table& table, std::span<const char* const> columns, Map& into, const char* logName) {
    for (size_t r = 0; r < table.size(); ++r) {
        const auto& row = table[r];
        if (row.empty()) {
            if (logName) engine::logWarning("%s row %zu is empty; skipped", logName, r);
            continue;
        }
        // The extra 1 is the id cell: three columns need four cells. A shorter row is logged but
        // still added.
        if (logName && row.size() < columns.size() + 1)
            engine::log("%s row %zu has %zu cells", logName, r, row.size());
        NamedRow record;
        // Starts at 1 to pass over the id. With the columns "a" and "b", the row "7", "x" is
        // stored under 7 as a = "x" and b = "".
        size_t column = 1;
        for (const char* key : columns) {
            record[key] = column < row.size() ? row[column] : std::string();
            ++column;
        }
        into[keyOf(row[0], into)] = std::move(record);
    }
}

template <class Map>
bool addTextRows(std::string_view text, const std::string& nameForLog, std::span<const char* const> columns,
                 Map& into) {
    // Parsed completely before anything is added, so a text that fails leaves into as it was.
    auto table = parseTable(text, nameForLog);
    if (!table) return false;
    // Without a log name, empty and short rows are handled silently on this path.
    addRows(*table, columns, into, nullptr);
    return true;
}

} // namespace

void addNamedRows(const Table& table, std::span<const char* const> columns, std::map<int, NamedRow>& into,
                  const char* logName) {
    addRows(table, columns, into, logName);
}

void addNamedRows(const Table& table, std::span<const char* const> columns,
                  std::map<std::string, NamedRow>& into, const char* logName) {
    addRows(table, columns, into, logName);
}

bool addNamedRows(std::string_view text, const std::string& nameForLog, std::span<const char* const> columns,
                  std::map<int, NamedRow>& into) {
    return addTextRows(text, nameForLog, columns, into);
}

bool addNamedRows(std::string_view text, const std::string& nameForLog, std::span<const char* const> columns,
                  std::map<std::string, NamedRow>& into) {
    return addTextRows(text, nameForLog, columns, into);
}

bool loadCatalogue(const char* owner, const char* name,
                   const std::function<void(std::string_view text)>& fill) {
    auto text = embeddedTable(name);
    if (text.empty()) {
        engine::log("%s: table %s is not compiled in", owner, name);
        return false;
    }
    fill(text);
    // True says that fill was called, not that it could use the text.
    return true;
}

std::optional<Table> parseTable(std::string_view text, const std::string& nameForLog) {
    rapidjson::Document doc;
    // Iterative parsing: a deeply nested text cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        engine::log("table %s: parse error at %zu: %s", nameForLog.c_str(), doc.GetErrorOffset(),
                    rapidjson::GetParseError_En(doc.GetParseError()));
        return std::nullopt;
    }
    if (!doc.IsArray()) {
        engine::log("table %s: the root is not an array", nameForLog.c_str());
        return std::nullopt;
    }
    Table table;
    table.reserve(doc.Size());
    for (rapidjson::SizeType r = 0; r < doc.Size(); ++r) {
        const auto& row = doc[r];
        if (!row.IsArray()) {
            engine::logWarning("table %s: row %u is not an array; skipped", nameForLog.c_str(), r);
            // Later rows move up, so an index into the Table can be lower than the row number in
            // the log.
            continue;
        }
        TableRow cells;
        cells.reserve(row.Size());
        for (rapidjson::SizeType c = 0; c < row.Size(); ++c) {
            if (row[c].IsString()) {
                // The explicit length keeps a text whole even when it contains a zero character.
                cells.emplace_back(row[c].GetString(), row[c].GetStringLength());
            } else {
                engine::log("table %s: row %u cell %u is not a string", nameForLog.c_str(), r, c);
                // The empty cell holds the place, so the cells after it still match their columns.
                cells.emplace_back();
            }
        }
        table.push_back(std::move(cells));
    }
    return table;
}

std::optional<Table> loadEmbeddedTable(const std::string& name) {
    auto text = embeddedTable(name);
    if (text.empty()) {
        engine::log("table %s: not compiled in", name.c_str());
        return std::nullopt;
    }
    return parseTable(text, name);
}

} // namespace game::data
