/*
 * Keeps the task catalogue as string records under their task numbers, filled from the table text
 * by initTaskDict and read back as copies.
 */
#include "game/frontend/Task.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "game/data/EmbeddedTables.h"
#include "game/data/TableLoader.h"
#include "game/foundation/SharedInstance.h"

Task* Task::getInstance() {
    return SharedInstance<Task>::get(SharedKind::Catalogue, [] { return new Task(); });
}

void Task::init() {
    game::data::loadCatalogue("Task", "Tasks", [this](std::string_view text) { initTaskDict(text); });
}

void Task::initTaskDict(std::string_view text) {
    // The names go to the columns by position, so their order must follow the table.
    static const char* const kColumns[] = {"lv", "itemid", "items", "coins", "description"};
    game::data::addNamedRows(text, "Tasks", kColumns, _tasks);
}

Task::Record Task::getTaskDataFromIndex(int number) const {
    auto it = _tasks.find(number);
    return it == _tasks.end() ? Record{} : it->second;
}
