#pragma once
// The texts the game composes at run time (tooltips, skill descriptions, messages with numbers),
// by numeric id, from the embedded table "StringTable". Texts may hold "%s" conversions, filled
// with texts the callers pass (numbers already converted), and "%%" for a literal percent sign.

#include <map>
#include <string>

#include "game/data/TableLoader.h"

class StringTable {
public:
    static StringTable* getInstance();
    static void destroyInstance();

    // Loads the embedded table; a missing or broken table leaves the catalogue empty.
    void init();
    // Fills the catalogue from parsed rows (id, text); a later row with the same id wins.
    void initWithRows(const game::data::Table& rows);

    // The text of id formatted with the further arguments, all `const char*` texts. An unknown id
    // gives (and adds) the empty text. The result has whatever length it needs.
    static std::string getString(int id, ...);

    [[nodiscard]] size_t size() const { return _texts.size(); }

private:
    StringTable() = default;
    // Keeps only the conversions the callers can fill ("%s", "%%"); any other "%" becomes a literal.
    static std::string safeFormat(int id, const std::string& text);

    std::map<int, std::string> _texts;
};
