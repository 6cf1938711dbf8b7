#pragma once
// The store's catalogue: three tabs, each a list of goods. A table row is the tab number and its
// goods joined with "|", each good eight fields joined with ";": "itemNum", "itemID", "limited",
// "price", "coinType", "strID", "img" and one the store does not read.

#include <map>
#include <string>
#include <string_view>
#include <vector>

class StoreData {
public:
    using Record = std::map<std::string, std::string>;

    static constexpr int kTabCount = 3;

    static StoreData* getInstance();

    // Loads the store table. Called once at launch.
    void init();
    // Fills the tabs from a table text; a row for tab n (1 to 3) replaces that tab's goods. Rows with
    // another tab number are skipped with a log line.
    void initStoreDict(std::string_view text);

    // Copy of the goods of tab index 0 to 2 (tab number − 1); empty for another index.
    [[nodiscard]] std::vector<Record> getStoreLabelItemList(int tabIndex) const;
    // Copy of one good; empty when the tab or the item index does not exist.
    [[nodiscard]] Record getStoreItemInfo(int tabIndex, int itemIndex) const;
    // The first good with that "itemID", searching tabs and goods in order; empty when none.
    [[nodiscard]] Record getStoreItemInfoByItemID(int itemId) const;

private:
    StoreData() : _tabs(kTabCount) {}
    std::vector<std::vector<Record>> _tabs;
};
