// The battle fields the formation within the rules: a placed partner fights in the next stage, and
// a stored formation naming a locked or unknown partner, a partner twice or more partners than the
// capacity fights with only what the rules allow, with a log line and the save left as it was.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "game/actors/Partner.h"
#include "game/battle/BattleSceneFixture.h"

namespace {

class FormationInBattleTest : public BattleSceneFixture {
protected:
    std::set<int> fighting(BattleScene* b) {
        std::set<int> ids;
        for (Partner* p : b->getpartners())
            ids.insert(p->getPartnerID());
        return ids;
    }
};

TEST_F(FormationInBattleTest, APlacedPartnerFightsInTheNextStage) {
    PartnerInfoManager::getInstance()->partnerLvUp(11);
    profile->setPartnerFormation(4, 11);
    BattleScene* b = startField(10100);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(fighting(b), (std::set<int>{11}));
}

TEST_F(FormationInBattleTest, AStoredFormationBeyondTheRulesFightsWithinThem) {
    for (int id : {11, 12, 21, 22})
        PartnerInfoManager::getInstance()->partnerLvUp(id);
    const std::string damaged = "11;31;99;12;11;21;22;0;0";
    store()->setStringForKey("Save1_partnerFormation", damaged);
    profile->init(1);
    std::vector<std::string> lines;
    auto previous = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    BattleScene* b = startField(10100);
    engine::setLogSink(previous);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(fighting(b), (std::set<int>{11, 12, 21}));
    int logged = 0;
    for (const auto& l : lines)
        if (l.rfind("BattleScene: stored formation place", 0) == 0) ++logged;
    EXPECT_EQ(logged, 4); // 31, 99, the second 11 and 22
    EXPECT_EQ(slotText("partnerFormation"), damaged);
}

} // namespace
