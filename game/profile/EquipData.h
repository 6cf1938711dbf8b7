#pragma once
// The equipment catalogue: every piece the hero can own, by its five-digit id T K Q LL (tier 1 to 5
// or 9 for the special armour, kind 1 weapon / 2 armour / 3 accessory / 4 rune, quality 1 to 4,
// strengthening level 01 to 12). Most answers come from the id's digits; the five tier tables give
// the name, the two prices and one or two parameters per row.

#include <map>
#include <string>
#include <string_view>
#include <vector>

class EquipData {
public:
    using Record = std::map<std::string, std::string>;

    static EquipData* getInstance();

    // Loads the five tier tables in tier order. Called once at launch.
    void init();
    // Adds the rows of one table text (id, "itemName", "strongPrice", "salePrice", "param1",
    // "param2"); a later row with the same id replaces the earlier one. A text that does not parse
    // adds nothing.
    void initEquipDict(std::string_view text);

    // The full record of a piece: "id", "name", "strongPrice", "salePrice", "level" ("01" to "12"),
    // "quality", "type", "nextLV", the eight statistics "hp", "damage", "defense", "repel", "sleep",
    // "recoveryHP", "cd", "damageP", and "tooltip0"/"tooltip1". An id without a row is still
    // answered (empty name and prices) and an empty row is remembered for it.
    [[nodiscard]] Record getEquipInfo(int id);
    // Red, green, blue of a quality 1 to 4; empty for any other value.
    [[nodiscard]] std::vector<int> getEquipQuality(int quality) const;
    // The same piece at level 12: the first three digits followed by 12.
    [[nodiscard]] int getMaxEquipID(int id) const;
    // 1 for kind 2, 2 for kind 3, 3 for kind 4, 0 otherwise (the weapon).
    [[nodiscard]] int getEquipType(int kind) const;
    // Tooltip line 0 (name + " LV " + level) and line 1 (the statistics) of a record.
    [[nodiscard]] std::vector<std::string> getTooltip(const Record& info) const;

    // True when the catalogue has a row for the id (looking does not add one).
    [[nodiscard]] bool hasEquip(int id) const;
    // Number of rows held.
    [[nodiscard]] int getEquipDataLength() const;

private:
    EquipData() = default;
    std::map<int, Record> _equips;
};
