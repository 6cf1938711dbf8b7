#pragma once
// The texts the game composes at run time (tooltips, skill descriptions, messages with numbers),
// by numeric id, from the embedded table "StringTable". Texts may hold "%s" conversions, filled
// with texts the callers pass (numbers already converted), and "%%" for a literal percent sign.

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "game/data/TableLoader.h"

class StringTable {
public:
    static StringTable* getInstance();
    static void destroyInstance();

    // Loads the embedded table; a missing or broken table leaves the catalogue empty.
    void init();
    // Fills the catalogue from parsed rows (id, text); a later row with the same id wins.
    void initWithRows(const game::data::Table& rows);

    // The text of id with its "%s" filled by the further arguments (texts) in order. An unknown id
    // gives (and adds) the empty text. A conversion with no argument left reads as the empty text
    // (a text of the table never reads past what its caller passed); extra arguments are unused.
    template <class... Texts> static std::string getString(int id, const Texts&... texts) {
        return format(id, {text(texts)...});
    }
    static std::string format(int id, std::initializer_list<std::string_view> args);

    [[nodiscard]] size_t size() const { return _texts.size(); }

private:
    StringTable() = default;
    static std::string_view text(const char* t) { return t ? std::string_view(t) : std::string_view(); }
    static std::string_view text(const std::string& t) { return t; }
    // Keeps only the conversions the callers can fill ("%s", "%%"); any other "%" becomes a literal.
    static std::string safeFormat(int id, const std::string& text);

    std::map<int, std::string> _texts;
};
