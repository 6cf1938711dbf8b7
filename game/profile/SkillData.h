#pragma once
// The hero's skills: damage percentages of skills 1 to 4 by level 0 to 10, their strengthening
// prices, pictures and the texts shown for all six skills (5 and 6 are passive blessings).

#include <string>
#include <string_view>
#include <vector>

class SkillData {
public:
    static SkillData* getInstance();

    // Loads the skill table (four rows in skill order). Called once at launch.
    void init();
    // Replaces the rows with those of a table text: each row the skill number and then the damage
    // percentages, kept in row order as integers. A text that does not parse leaves it empty.
    void initSkillDict(std::string_view text);

    // Copy of the damage percentages of skill index + 1 (index 0 to 3); empty for other indexes.
    [[nodiscard]] std::vector<int> getSkillInfo(int index) const;
    // Picture name of skill 1 to 6 ("battle_skill1_1" ...), without ".png"; empty for other numbers.
    [[nodiscard]] std::string getSkillImgStr(int skill) const;
    // Gold to raise skill 1 to 4 from level to level + 1; 0 for other skills.
    [[nodiscard]] int getStrongMoney(int skill, int level) const;
    // Line 0, line 1 and the name of skill index + 1 (index 0 to 5) at a level; empty texts for an
    // index outside 0 to 5.
    [[nodiscard]] std::vector<std::string> getSkillToolTip(int index, int level) const;

    [[nodiscard]] int getSkillDataLength() const { return static_cast<int>(_skills.size()); }

private:
    SkillData() = default;
    std::vector<std::vector<int>> _skills;
};
