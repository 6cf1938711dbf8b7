#pragma once
// Texts of the string table used by the catalogue tooltips, formatted with one value.

#include <string>

namespace catalogue {

// The text of id with every "%s" replaced by value and "%%" printed as "%".
[[nodiscard]] std::string formatText(int id, const std::string& value = {});

} // namespace catalogue
