// The battle result: the won screen's time, stars one by one, rewards and records; the lost
// screen; the reward cards (free first flip of equipment, prices, the third flip revealing the
// rest); next-stage greying and raid progress; the ways out and the first-battle gift; the new
// partner panel.
#include "game/battle/GameOverLayer.h"

#include <algorithm>

#include "engine/ui/Text.h"
#include "game/actors/ActorsTestSupport.h"
#include "game/battle/OverlayTestBed.h"

using namespace overlay_test;

class GameOverLayerTest : public OverlayTestBed {
protected:
    // A battle of `seconds` on stageId ending with health/maxHealth and `bottles` drunk.
    void fought(int stageId, int seconds, int health = 1000, int maxHealth = 1000, int bottles = 0) {
        enterField(stageId);
        auto* b = BattleInfoMgr::getInstance();
        b->setCurPassFPSs(seconds * 60);
        b->setCurHP(health);
        b->setMaxHP(maxHealth);
        b->setAddHpTimes(bottles);
    }
    std::string textOf(const std::string& path) {
        auto* t = dynamic_cast<engine::ui::Text*>(node(path));
        return t ? t->getString() : "<none>";
    }
    bool visible(const std::string& path) {
        engine::Node* n = node(path);
        return n && n->isVisible();
    }
    // Shows the won result and waits for its stars, then opens the cards.
    GameOverLayer* winAndOpenCards() {
        GameOverLayer* r = GameOverLayer::show(battle, true);
        frames(static_cast<int>((r->getStars() + 1) * 18 + 2));
        EXPECT_TRUE(visible("homeBtn"));
        tap("homeBtn");
        frames(35); // the cards come in
        return r;
    }
    int visibleStars() {
        int n = 0;
        for (int i = 1; i <= 5; ++i)
            n += visible("star_" + std::to_string(i)) ? 1 : 0;
        return n;
    }
};

TEST_F(GameOverLayerTest, WonScreenShowsTimeStarsOneByOneAndPaysTheStage) {
    auto* p = newProfile();
    const int gold = p->getMoney();
    fought(10100, 125); // 2:05, full health: 1750 + 2000 = 3750 -> 5 stars
    GameOverLayer* r = GameOverLayer::show(battle, true);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(battle->getChildByTag(GameOverLayer::kTag), r);
    EXPECT_EQ(r->getLocalZOrder(), GameOverLayer::kZOrder);
    EXPECT_EQ(r->getScore(), 3750);
    EXPECT_EQ(r->getStars(), 5);
    EXPECT_EQ(textOf("mins"), "02");
    EXPECT_EQ(textOf("second"), "05");
    EXPECT_EQ(textOf("get_money"), "984");
    EXPECT_EQ(textOf("exp"), "14965");
    EXPECT_EQ(p->getMoney(), gold + 984);
    EXPECT_EQ(p->getStageInfo()[10100], 5);
    EXPECT_EQ(hostMessages().back(), (HostMessage{3, "10100"}));
    // Stars appear every 0.3 s; the way on after the last.
    EXPECT_EQ(visibleStars(), 0);
    EXPECT_FALSE(visible("homeBtn"));
    frames(19);
    EXPECT_EQ(visibleStars(), 1);
    EXPECT_TRUE(visible("star_1_effect"));
    frames(18);
    EXPECT_EQ(visibleStars(), 2);
    frames(18 * 3);
    EXPECT_EQ(visibleStars(), 5);
    EXPECT_FALSE(visible("homeBtn"));
    frames(20);
    EXPECT_TRUE(visible("homeBtn"));
    // The battle counters were stored with the result.
    EXPECT_EQ(slotInt("enemyDeadNum"), p->getEnemyDeadNum());
}

TEST_F(GameOverLayerTest, RecordsAreNeverLowered) {
    auto* p = newProfile();
    fought(10100, 10);
    GameOverLayer::show(battle, true)->removeFromParent();
    EXPECT_EQ(p->getStageInfo()[10100], 5);
    fought(10100, 400, 50, 1000, 3); // slow, nearly dead, bottles: 1 star
    GameOverLayer* slow = GameOverLayer::show(battle, true);
    EXPECT_EQ(slow->getStars(), 1);
    EXPECT_EQ(p->getStageInfo()[10100], 5);
}

TEST_F(GameOverLayerTest, LostScreenPaysNothingAndGreysReplayInRaids) {
    auto* p = newProfile();
    const int gold = p->getMoney();
    const auto records = p->getStageInfo();
    fought(10201, 30);
    GameOverLayer* r = GameOverLayer::show(battle, false);
    EXPECT_FALSE(r->getIsWon());
    EXPECT_EQ(p->getMoney(), gold);
    EXPECT_EQ(p->getStageInfo(), records);
    EXPECT_EQ(hostMessages().back(), (HostMessage{2, "10200"}));
    EXPECT_TRUE(find("replayeBtn")->isBright());
    r->removeFromParent();

    fought(60201, 30);
    GameOverLayer::show(battle, false);
    EXPECT_FALSE(find("replayeBtn")->isBright());
    EXPECT_FALSE(find("replayeBtn")->isTouchEnabled());
}

TEST_F(GameOverLayerTest, FirstFlipIsFreeAndEquipmentThenPricesAndTheThirdRevealsTheRest) {
    auto* p = newProfile();
    fought(10100, 400, 50, 1000, 3); // one star: four gold cards, one equipment card beside the flipped one
    GameOverLayer* r = winAndOpenCards();
    ASSERT_EQ(r->getStars(), 1);
    EXPECT_EQ(textOf("Into_Node/Text_9/num"), "3");
    EXPECT_EQ(textOf("Into_Node/Text_10/money"), "0");
    EXPECT_FALSE(visible("Close_btn"));
    EXPECT_TRUE(visible("end_btn/homeBtn"));

    const int goldBefore = p->getMoney();
    tap("poker_back4");
    EXPECT_EQ(r->getFlipsUsed(), 1);
    EXPECT_EQ(r->getLastCard(), 4);
    const auto kinds = r->getCardKinds();
    EXPECT_EQ(kinds[4], ResultRules::kCardFlipped);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ResultRules::kCardGold), 4);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ResultRules::kCardEquip), 1);
    EXPECT_GT(r->getCardContents()[4], 0); // equipment or the bottle, granted
    // Free: only the first flip's own gold changes nothing here (an equipment card).
    EXPECT_EQ(p->getMoney(), goldBefore);
    // Only "Close_btn" leads on now; 1-1 greys out the next stage.
    EXPECT_TRUE(visible("Close_btn"));
    EXPECT_FALSE(visible("end_btn/homeBtn"));
    EXPECT_FALSE(find("end_btn/nextStageBtn")->isBright());
    EXPECT_EQ(textOf("Into_Node/Text_9/num"), "2");
    EXPECT_EQ(textOf("Into_Node/Text_10/money"), std::to_string(ResultRules::flipPrice(984, 1)));
    // The front shows once the box has opened; meanwhile the other cards wait.
    EXPECT_FALSE(visible("poker_front4"));
    EXPECT_FALSE(find("poker_back0")->isTouchEnabled());
    frames(30);
    EXPECT_TRUE(visible("poker_front4"));
    EXPECT_TRUE(find("poker_back0")->isTouchEnabled());

    // The second flip costs 140 % of the battle gold: refused without it.
    p->expendMoney(p->getMoney(), 0);
    tap("poker_back0");
    EXPECT_EQ(r->getFlipsUsed(), 1);
    EXPECT_TRUE(visible("poker_back0"));
    p->gainMoney(ResultRules::flipPrice(984, 1) + ResultRules::flipPrice(984, 2), 0);
    tap("poker_back0");
    EXPECT_EQ(r->getFlipsUsed(), 2);
    EXPECT_EQ(p->getMoney(), ResultRules::flipPrice(984, 2) +
                                 (kinds[0] == ResultRules::kCardGold ? r->getCardContents()[0] : 0));
    frames(30);
    tap("poker_back1");
    EXPECT_EQ(r->getFlipsUsed(), 3);
    // The third flip turns the other three up and brings the leave buttons back by itself.
    EXPECT_TRUE(r->getIsRevealed());
    EXPECT_FALSE(visible("Close_btn"));
    EXPECT_TRUE(visible("end_btn/homeBtn"));
    EXPECT_TRUE(visible("end_btn/replayeBtn"));
    for (int i : {2, 3, 5})
        EXPECT_NE(r->getCardContents()[i], 0) << i;
    frames(30);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(visible("poker_front" + std::to_string(i))) << i;
}

TEST_F(GameOverLayerTest, NextStageAfterStage26RaisesTheRaidsAndLeadsTo31) {
    auto* p = newProfile();
    fought(20601, 60);
    winAndOpenCards();
    tap("poker_back2");
    EXPECT_TRUE(find("end_btn/nextStageBtn")->isBright());
    EXPECT_EQ(p->getRaidFubenFlag(), 2);
    tap("Close_btn");
    EXPECT_TRUE(visible("end_btn/nextStageBtn"));
    tap("end_btn/nextStageBtn");
    EXPECT_EQ(entered, (std::vector<int>{30100}));
    EXPECT_EQ(battle->getChildByTag(GameOverLayer::kTag), nullptr);

    // Winning 1-6 later leaves a higher raid progress as it is.
    p->unLockRadiFuben(3);
    PartnerInfoManager::getInstance()->partnerLvUp(12); // owned: no new-partner panel
    fought(10601, 60);
    winAndOpenCards();
    tap("poker_back0");
    EXPECT_EQ(p->getRaidFubenFlag(), 3);
}

TEST_F(GameOverLayerTest, NextStageGreyedAfter12And56AndInRaids) {
    newProfile();
    for (int stage : {10201, 50601, 60301}) {
        fought(stage, 60);
        GameOverLayer* r = winAndOpenCards();
        tap("poker_back1");
        EXPECT_FALSE(find("end_btn/nextStageBtn")->isBright()) << stage;
        EXPECT_FALSE(find("end_btn/nextStageBtn")->isTouchEnabled()) << stage;
        r->removeFromParent();
    }
}

TEST_F(GameOverLayerTest, FirstBattleGiftOnceAndReplay) {
    auto* p = newProfile();
    const int gift = ResultRules::firstBattleGiftGold();
    fought(10100, 60);
    GameOverLayer::show(battle, true);
    int before = p->getMoney();
    frames(150);
    tap("homeBtn"); // to the cards
    frames(35);
    tap("end_btn/homeBtn");
    EXPECT_EQ(p->getMoney(), before + gift);
    EXPECT_EQ(BattleExits::getLastDestination(), static_cast<int>(BattleExits::Destination::MAIN_MENU));
    frames(1);

    engine::Director::getInstance()->runWithScene(battle = FakeBattle::create());
    fought(10100, 60);
    GameOverLayer::show(battle, true);
    before = p->getMoney();
    frames(150);
    tap("homeBtn");
    frames(35);
    tap("end_btn/replayeBtn");
    EXPECT_EQ(entered, (std::vector<int>{10100}));
    EXPECT_EQ(p->getMoney(), before); // replay pays no gift, and the gift was had
    GameOverLayer* again = GameOverLayer::show(battle, false);
    again->updateSaveFile();
    EXPECT_EQ(p->getMoney(), before);
}

TEST_F(GameOverLayerTest, LostScreenWaysOutToTheHubScreens) {
    newProfile();
    std::vector<std::string> went;
    BattleExits::setRoute(BattleExits::Destination::HERO_HOUSE, [&] { went.push_back("house"); });
    BattleExits::setRoute(BattleExits::Destination::PARTNER_HOUSE, [&] { went.push_back("partners"); });
    BattleExits::setRoute(BattleExits::Destination::FORMATION, [&] { went.push_back("formation"); });
    BattleExits::setRoute(BattleExits::Destination::STORE, [&] { went.push_back("store"); });
    for (const char* button : {"upHeroBtn", "upPartnerBtn", "setFightingBtn", "shopBtn"}) {
        fought(10201, 30);
        GameOverLayer::show(battle, false);
        tap(button);
        EXPECT_EQ(battle->getChildByTag(GameOverLayer::kTag), nullptr) << button;
        frames(1);
    }
    EXPECT_EQ(went, (std::vector<std::string>{"house", "partners", "formation", "store"}));
}

TEST_F(GameOverLayerTest, NewPartnerPanelBeforeTheWonScreen) {
    actors_test::registerTestArmatures();
    newProfile();
    fought(10301, 60); // the lion joins for sure
    GameOverLayer* r = GameOverLayer::show(battle, true);
    EXPECT_EQ(r->getNewPartner(), 11);
    EXPECT_EQ(PartnerInfoManager::getInstance()->getPartnerLv(11), 1);
    EXPECT_NE(textOf("hp_num"), "<none>");
    EXPECT_EQ(node("star_1"), nullptr);
    tap("box_enter");
    EXPECT_NE(node("star_1"), nullptr);
    EXPECT_EQ(node("box_enter"), nullptr);
    // Owned now: the next win shows no panel.
    r->removeFromParent();
    GameOverLayer* second = GameOverLayer::show(battle, true);
    EXPECT_EQ(second->getNewPartner(), 0);
}

TEST_F(GameOverLayerTest, TheTutorialsResultNeverOffersANextStage) {
    // Its key leads to no stage (90100): the button is dead from the moment the cards show, a tap
    // on it enters nothing and writes no record, and the result stays for its own way out.
    auto* p = newProfile();
    fought(90000, 60);
    GameOverLayer* r = winAndOpenCards();
    ASSERT_TRUE(visible("end_btn/nextStageBtn"));
    EXPECT_FALSE(find("end_btn/nextStageBtn")->isTouchEnabled());
    EXPECT_FALSE(find("end_btn/nextStageBtn")->isBright());
    tap("end_btn/nextStageBtn");
    r->nextStage(nullptr, OverlayUI::Phase::ENDED); // even asked directly
    EXPECT_TRUE(entered.empty());
    EXPECT_EQ(battle->getChildByTag(GameOverLayer::kTag), r);
    EXPECT_EQ(p->getStageInfo().count(90100), 0u);
    EXPECT_EQ(p->getNowMaxFubenID(), 90000);
}

TEST_F(GameOverLayerTest, TutorialCardsGiveItsArmourFirstAndCloseBackToTheMenu) {
    auto* p = newProfile();
    fought(90000, 60);
    GameOverLayer* r = winAndOpenCards();
    EXPECT_NE(r->getChildByTag(GameOverLayer::kGuideTag), nullptr); // the pointer at the free card
    tap("poker_back0");
    EXPECT_EQ(r->getCardContents()[0], 92201);
    EXPECT_EQ(r->getChildByTag(GameOverLayer::kGuideTag), nullptr);
    frames(30);
    // Later equipment cards of the tutorial are 13201; its gold cards are worth 1500 to 2250.
    p->gainMoney(100000, 0);
    for (int card = 1; card < 3; ++card) {
        const int kind = r->getCardKinds()[card];
        tap("poker_back" + std::to_string(card));
        frames(30);
        const int got = r->getCardContents()[card];
        if (kind == ResultRules::kCardEquip) {
            EXPECT_EQ(got, 13201);
        } else if (kind == ResultRules::kCardGold) {
            EXPECT_TRUE(got >= 1500 && got <= 2250) << got;
        }
    }
    const auto backpack = p->getBackPack();
    EXPECT_EQ(std::count(backpack.begin(), backpack.end(), 92201), 1);
    // The third flip closed the cards: replay and next stage greyed; the menu after 4 s.
    EXPECT_FALSE(find("end_btn/replayeBtn")->isBright());
    EXPECT_FALSE(find("end_btn/nextStageBtn")->isBright());
    int destination = -1;
    BattleExits::setRoute(BattleExits::Destination::MAIN_MENU, [&] { destination = 0; });
    frames(60 * 4 - 30 - 10); // counted from the third flip, 30 frames ago
    EXPECT_EQ(destination, -1);
    frames(20);
    EXPECT_EQ(destination, 0);
}

TEST_F(GameOverLayerTest, FiveStarsFromChapter3DealTheSpecialDrawAndItGrantsItsItem) {
    auto* p = newProfile();
    p->setCurrentChapter(3);
    fought(30101, 30); // quick and unhurt: five stars
    GameOverLayer* r = winAndOpenCards();
    ASSERT_EQ(r->getStars(), 5);
    tap("poker_back0");
    frames(30);
    const auto kinds = r->getCardKinds();
    const auto special = std::find(kinds.begin(), kinds.end(), ResultRules::kCardSpecial);
    ASSERT_NE(special, kinds.end());
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ResultRules::kCardBottle), 1);
    const int card = static_cast<int>(special - kinds.begin());
    p->gainMoney(ResultRules::flipPrice(r->getBattleGold(), 1), 0);
    const size_t items =
        p->getBackPack().size() + static_cast<size_t>(p->getItemNum(PlayerInfoMgr::kHealingBottle));
    tap("poker_back" + std::to_string(card));
    EXPECT_EQ(r->getFlipsUsed(), 2);
    const int got = r->getCardContents()[card];
    EXPECT_GT(got, 0);
    EXPECT_EQ(p->getBackPack().size() + static_cast<size_t>(p->getItemNum(PlayerInfoMgr::kHealingBottle)),
              items + 1);
}
