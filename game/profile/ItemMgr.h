#pragma once
// The item catalogue: every reward the game hands out is an item id (90001 upward) whose type says
// what gaining it does: 0 a pack of further items, 1 gold, 2 a counted consumable, 4 a skill unlock,
// 5 a piece of equipment, 8 a partner. Gaining an item changes the profile through ProfileLink.

#include <map>
#include <string>
#include <string_view>

class ItemMgr {
public:
    using Record = std::map<std::string, std::string>;

    static constexpr int kTypePack = 0;
    static constexpr int kTypeGold = 1;
    static constexpr int kTypeCounted = 2;
    static constexpr int kTypeSkill = 4;
    static constexpr int kTypeEquip = 5;
    static constexpr int kTypePartner = 8;

    static ItemMgr* getInstance();

    // Loads the item table. Called once at launch.
    void init();
    // Adds the rows of a table text (id, "type", "desc"); a later row with the same id wins.
    void initItemDict(std::string_view text);

    // Gives the player count of the item with the caller's source code. Packs open once per call,
    // their contents in ascending id order with the same source. False only when a piece of
    // equipment did not fit into the backpack (or no profile is loaded); ids without a row give
    // nothing and answer true.
    bool gainItem(int id, int count, int source = 0);
    // True when the backpack can take every piece of equipment the item would add (only packs are
    // examined; each contained piece counts once). The second argument has no effect.
    [[nodiscard]] bool chkCanGetItem(int id, int ignored = 0);
    // The first item (ascending id) of type 4 that unlocks that skill, or 0.
    [[nodiscard]] int getSkillItemID(int skill) const;

    // Copy of an item's record {"type", "desc"}; empty for an id without a row.
    [[nodiscard]] Record getItemInfo(int id) const;
    // Copy of the whole catalogue, by id text.
    [[nodiscard]] std::map<std::string, Record> getItemData() const { return _items; }

private:
    ItemMgr() = default;
    bool gainItemAtDepth(int id, int count, int source, int depth);
    std::map<std::string, Record> _items;
};
