#pragma once
// Reads an embedded balance table: a JSON array of rows, each row an array of strings.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game::data {

using TableRow = std::vector<std::string>;
using Table = std::vector<TableRow>;

// Parses a table text. Nothing when the text does not parse or its root is not an array; a row
// that is not an array is skipped and a cell that is not a string reads as the empty text, each
// with a log line naming the table.
[[nodiscard]] std::optional<Table> parseTable(std::string_view text, const std::string& nameForLog = "table");

// A row read by column names.
using NamedRow = std::map<std::string, std::string>;

// Adds each non-empty row of `table` to `into` under the number in its first cell, its further
// cells named by `columns` in order (a cell the row lacks reads as the empty text). A row whose id
// is already there replaces it.
void addNamedRows(const Table& table, std::span<const char* const> columns, std::map<int, NamedRow>& into);

// The embedded table of that name, parsed; nothing (with a log line) when it is missing or broken.
[[nodiscard]] std::optional<Table> loadEmbeddedTable(const std::string& name);

} // namespace game::data
