// The main menu through its widgets: the gold text, the tutorial pointers by step and what a
// touch does to them, the notifications of the formation and the partner house, the daily award
// once a day with the raid refill, and a clock set back paying nothing.
#include "game/frontend/MenuScene.h"

#include <map>

#include "engine/core/Layer.h"
#include "engine/core/NotificationCenter.h"
#include "engine/storage/UserDefault.h"
#include "game/foundation/QebSaveData.h"
#include "game/frontend/FrontendFixture.h"
#include "game/house/House.h"
#include "game/ui/CenterMsg.h"

namespace {

class MenuSceneTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        profile = newProfile();
        // The daily award panel of the daily helper, counted here.
        HubScreens::add({HubScreens::kDailyAward,
                         [this] {
                             ++dailyOpened;
                             auto* l = engine::Layer::create();
                             l->setName("dailyAward");
                             return l;
                         },
                         nullptr, 10000});
    }
    MenuScene* open() {
        run(MenuScene::createScene());
        MenuScene* m = MenuScene::menuOf(running());
        EXPECT_NE(m, nullptr);
        return m;
    }
    void setStep(int step) {
        QebSaveData::getInstance()->setIntegerForKey(profile->getSaveFileStr("NewHandGuideStep"), step);
    }
    std::string pointerName(MenuScene* m) {
        engine::Node* g = m->getNewHandGuide();
        if (!g) return "";
        for (engine::Node* c : g->getChildren())
            if (c->getName() != "finger") return c->getName();
        return "?";
    }
    PlayerInfoMgr* profile = nullptr;
    int dailyOpened = 0;
};

TEST_F(MenuSceneTest, GoldShowsWholeUpToAMillionThenInTenThousands) {
    profile->gainMoney(1000000 - profile->getMoney(), 0);
    MenuScene* m = open();
    EXPECT_EQ(textOf(m->getLayout(), "moneyTxt"), "1000000");
    profile->gainMoney(1, 0); // "updateMoney" redraws it
    EXPECT_EQ(textOf(m->getLayout(), "moneyTxt"), "100" + Qeb_Utility::G2U("万"));
}

TEST_F(MenuSceneTest, PointersByStep) {
    // Step 0: the hero-house pointer and the daily award together.
    MenuScene* m = open();
    EXPECT_EQ(pointerName(m), "newHand_heroHouseBtn");
    EXPECT_EQ(dailyOpened, 1);

    // Step 1 after 1-3: no pointer, the daily award (a new day) instead.
    profile->setAllStageInfo(90000, 3);
    profile->setAllStageInfo(10300, 2);
    setStep(1);
    engine::Clock::advance(24 * 3600);
    m = open();
    EXPECT_EQ(pointerName(m), "");
    EXPECT_EQ(dailyOpened, 2);

    // Step 1 after the tutorial only: the fight pointer, no daily award though a day went by.
    profile = newProfile(2);
    profile->setAllStageInfo(90000, 3);
    setStep(1);
    engine::Clock::advance(24 * 3600);
    m = open();
    EXPECT_EQ(pointerName(m), "newHand_fightBtn1");
    EXPECT_EQ(dailyOpened, 2);
    // Its tap leads to the stage selection; the pointer goes while its own handler runs.
    HubScreens::add({HubScreens::kStages, nullptr, [] {
                         auto* s = engine::Scene::create();
                         s->setName("stagesStandIn");
                         return s;
                     }});
    engine::RefPtr<MenuScene> kept(m); // the tap replaces the scene: the menu is checked after it
    ASSERT_TRUE(tap("newHand_fightBtn1"));
    EXPECT_EQ(m->getNewHandGuide(), nullptr);
    frames(1);
    EXPECT_EQ(running()->getName(), "stagesStandIn");
}

TEST_F(MenuSceneTest, TouchingAHubButtonTakesThePointerAway) {
    MenuScene* m = open();
    ASSERT_NE(m->getNewHandGuide(), nullptr);
    // The pointer's own button: gone, and the hero house opens, once (the button under the
    // pointer hears the same touch).
    ASSERT_TRUE(tap("newHand_heroHouseBtn"));
    EXPECT_EQ(m->getNewHandGuide(), nullptr);
    int houses = 0;
    for (engine::Node* c : m->getChildren())
        if (dynamic_cast<House*>(c)) {
            ++houses;
            c->removeFromParent();
        }
    EXPECT_EQ(houses, 1);

    // Another hub button takes a pointer away too; the hero house can put one up on the menu.
    m->setNewHandGuide("newHand_fightBtnFromHouse", m->widget("battle"));
    ASSERT_NE(m->getNewHandGuide(), nullptr);
    m->onClickStore(MenuScene::Phase::BEGAN);
    EXPECT_EQ(m->getNewHandGuide(), nullptr);

    // "newHand_fightBtnFromHouse" leads to the stage selection.
    m->setNewHandGuide("newHand_fightBtnFromHouse", m->widget("battle"));
    HubScreens::add({HubScreens::kStages, nullptr, [] {
                         auto* s = engine::Scene::create();
                         s->setName("stagesStandIn");
                         return s;
                     }});
    ASSERT_TRUE(tap("newHand_fightBtnFromHouse"));
    frames(1);
    EXPECT_EQ(running()->getName(), "stagesStandIn");
}

TEST_F(MenuSceneTest, ATapOnAPointerOpensItsScreenOnce) {
    // Each pointer lies over its hub button; the tap must reach the pointer only, not the
    // button below it as well.
    std::map<std::string, int> opened;
    for (const char* name : {HubScreens::kHeroHouse, HubScreens::kPartnerHouse, HubScreens::kFormation}) {
        HubScreens::add({name,
                         [&opened, name] {
                             ++opened[name];
                             auto* l = engine::Layer::create();
                             l->setName(std::string(name) + "StandIn");
                             return l;
                         },
                         nullptr, 500});
    }
    struct Case {
        int step;
        const char* pointer;
        const char* screen;
    };
    for (const Case& c : {Case{0, "newHand_heroHouseBtn", HubScreens::kHeroHouse},
                          Case{4, "newHand_OldHouseBtn", HubScreens::kPartnerHouse},
                          Case{4, "newHand_formationBtn", HubScreens::kFormation}}) {
        SCOPED_TRACE(c.pointer);
        opened.clear();
        setStep(c.step);
        MenuScene* m = open();
        if (std::string(c.pointer) == "newHand_OldHouseBtn")
            engine::NotificationCenter::getInstance()->postNotification("newHandGuideForPartners");
        else if (std::string(c.pointer) == "newHand_formationBtn")
            m->setNewHandGuide(c.pointer, m->widget("setFighting"));
        ASSERT_EQ(pointerName(m), c.pointer);
        ASSERT_TRUE(tap(c.pointer));
        frames(2);
        EXPECT_EQ(opened[c.screen], 1);
        int copies = 0;
        for (engine::Node* child : m->getChildren())
            copies += child->getName() == std::string(c.screen) + "StandIn";
        EXPECT_EQ(copies, 1);
        EXPECT_EQ(m->getNewHandGuide(), nullptr);
    }
}

TEST_F(MenuSceneTest, PartnerPointerAndTutorialGift) {
    setStep(4);
    MenuScene* m = open();
    EXPECT_EQ(pointerName(m), "");
    auto* centre = engine::NotificationCenter::getInstance();
    centre->postNotification("newHandGuideForPartners");
    EXPECT_EQ(pointerName(m), "newHand_OldHouseBtn");

    const int gold = profile->getMoney();
    const int bottles = profile->getItemNum(PlayerInfoMgr::kHealingBottle);
    centre->postNotification("newHandGuideForRewards");
    ASSERT_NE(m->getChildByTag(MenuScene::kGiftTag), nullptr);
    ASSERT_TRUE(tap("accept"));
    EXPECT_EQ(m->getChildByTag(MenuScene::kGiftTag), nullptr);
    EXPECT_EQ(profile->getMoney(), gold + 10000);
    EXPECT_EQ(profile->getItemNum(PlayerInfoMgr::kHealingBottle), bottles + 3);
    // Observed once only.
    centre->postNotification("newHandGuideForRewards");
    EXPECT_EQ(m->getChildByTag(MenuScene::kGiftTag), nullptr);
}

TEST_F(MenuSceneTest, DailyAwardOncePerDayWithTheRaidRefill) {
    setStep(4);
    profile->setRaidFubenTodayCount(0, false);
    profile->setRaidFubenTodayCount(1, false);
    open();
    EXPECT_EQ(dailyOpened, 1);
    EXPECT_EQ(profile->getRaidFubenTodayCount(), (std::vector<int>{3, 3, 3}));

    profile->setRaidFubenTodayCount(2, false);
    engine::Clock::advance(3600);
    open();
    EXPECT_EQ(dailyOpened, 1);
    EXPECT_EQ(profile->getRaidFubenTodayCount(), (std::vector<int>{3, 3, 2}));

    // The clock set back two days pays nothing, nor does going forward to the same day again.
    engine::Clock::advance(-2 * 24 * 3600);
    open();
    engine::Clock::advance(2 * 24 * 3600);
    open();
    EXPECT_EQ(dailyOpened, 1);
    EXPECT_EQ(profile->getRaidFubenTodayCount(), (std::vector<int>{3, 3, 2}));

    // The next real day does.
    engine::Clock::advance(24 * 3600);
    open();
    EXPECT_EQ(dailyOpened, 2);
    EXPECT_EQ(profile->getRaidFubenTodayCount(), (std::vector<int>{3, 3, 3}));

    // After five claims only the refill.
    QebSaveData::getInstance()->setIntegerForKey(profile->getSaveFileStr("daily_Award"), 5);
    profile->setRaidFubenTodayCount(0, false);
    engine::Clock::advance(24 * 3600);
    open();
    EXPECT_EQ(dailyOpened, 2);
    EXPECT_EQ(profile->getRaidFubenTodayCount(), (std::vector<int>{3, 3, 3}));
}

TEST_F(MenuSceneTest, HooksAndBattleRoutes) {
    std::vector<std::string> hooks;
    HubScreens::setHook(HubScreens::kHookMenuCreated, [&](engine::Node*) { hooks.push_back("created"); });
    HubScreens::setHook(HubScreens::kHookTaskStatus, [&](engine::Node*) { hooks.push_back("task"); });
    setStep(4);
    open();
    engine::NotificationCenter::getInstance()->postNotification("checkTaskStatus");
    EXPECT_EQ(hooks, (std::vector<std::string>{"created", "task"}));

    // The battle's way back to the menu builds a fresh one; to a house it opens it on top.
    HubScreens::add({HubScreens::kFormation,
                     [] {
                         auto* l = engine::Layer::create();
                         l->setName("formationStandIn");
                         return l;
                     },
                     nullptr, 500});
    BattleExits::toFormation();
    frames(1);
    MenuScene* m = MenuScene::menuOf(running());
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->getChildByName("formationStandIn"), nullptr);
}

} // namespace
