#pragma once
// Reads an embedded balance table: a JSON array of rows, each row an array of strings.

#include <optional>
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

// The embedded table of that name, parsed; nothing (with a log line) when it is missing or broken.
[[nodiscard]] std::optional<Table> loadEmbeddedTable(const std::string& name);

} // namespace game::data
