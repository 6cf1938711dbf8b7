/*
 * Loads the string table once, on the first lookup, into a map by id and fills a text's
 * placeholders by hand; an unknown id gives an empty string.
 */
#include "game/profile/CatalogueText.h"

#include <map>
#include <optional>

#include "game/data/TableLoader.h"

namespace catalogue {

namespace {

const std::map<int, std::string>& texts() {
    static const std::map<int, std::string> table = [] {
        std::map<int, std::string> out;
        if (auto rows = game::data::loadEmbeddedTable("StringTable")) {
            for (const auto& row : *rows) {
                if (row.size() >= 2) out[std::atoi(row[0].c_str())] = row[1];
            }
        }
        // The static keeps this result for the rest of the run, even an empty one after a failed
        // load.
        return out;
    }();
    return table;
}

} // namespace

std::string formatText(int id, const std::string& value) {
    auto it = texts().find(id);
    if (it == texts().end()) return {};
    const std::string& format = it->second;
    std::string out;
    // With the value "5", the text "+%s%%" becomes "+5%"; a "%" before another character or at the
    // end is copied as it stands.
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's') {
                out += value;
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

} // namespace catalogue
