#pragma once
// The balance tables compiled into the game (game/data/*.json), by file name without ".json".

#include <map>
#include <string>
#include <string_view>

namespace game::data {

// The table's text, or an empty view when no table of that name was compiled in.
[[nodiscard]] std::string_view embeddedTable(const std::string& name);
[[nodiscard]] const std::map<std::string, std::string_view>& allEmbeddedTables();

} // namespace game::data
