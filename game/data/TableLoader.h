#pragma once
// Reads an embedded balance table: a JSON array of rows, each row an array of strings.

#include <functional>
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

// Adds each non-empty row of `table` to `into` under the number in its first cell (or, for a map
// keyed by text, the cell itself), its further cells named by `columns` in order (a cell the row
// lacks reads as the empty text). A row whose id is already there replaces it. With a logName,
// an empty row and a row shorter than its columns are log lines starting with it.
void addNamedRows(const Table& table, std::span<const char* const> columns, std::map<int, NamedRow>& into,
                  const char* logName = nullptr);
void addNamedRows(const Table& table, std::span<const char* const> columns,
                  std::map<std::string, NamedRow>& into, const char* logName = nullptr);
// The same from a table's text; false when it does not parse (logged by parseTable).
bool addNamedRows(std::string_view text, const std::string& nameForLog, std::span<const char* const> columns,
                  std::map<int, NamedRow>& into);
bool addNamedRows(std::string_view text, const std::string& nameForLog, std::span<const char* const> columns,
                  std::map<std::string, NamedRow>& into);

// The one way a catalogue fills itself from the embedded tables: the text of table `name` goes to
// fill (the catalogue's own parser, which tests call with texts of their own). A table that is not
// compiled in is the log line "<owner>: table <name> is not compiled in", and fill is not called.
bool loadCatalogue(const char* owner, const char* name,
                   const std::function<void(std::string_view text)>& fill);

// The embedded table of that name, parsed; nothing (with a log line) when it is missing or broken.
[[nodiscard]] std::optional<Table> loadEmbeddedTable(const std::string& name);

} // namespace game::data
