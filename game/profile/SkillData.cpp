/*
 * Turns the skill table into rows of damage percentages and answers questions about prices,
 * pictures and tooltip texts from them and from fixed arrays. init has to run before damage can be
 * looked up; prices and pictures do not depend on the table. Watch the two numberings:
 * getSkillInfo and getSkillToolTip take an index from 0, getSkillImgStr and getStrongMoney a skill
 * number from 1.
 */
#include "game/profile/SkillData.h"

#include <climits>
#include <cstdlib>

#include "engine/core/Log.h"
#include "game/data/EmbeddedTables.h"
#include "game/data/TableLoader.h"
#include "game/foundation/SharedInstance.h"
#include "game/foundation/StringTable.h"

namespace {

// Name, description and picture arrays run in the same skill order, so one position means the same
// skill in all three.
constexpr int kNameText[6] = {1001, 1002, 1003, 1004, 1017, 1015};
constexpr int kDescText[6] = {1005, 1006, 1007, 1008, 1018, 1016};
const char* const kPictures[6] = {"battle_skill1_1", "battle_skill2_1", "battle_skill3_1",
                                  "battle_dazhao_1", "battle_skill5_1", "battle_skill6_1"};
// Price factor of skills 1 to 4; the prices are computed in single precision.
constexpr float kPriceFactor[4] = {0.5f, 0.65f, 0.8f, 1.0f};

} // namespace

SkillData* SkillData::getInstance() {
    return SharedInstance<SkillData>::get(SharedKind::Catalogue, [] { return new SkillData(); });
}

void SkillData::init() {
    game::data::loadCatalogue("SkillData", "Skills", [this](std::string_view text) { initSkillDict(text); });
}

void SkillData::initSkillDict(std::string_view text) {
    // Cleared before parsing, so a failed load leaves no rows from an earlier table.
    _skills.clear();
    auto table = game::data::parseTable(text, "Skills");
    if (!table) return;
    for (const auto& row : *table) {
        std::vector<int> damage;
        // Column 0 is skipped, which makes the position in the vector the level: a row 1, 100, 120
        // is kept as {100, 120}, and level 1 gives 120. atoi turns a cell without a leading number
        // into 0.
        for (size_t i = 1; i < row.size(); ++i)
            damage.push_back(std::atoi(row[i].c_str()));
        _skills.push_back(std::move(damage));
    }
}

std::vector<int> SkillData::getSkillInfo(int index) const {
    if (index < 0 || index >= static_cast<int>(_skills.size())) return {};
    return _skills[static_cast<size_t>(index)];
}

std::string SkillData::getSkillImgStr(int skill) const {
    if (skill < 1 || skill > 6) return {};
    return kPictures[skill - 1];
}

int SkillData::getStrongMoney(int skill, int level) const {
    // There are only four price factors, so skills 5 and 6 must stop here.
    if (skill < 1 || skill > 4) return 0;
    // Single precision on purpose: 3 × 650 comes out as 1949.
    const float base = 1000.0f * (static_cast<float>(level) + 1.0f);
    // For skill 1 at level 0 this is 1000 × 0.5 = 500; for skill 4 at level 3 it is 4000.
    const float money = base * kPriceFactor[skill - 1];
    // Converting a float beyond the int range is undefined in C++, so large prices are capped
    // before the cast.
    if (!(money < 2147483520.0f)) return INT_MAX; // the largest float below the int range's end
    return money > 0.f ? static_cast<int>(money) : 0;
}

std::vector<std::string> SkillData::getSkillToolTip(int index, int level) const {
    if (index < 0 || index > 5) return {"", "", ""};
    const std::string name = StringTable::getString(kNameText[index]);
    // The last two skills return early: their texts take no damage value and show no level.
    if (index >= 4) return {name, StringTable::getString(kDescText[index]), name};
    std::string percent;
    auto damage = getSkillInfo(index);
    if (level >= 0 && level < static_cast<int>(damage.size())) {
        percent = std::to_string(damage[static_cast<size_t>(level)]);
    } else {
        // The tooltip is still built in this case, with an empty text in place of the percentage.
        engine::log("SkillData: skill %d has no level %d", index + 1, level);
    }
    return {name + " LV" + std::to_string(level), StringTable::getString(kDescText[index], percent.c_str()),
            name};
}
