#include "game/data/TableLoader.h"

#include <cstdlib>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/core/Log.h"
#include "game/data/EmbeddedTables.h"

namespace game::data {

void addNamedRows(const Table& table, std::span<const char* const> columns, std::map<int, NamedRow>& into) {
    for (const auto& row : table) {
        if (row.empty()) continue;
        NamedRow record;
        size_t column = 1;
        for (const char* key : columns) {
            record[key] = column < row.size() ? row[column] : std::string();
            ++column;
        }
        into[std::atoi(row[0].c_str())] = std::move(record);
    }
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
            engine::log("table %s: row %u is not an array; skipped", nameForLog.c_str(), r);
            continue;
        }
        TableRow cells;
        cells.reserve(row.Size());
        for (rapidjson::SizeType c = 0; c < row.Size(); ++c) {
            if (row[c].IsString()) {
                cells.emplace_back(row[c].GetString(), row[c].GetStringLength());
            } else {
                engine::log("table %s: row %u cell %u is not a string", nameForLog.c_str(), r, c);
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
