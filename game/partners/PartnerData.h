#pragma once
// The read-only catalogue of the ten partners (the game's bosses won to fight beside the hero):
// pictures, armature, descriptions, statistic multipliers, skills and base price, by partner id
// (chapter × 10 + 1 or 2).

#include <map>
#include <string>
#include <string_view>

class PartnerData {
public:
    using Record = std::map<std::string, std::string>;

    static PartnerData* getInstance();

    // Loads the partner table. Called once at launch.
    void init();
    // Adds the rows of a table text: cell 0 the id, cells 1 to 16 stored under "PartnerPic",
    // "PartnerDB", "Intro", "Price", "HPM", "ATKM", "DEFM", "Skill1_icon", "Skill1", "Strength1",
    // "SIntro1", "Skill2_icon", "Skill2", "Strength2", "SIntro2", "CoinType". A later row wins.
    void initPartnerDict(std::string_view text);

    [[nodiscard]] int getPartnerDataLength() const { return static_cast<int>(_partners.size()); }
    [[nodiscard]] std::map<int, Record> getPartnerData() const { return _partners; }
    // Copy of one partner's row; empty for an id that is not in the catalogue.
    [[nodiscard]] Record getPartnerInfo(int id) const;

private:
    PartnerData() = default;
    std::map<int, Record> _partners;
};
