// Tutorial steps 2 -> 3 -> 4 through the real hub: the hub's formation pointer opens the formation,
// its pointers place the lion and close it (step 3, "newHandGuideForPartners": the hub points at the
// partner house), the house's pointers raise the lion and close it (step 4,
// "newHandGuideForRewards": the hub's gift). The gift (pack 90101: gold and bottles, no equipment)
// is received once, a full backpack does not refuse it, and no later visit asks again.
#include <gtest/gtest.h>

#include "PartnerScreensFixture.h"
#include "engine/core/NotificationCenter.h"
#include "game/battle/BattleExits.h"
#include "game/frontend/HubScreens.h"
#include "game/frontend/MenuScene.h"
#include "game/partners/Formation.h"
#include "game/partners/OldHouse_Partner.h"
#include "game/partners/PartnerScreenGuide.h"

namespace {

class TutorialThroughTheHubTest : public PartnerScreensFixture {
protected:
    void SetUp() override {
        PartnerScreensFixture::SetUp();
        HubScreens::reset();
        MenuScene::registerScreen();
        Formation::registerScreen();
        OldHouse_Partner::registerScreen();
    }
    void TearDown() override {
        HubScreens::reset();
        BattleExits::reset();
        PartnerScreensFixture::TearDown();
    }
    MenuScene* menu() const { return MenuScene::menuOf(director->getRunningScene()); }
    // The pointer button of the hub (the first child of its pointer node that is no finger).
    engine::Node* hubPointer(const std::string& name) const {
        engine::Node* g = menu() ? menu()->getNewHandGuide() : nullptr;
        return g ? g->getChildByName(name) : nullptr;
    }
    template <class Screen> Screen* screen() const {
        for (engine::Node* c : menu()->getChildren())
            if (auto* s = dynamic_cast<Screen*>(c)) return s;
        return nullptr;
    }
    void tapGuide(engine::Node* screen, int tag = PartnerScreenGuide::kTag) {
        engine::Node* g = PartnerScreenGuide::find(screen, tag);
        ASSERT_NE(g, nullptr);
        tap(g->getChildByTag(PartnerScreenGuide::kButtonTag));
        frames(2);
    }
};

TEST_F(TutorialThroughTheHubTest, Steps2To4WithTheirNotificationsAndTheGiftOnce) {
    for (int stage : {90000, 10100, 10200, 10300})
        profile->setAllStageInfo(stage, 3);
    profile->setPlayerLV(3);
    profile->gainMoney(5000, 0);
    while (!profile->checkBackPackFull())
        profile->setEquipBackPack(11101, 0, true, 0);
    PartnerInfoManager::getInstance()->partnerLvUp(11);
    setStep(2);
    director->replaceScene(MenuScene::createScene());
    frames(2);
    ASSERT_NE(menu(), nullptr);

    ASSERT_TRUE(tap(hubPointer("newHand_formationBtn")));
    frames(2);
    Formation* formation = screen<Formation>();
    ASSERT_NE(formation, nullptr);
    tapGuide(formation);
    tapGuide(formation);
    EXPECT_EQ(profile->getPartnerFormation()[0], 11);
    tapGuide(formation, PartnerScreenGuide::kCloseTag);
    frames(2);
    EXPECT_EQ(step(), 3);
    EXPECT_EQ(screen<Formation>(), nullptr);

    ASSERT_TRUE(tap(hubPointer("newHand_OldHouseBtn")));
    frames(2);
    OldHouse_Partner* house = screen<OldHouse_Partner>();
    ASSERT_NE(house, nullptr);
    tapGuide(house);
    tapGuide(house);
    EXPECT_EQ(PartnerInfoManager::getInstance()->getPartnerLv(11), 2);
    const int gold = profile->getMoney();
    const int bottles = profile->getItemNum(PlayerInfoMgr::kHealingBottle);
    tapGuide(house, PartnerScreenGuide::kCloseTag);
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(screen<OldHouse_Partner>(), nullptr);

    engine::Node* gift = menu()->getChildByTag(MenuScene::kGiftTag);
    ASSERT_NE(gift, nullptr);
    ASSERT_TRUE(tap(find(gift, "accept")));
    frames(2);
    EXPECT_EQ(profile->getMoney(), gold + 10000);
    EXPECT_EQ(profile->getItemNum(PlayerInfoMgr::kHealingBottle), bottles + 3);
    EXPECT_EQ(menu()->getChildByTag(MenuScene::kGiftTag), nullptr);

    // Once only: the house closed again asks for nothing more.
    HubScreens::open(HubScreens::kPartnerHouse, menu());
    frames(1);
    tap(find(screen<OldHouse_Partner>()->getRoot(), "Close_btn"));
    frames(2);
    EXPECT_EQ(menu()->getChildByTag(MenuScene::kGiftTag), nullptr);
    EXPECT_EQ(profile->getMoney(), gold + 10000);
}

TEST_F(TutorialThroughTheHubTest, TheBattlesWaysOutOpenBothScreensOverAFreshHub) {
    PartnerInfoManager::getInstance()->partnerLvUp(11);
    struct Case {
        void (*exit)();
        bool formation;
    };
    for (const Case& c : {Case{&BattleExits::toFormation, true}, Case{&BattleExits::toPartnerHouse, false}}) {
        director->replaceScene(engine::Scene::create()); // stands for the battle
        frames(1);
        c.exit();
        frames(2);
        ASSERT_NE(menu(), nullptr);
        EXPECT_EQ(screen<Formation>() != nullptr, c.formation);
        EXPECT_EQ(screen<OldHouse_Partner>() != nullptr, !c.formation);
    }
    // The shell's way in is the same: a layer over a fresh hub.
    EXPECT_NE(HubScreens::openOverFreshHub(HubScreens::kFormation), nullptr);
}

} // namespace
