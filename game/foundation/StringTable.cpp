/*
 * Builds the catalogue of run-time texts and fills their placeholders. Rows are cleaned by
 * safeFormat as they are stored, and format later walks the stored text, relying on that cleaning:
 * after a percent sign it expects only "s" or a second percent sign. Loading therefore has to come
 * before the first lookup that needs a real text.
 */
#include "game/foundation/StringTable.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "game/foundation/SharedInstance.h"

StringTable* StringTable::getInstance() {
    return SharedInstance<StringTable>::get(SharedKind::Catalogue, [] { return new StringTable(); });
}

void StringTable::destroyInstance() {
    SharedInstance<StringTable>::destroy();
}

void StringTable::init() {
    auto rows = game::data::loadEmbeddedTable("StringTable");
    if (rows) initWithRows(*rows);
}

void StringTable::initWithRows(const game::data::Table& rows) {
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        if (row.size() < 2) {
            engine::logWarning("StringTable: row %zu has no text; skipped", r);
            continue;
        }
        int id = std::atoi(row[0].c_str());
        _texts[id] = safeFormat(id, row[1]);
    }
}

// Doubles a percent sign that starts neither "%s" nor "%%", so "5% of %s" is stored as "5%% of %s"
// and format shows the single sign again. The character after it is left for the next pass of the
// loop.
std::string StringTable::safeFormat(int id, const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool changed = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A percent sign at the very end sees '\0' here and is doubled too.
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (next == 's' || next == '%') {
            out += '%';
            out += next;
            ++i;
        } else {
            out += "%%";
            changed = true;
        }
    }
    if (changed) engine::log("StringTable: text %d has a conversion other than %%s; shown literally", id);
    return out;
}

std::string StringTable::format(int id, std::initializer_list<std::string_view> args) {
    auto& texts = getInstance()->_texts;
    const std::string& format = texts[id];
    std::string result;
    result.reserve(format.size());
    auto next = args.begin();
    // The stored texts hold only "%s" and "%%" (safeFormat).
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            result += format[i];
            continue;
        }
        const char c = format[++i];
        if (c == 's') {
            if (next != args.end()) result.append(*next++);
        } else {
            result += c;
        }
    }
    return result;
}
