#pragma once
// The chain of ten level goals claimed in order from the main menu's task box; each claim opens an
// item pack of gold and healing bottles.

#include <map>
#include <string>
#include <string_view>

class Task {
public:
    using Record = std::map<std::string, std::string>;

    static Task* getInstance();

    // Loads the task table. Called once at launch.
    void init();
    // Adds the rows of a table text: number, "lv", "itemid", "items", "coins", "description".
    void initTaskDict(std::string_view text);

    [[nodiscard]] std::map<int, Record> getTaskData() const { return _tasks; }
    // Copy of one task; empty for an unknown number.
    [[nodiscard]] Record getTaskDataFromIndex(int number) const;

private:
    Task() = default;
    std::map<int, Record> _tasks;
};
