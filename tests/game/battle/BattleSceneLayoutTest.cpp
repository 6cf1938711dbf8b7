// The battle scene over a drawn layout: portraits of the formation, greyed and hidden ones, the
// tutorial's hidden controls, the go arrow, the intro timeline of a first and a second field,
// and the attack button pressed through the touch dispatcher.
#include <gtest/gtest.h>

#include "BattleSceneFixture.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/UIHelper.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"
#include "game/partners/PartnerInfoManager.h"

using engine::Vec2;
using engine::ui::UIHelper;

// Starts real battle fields over the layout files of the test fixtures and checks what the
// interface nodes show at chosen frames. Nodes are looked up by name under the scene's UI root,
// and their visibility, colour, position or running actions are read beside the scene's own state.
// The portrait test fills the profile's formation before the field starts. The input tests send
// touches through the director's dispatcher instead of calling the scene's handlers.
class BattleSceneLayoutTest : public BattleSceneFixture {
protected:
    void SetUp() override {
        BattleSceneFixture::SetUp();
        engine::FileUtils::getInstance()->setAssetsRoot(PANDA_TEST_FIXTURES "/battle");
        // Layouts read under an earlier assets root would otherwise be served from the cache.
        engine::ui::LayoutReader::clearCache();
    }
    // Gives null for a name the tree lacks; the portrait test relies on this to show that
    // partner01_frame is gone.
    engine::Node* find(BattleScene* b, const std::string& name) {
        return UIHelper::seekNodeByNameOrNull(b->getUIRoot(), name);
    }
    // Each pair is a place and a partner id, so {4, 11} puts partner 11 at place 4. The limit is
    // raised to 9 before any place is filled.
    void formation(std::initializer_list<std::pair<int, int>> places) {
        profile->setMaxPartnerFormation(9);
        for (auto [place, id] : places) {
            PartnerInfoManager::getInstance()->partnerLvUp(id);
            profile->setPartnerFormation(place, id);
        }
    }
};

TEST_F(BattleSceneLayoutTest, PortraitsTakeThePartnersIdsAndUnusedOnesHide) {
    formation({{1, 12}, {4, 11}});
    BattleScene* b = startField(10300);
    ASSERT_NE(find(b, "partnerUI"), nullptr);
    auto* p12 = find(b, "12");
    auto* p11 = find(b, "11");
    ASSERT_NE(p12, nullptr);
    ASSERT_NE(p11, nullptr);
    EXPECT_NE(find(b, "partner012_frame"), nullptr);
    EXPECT_NE(find(b, "partner011_frame"), nullptr);
    // A used slot's number is replaced by the partner's id: with partner 12 in the first slot,
    // partner01_frame has become partner012_frame.
    EXPECT_EQ(find(b, "partner01_frame"), nullptr);
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(find(b, "partner_hp_bar011"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100.f);
    // Slots fill in order, not by formation place: partner 11 stands at place 4 but takes the
    // second slot, so 3 to 5 stay unused under their layout names.
    for (int k = 3; k <= 5; ++k) {
        const std::string ks = std::to_string(k);
        EXPECT_FALSE(find(b, "partner0" + ks + "_frame")->isVisible()) << k;
        EXPECT_FALSE(find(b, "partner_hp_bar0" + ks)->isVisible()) << k;
        EXPECT_FALSE(find(b, "partner_re_0" + ks + "_txt")->isVisible()) << k;
    }
    EXPECT_EQ(p12->getPosition(), find(b, "partner012_frame")->getPosition() + Vec2(5, 5));
    // A partner at 0 health: greyed portrait, its revive caption shown.
    Partner* lion = b->getpartners()[1];
    lion->setHealth(0);
    // The portrait is refreshed by hand here, as no frame runs after the health is set.
    b->updatePartnerHp();
    EXPECT_EQ(p11->getColor(), engine::Color3B(100, 100, 100));
    EXPECT_TRUE(UIHelper::seekNodeByTagOrNull(find(b, "partnerUI"), 1011)->isVisible());
    EXPECT_FLOAT_EQ(bar->getPercent(), 0.f);
}

TEST_F(BattleSceneLayoutTest, TheTutorialHidesPauseHealAndAid) {
    BattleScene* b = startField(90000);
    // The controls must stay in the tree: a hidden node is found and reports false, while a
    // removed one would give a null pointer here.
    EXPECT_FALSE(find(b, "pauseBtn")->isVisible());
    EXPECT_FALSE(find(b, "aid_Btn")->isVisible());
    EXPECT_FALSE(find(b, "Button_2")->isVisible());
    EXPECT_FALSE(find(b, "battle_salve_box")->isVisible());
    EXPECT_FALSE(find(b, "hp_bottle")->isVisible());
    EXPECT_FALSE(find(b, "goItem")->isVisible());
}

TEST_F(BattleSceneLayoutTest, FirstFieldIntroRunsItsWholeTimelineSecondFieldFromFrame115) {
    BattleScene* first = startField(10300);
    // The whole intro lasts 200 frames, so the battle is still held at 150 and runs by 210.
    frames(150);
    EXPECT_FALSE(first->getBattleRunning());
    frames(60);
    EXPECT_TRUE(first->getBattleRunning());
    EXPECT_TRUE(find(first, "skill4")->isVisible());
    EXPECT_EQ(find(first, "skill4")->getOpacity(), 250);

    // createScene takes no stage, so the map record has to move on to 10301 before the new scene
    // is built.
    MapInfoMgr::getInstance()->enterTransFB();
    director->replaceScene(BattleScene::createScene());
    frames(1);
    BattleScene* second = battle();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_EQ(second->getStageId(), 10301);
    // Starting at 115 leaves 85 frames of intro. With the single frame above, the two checks fall
    // at 81 and 91, on either side of the end.
    frames(80);
    EXPECT_FALSE(second->getBattleRunning());
    frames(10);
    EXPECT_TRUE(second->getBattleRunning()); // 200 - 115 frames
}

TEST_F(BattleSceneLayoutTest, GoArrowBlinksWhenALevelIsClearedAndGoesWithTheNextLevel) {
    BattleScene* b = startField(10300);
    frames(2);
    auto* go = find(b, "goItem");
    EXPECT_FALSE(go->isVisible());
    // The first level has two waves, and the 65 frames let one wave's deaths be reported and the
    // next wave arrive before the second pass.
    for (int wave = 0; wave < 2; ++wave) {
        for (auto* m : b->getEnemys())
            m->beHit(100000000);
        frames(65);
    }
    ASSERT_TRUE(b->getGoShown());
    // A blinking arrow may be hidden at any given frame, so its running actions are counted
    // instead of its visibility.
    EXPECT_GT(go->getNumberOfRunningActions(), 0u);
    b->backgroundMoveEnd(nullptr);
    EXPECT_FALSE(go->isVisible());
    // Hiding alone would not do: a blink left running could show the arrow again.
    EXPECT_EQ(go->getNumberOfRunningActions(), 0u);
}

TEST_F(BattleSceneLayoutTest, TheAttackButtonActsOnTouchDown) {
    BattleScene* b = startField(10300);
    frames(210);
    auto* attack = find(b, "attackBtn");
    ASSERT_NE(attack, nullptr);
    // A node's position is in its parent's space, so the parent converts it to the world point
    // that a touch carries.
    const Vec2 at = attack->getParent()->convertToWorldSpace(attack->getPosition());
    director->getEventDispatcher()->dispatchTouchBegan(7, at);
    // Checked before the touch ends, which proves that the press and not the release starts the
    // attack.
    EXPECT_TRUE(b->getAttacking());
    EXPECT_EQ(b->getAttackStep(), "attack1_1");
    director->getEventDispatcher()->dispatchTouchEnded(7, at);
}

TEST_F(BattleSceneLayoutTest, AFingerOnTheLeftDrivesTheHero) {
    BattleScene* b = startField(10400); // a stage without a first-entry lesson
    frames(210);                        // the intro: the stick listens from its end
    Player* hero = b->getPlayer();
    const float x0 = hero->getPositionX();
    auto* touches = director->getEventDispatcher();
    touches->dispatchTouchBegan(3, Vec2(100, 100));
    // The finger moves 100 to the right at the same height, which gives the direction (1, 0).
    touches->dispatchTouchMoved(3, Vec2(200, 100));
    EXPECT_EQ(b->getStickX(), 1);
    EXPECT_EQ(b->getStickY(), 0);
    frames(30);
    // The hero walks 6 units a frame, 180 in 30 frames; the tolerance of 12 allows two frames
    // either way.
    EXPECT_NEAR(hero->getPositionX(), x0 + 6 * 30, 12);
    touches->dispatchTouchEnded(3, Vec2(200, 100));
    EXPECT_EQ(b->getStickX(), 0);
    // The stick reads zero at once, but the hero's state is checked one frame later.
    frames(1);
    EXPECT_EQ(hero->getState(), "idle");
    // A finger on the right half is not the stick's.
    touches->dispatchTouchBegan(4, Vec2(600, 300));
    EXPECT_FALSE(b->getJoystick()->isTouchActive());
    touches->dispatchTouchEnded(4, Vec2(600, 300));
}
