#include "game/frontend/Task.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "game/data/EmbeddedTables.h"
#include "game/data/TableLoader.h"

Task* Task::getInstance() {
    static Task instance;
    return &instance;
}

void Task::init() {
    auto text = game::data::embeddedTable("Tasks");
    if (text.empty()) {
        engine::log("Task: table Tasks is not compiled in");
        return;
    }
    initTaskDict(text);
}

void Task::initTaskDict(std::string_view text) {
    auto table = game::data::parseTable(text, "Tasks");
    if (!table) return;
    for (const auto& row : *table) {
        if (row.empty()) continue;
        Record record;
        size_t column = 1;
        for (const char* key : {"lv", "itemid", "items", "coins", "description"}) {
            record[key] = column < row.size() ? row[column] : std::string();
            ++column;
        }
        _tasks[std::atoi(row[0].c_str())] = std::move(record);
    }
}

Task::Record Task::getTaskDataFromIndex(int number) const {
    auto it = _tasks.find(number);
    return it == _tasks.end() ? Record{} : it->second;
}
