#pragma once
// The treasures of the daily login gift: row number 1 to 20 to the item pack it opens and the text
// the message box shows.

#include <map>
#include <string>
#include <string_view>

class FreeRewardData {
public:
    using Record = std::map<std::string, std::string>;

    static FreeRewardData* getInstance();

    // Loads the free-reward table. Called once at launch.
    void init();
    // Adds the rows of a table text: row number, "itemID", "desc".
    void initFreeRewardDict(std::string_view text);

    // Copy of the whole table by row number.
    [[nodiscard]] std::map<int, Record> getData() const { return _rewards; }

private:
    FreeRewardData() = default;
    std::map<int, Record> _rewards;
};
