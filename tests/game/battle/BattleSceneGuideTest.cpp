// The battle's pointers on a real battle scene with the game's layouts: the tutorial stage's
// three pointers in order with the joystick dead while each shows, the first-entry lessons of
// 1-1, 1-3 and 2-1, and the first-heal pointers once per slot, never on the tutorial stage.
#include <gtest/gtest.h>

#include "BattleSceneFixture.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIHelper.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"
#include "game/battle/GuideRules.h"
#include "game/battle/PauseLayer.h"
#include "game/foundation/QebSaveData.h"
#include "game/partners/PartnerInfoManager.h"

using engine::ui::UIHelper;

class BattleSceneGuideTest : public BattleSceneFixture {
protected:
    void SetUp() override {
        BattleSceneFixture::SetUp();
        engine::FileUtils::getInstance()->setAssetsRoot(PANDA_ASSETS_DIR);
        engine::ui::LayoutReader::clearCache();
        BattleScene::overlays() = BattleScene::Overlays{}; // the game's own layers, dialogues too
    }
    // Until the intro's timeline has ended and the battle runs.
    BattleScene* enter(int stageId) {
        BattleScene* b = startField(stageId);
        for (int i = 0; i < 400 && b && !b->getBattleRunning(); ++i) {
            // The opening dialogue, a tap a line.
            if (engine::Node* talk = b->getChildByTag(99)) {
                auto* tapArea = UIHelper::seekWidgetByNameOrNull(talk, "Tap");
                if (!tapArea) break;
                const engine::Size s = tapArea->getContentSize();
                const engine::Vec2 p = tapArea->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
                director->getEventDispatcher()->dispatchTouchBegan(8, p);
                director->getEventDispatcher()->dispatchTouchEnded(8, p);
                ++dialogueTaps;
            }
            frames(1);
        }
        EXPECT_TRUE(b && b->getBattleRunning());
        return b;
    }
    engine::ui::Widget* ui(BattleScene* b, const std::string& name) {
        return UIHelper::seekWidgetByNameOrNull(b->getUIRoot(), name);
    }
    engine::Node* pointer(BattleScene* b) { return b->getChildByTag(50); }
    void tapPointer(BattleScene* b) {
        engine::Node* guide = pointer(b);
        ASSERT_NE(guide, nullptr);
        auto* touch = UIHelper::seekWidgetByNameOrNull(guide, "touchBtn");
        ASSERT_NE(touch, nullptr);
        const engine::Size s = touch->getContentSize();
        const engine::Vec2 p = touch->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
        director->getEventDispatcher()->dispatchTouchBegan(7, p);
        director->getEventDispatcher()->dispatchTouchEnded(7, p);
    }
    // A finger drags the auto-heal slider from its left end to `to` (a share of its length).
    void dragSlider(BattleScene* b, float to = 0.75f) {
        auto* slider = ui(b, "Slider_1");
        ASSERT_NE(slider, nullptr);
        const engine::Size s = slider->getContentSize();
        auto at = [&](float f) {
            return slider->convertToWorldSpace(engine::Vec2(s.width * f, s.height / 2));
        };
        auto* touches = director->getEventDispatcher();
        touches->dispatchTouchBegan(6, at(0.05f));
        touches->dispatchTouchMoved(6, at(to / 2));
        touches->dispatchTouchMoved(6, at(to));
        touches->dispatchTouchEnded(6, at(to));
    }
    int dialogueTaps = 0;
    int slotFlag(const char* name) { return slotInt(name) == -12345 ? 0 : slotInt(name); }
};

TEST_F(BattleSceneGuideTest, TutorialStagePointersInOrderWithTheJoystickDead) {
    BattleScene* b = enter(90000);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->getPlayer()->getInvincible());
    // Step 1: the joystick corner.
    EXPECT_EQ(b->getGuideStep(), 1);
    ASSERT_NE(pointer(b), nullptr);
    EXPECT_NE(pointer(b)->getChildByName("finger"), nullptr);
    EXPECT_FALSE(b->getJoystick()->getCanTouch());
    EXPECT_FALSE(ui(b, "attackBtn")->isTouchEnabled());
    EXPECT_FALSE(ui(b, "skill1")->isTouchEnabled());
    EXPECT_FALSE(ui(b, "skill4")->isTouchEnabled());
    EXPECT_FALSE(b->getGuideActive()); // the tutorial's pointers leave the monsters alone

    tapPointer(b);
    EXPECT_EQ(pointer(b), nullptr);
    frames(13);
    // Step 2: the attack button.
    EXPECT_EQ(b->getGuideStep(), 2);
    ASSERT_NE(pointer(b), nullptr);
    EXPECT_FALSE(b->getJoystick()->getCanTouch());
    EXPECT_TRUE(ui(b, "attackBtn")->isTouchEnabled());
    EXPECT_FALSE(ui(b, "skill1")->isTouchEnabled());

    tapPointer(b);
    frames(13);
    // Step 3: skill 1.
    EXPECT_EQ(b->getGuideStep(), 3);
    EXPECT_FALSE(b->getJoystick()->getCanTouch());
    EXPECT_FALSE(ui(b, "attackBtn")->isTouchEnabled());
    EXPECT_TRUE(ui(b, "skill1")->isTouchEnabled());
    EXPECT_FALSE(ui(b, "skill2")->isTouchEnabled());

    tapPointer(b);
    frames(13);
    // Everything comes to life; the XP attack stays hidden; the aid button shows.
    EXPECT_EQ(b->getGuideStep(), 4);
    EXPECT_EQ(pointer(b), nullptr);
    EXPECT_TRUE(b->getJoystick()->getCanTouch());
    for (const char* name : {"attackBtn", "skill1", "skill2", "skill3"})
        EXPECT_TRUE(ui(b, name)->isTouchEnabled()) << name;
    EXPECT_EQ(ui(b, "skill4")->getOpacity(), 0);
    EXPECT_FALSE(ui(b, "skill4")->isTouchEnabled());
    EXPECT_TRUE(ui(b, "aid_Btn")->isVisible());
    EXPECT_TRUE(b->getPlayer()->getInvincible());
    // Hurting the hero on the tutorial stage never shows the heal pointer.
    profile->gainItem(PlayerInfoMgr::kHealingBottle, 1, 0);
    b->getPlayer()->setHealth(b->getPlayer()->getMaxHealth() / 2);
    b->updatePlayerHp();
    EXPECT_EQ(pointer(b), nullptr);
    EXPECT_EQ(slotFlag("FirstBlood"), 0);
}

TEST_F(BattleSceneGuideTest, FirstEntryTo11DimsSkills2And3AndFliesSkill1In) {
    BattleScene* b = enter(10100);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->getGuideActive());
    for (const char* name : {"skill1", "skill2", "skill3"}) {
        EXPECT_FALSE(ui(b, name)->isTouchEnabled()) << name;
        EXPECT_EQ(ui(b, name)->getOpacity(), 50) << name;
    }
    EXPECT_NE(b->getChildByName("skillBtn"), nullptr);
    frames(31);
    EXPECT_NE(b->getChildByName("skillopen"), nullptr);
    frames(45);
    // 1.2 s after the intro: skill 1 usable, the fight on; 2 and 3 still dim.
    EXPECT_EQ(b->getChildByName("skillBtn"), nullptr);
    EXPECT_EQ(b->getChildByName("skillopen"), nullptr);
    EXPECT_FALSE(b->getGuideActive());
    EXPECT_TRUE(ui(b, "skill1")->isTouchEnabled());
    EXPECT_EQ(ui(b, "skill1")->getOpacity(), 250);
    EXPECT_FALSE(ui(b, "skill2")->isTouchEnabled());
    EXPECT_FALSE(ui(b, "skill3")->isTouchEnabled());
}

TEST_F(BattleSceneGuideTest, ClearedStagesTeachNothingAnd14LocksOnlySkill3) {
    profile->setAllStageInfo(90000, 3);
    profile->setAllStageInfo(10100, 3);
    profile->setAllStageInfo(10300, 3);
    BattleScene* again = enter(10100);
    EXPECT_FALSE(again->getGuideActive());
    EXPECT_EQ(again->getChildByName("skillBtn"), nullptr);
    for (const char* name : {"skill1", "skill2", "skill3"})
        EXPECT_NE(ui(again, name)->getOpacity(), 50) << name;
    BattleScene* b14 = enter(10400);
    EXPECT_NE(ui(b14, "skill2")->getOpacity(), 50);
    EXPECT_EQ(ui(b14, "skill3")->getOpacity(), 50);
    EXPECT_FALSE(ui(b14, "skill3")->isTouchEnabled());
}

TEST_F(BattleSceneGuideTest, SliderPointerOn21IsRemovedByMovingTheSlider) {
    profile->setAllStageInfo(90000, 3);
    profile->setAllStageInfo(10100, 3);
    BattleScene* b = enter(10200);
    ASSERT_NE(pointer(b), nullptr);
    EXPECT_TRUE(b->getGuideActive());
    EXPECT_FALSE(b->getJoystick()->getCanTouch());
    EXPECT_FALSE(UIHelper::seekNodeByNameOrNull(pointer(b), "select_frame")->isVisible());
    dragSlider(b);
    EXPECT_GT(b->getAutoHealPercent(), 50);
    EXPECT_EQ(pointer(b), nullptr);
    EXPECT_FALSE(b->getGuideActive());
    EXPECT_TRUE(b->getJoystick()->getCanTouch());
}

TEST_F(BattleSceneGuideTest, TheSliderLeavesTheTutorialsPointersToTheirOwnTargets) {
    // Dragging the slider at each tutorial pointer moves the slider only: the pointer stays and
    // its own tap still leads on, to the end of the guide with every control alive.
    BattleScene* b = enter(90000);
    ASSERT_NE(b, nullptr);
    for (int step = 1; step <= 3; ++step) {
        ASSERT_NE(pointer(b), nullptr) << "step " << step;
        dragSlider(b, 0.2f * static_cast<float>(step + 1));
        EXPECT_NEAR(b->getAutoHealPercent(), 20 * (step + 1), 2)
            << "the slider did not move at step " << step;
        frames(30);
        ASSERT_NE(pointer(b), nullptr) << "the slider took pointer " << step << " away";
        EXPECT_EQ(b->getGuideStep(), step);
        tapPointer(b);
        frames(13);
        ASSERT_EQ(b->getGuideStep(), step + 1);
    }
    EXPECT_EQ(pointer(b), nullptr);
    EXPECT_TRUE(b->getJoystick()->getCanTouch());
    EXPECT_TRUE(ui(b, "attackBtn")->isTouchEnabled());
    EXPECT_TRUE(ui(b, "skill1")->isTouchEnabled());
}

TEST_F(BattleSceneGuideTest, HeroHealPointerOncePerSlotAndOnlyWithABottle) {
    profile->setAllStageInfo(90000, 3);
    profile->setAllStageInfo(10100, 3);
    profile->setAllStageInfo(10201, 3);
    profile->setAllStageInfo(10300, 3);
    BattleScene* b = enter(10300);
    Player* hero = b->getPlayer();
    while (profile->getItemNum(PlayerInfoMgr::kHealingBottle) > 0)
        profile->useItem(PlayerInfoMgr::kHealingBottle);
    hero->setHealth(hero->getMaxHealth() - 10);
    b->updatePlayerHp();
    EXPECT_EQ(pointer(b), nullptr);
    EXPECT_EQ(slotFlag("FirstBlood"), 0);

    profile->gainItem(PlayerInfoMgr::kHealingBottle, 1, 0);
    b->updatePlayerHp();
    ASSERT_NE(pointer(b), nullptr);
    EXPECT_EQ(b->getGuideStep(), 4);
    EXPECT_TRUE(b->getGuideActive());
    EXPECT_EQ(slotFlag("FirstBlood"), 1);
    EXPECT_FLOAT_EQ(pointer(b)->getChildByName("finger")->getScale(), 0.5f);
    tapPointer(b);
    EXPECT_EQ(pointer(b), nullptr);
    frames(13);
    EXPECT_EQ(b->getGuideStep(), 5);
    // Once per slot.
    hero->setHealth(hero->getMaxHealth() - 20);
    b->updatePlayerHp();
    EXPECT_EQ(pointer(b), nullptr);
}

TEST_F(BattleSceneGuideTest, PartnerHealPointerOverItsPortraitOncePerSlot) {
    profile->setAllStageInfo(90000, 3);
    profile->setAllStageInfo(10300, 3);
    PartnerInfoManager::getInstance()->partnerLvUp(11);
    profile->setPartnerFormation(4, 11);
    profile->gainItem(PlayerInfoMgr::kHealingBottle, 1, 0);
    BattleScene* b = enter(10300);
    ASSERT_EQ(b->getpartners().size(), 1u);
    Partner* lion = b->getpartners()[0];
    lion->setHealth(lion->getMaxHealth() - 5);
    b->updatePartnerHp();
    engine::Node* guide = pointer(b);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(b->getGuideStep(), 6);
    EXPECT_TRUE(b->getGuideActive());
    EXPECT_EQ(slotFlag("partnerFirstBlood"), 1);
    // The blinking frame is centred on the first portrait, 1.3 times its size, 30 to its left.
    engine::Node* frame = UIHelper::seekNodeByNameOrNull(b->getUIRoot(), "partner011_frame");
    ASSERT_NE(frame, nullptr);
    engine::Node* blink = UIHelper::seekNodeByNameOrNull(guide, "select_frame");
    ASSERT_NE(blink, nullptr);
    EXPECT_FLOAT_EQ(blink->getPositionX(), static_cast<float>(static_cast<int>(frame->getPositionX() - 30)));
    EXPECT_FLOAT_EQ(blink->getScaleX(), 1.3f);
    EXPECT_FLOAT_EQ(blink->getAnchorPoint().x, 0.5f);
    tapPointer(b);
    frames(13);
    lion->setHealth(lion->getMaxHealth() - 9);
    b->updatePartnerHp();
    EXPECT_EQ(pointer(b), nullptr);
}

TEST_F(BattleSceneGuideTest, EveryHintBubbleIsDrawnInsideTheScreen) {
    // The rule itself, whatever the bubble's size: moved in by what sticks out, never off the
    // left or lower edge.
    const engine::Rect screen(0, 0, 800, 480);
    struct Case {
        engine::Vec2 at;
        engine::Size size;
        engine::Vec2 expect;
    };
    for (const Case& c : {Case{{600, 135}, {280, 78}, {520, 135}}, Case{{100, 100}, {280, 78}, {100, 100}},
                          Case{{-40, -20}, {200, 60}, {0, 0}}, Case{{700, 450}, {200, 60}, {600, 420}},
                          Case{{300, 10}, {1000, 600}, {0, 0}}})
        EXPECT_EQ(GuideRules::hintInside(c.at, c.size, screen), c.expect) << c.at.x << "," << c.at.y;

    // Every pointer the battle draws, with the game's own pictures.
    BattleScene* b = enter(90000);
    ASSERT_NE(b, nullptr);
    std::vector<GuideRules::Pointer> pointers = {
        GuideRules::tutorialPointer(1), GuideRules::tutorialPointer(2), GuideRules::tutorialPointer(3),
        GuideRules::sliderPointer(), GuideRules::heroHealPointer()};
    for (int i = 1; i <= 5; ++i)
        pointers.push_back(GuideRules::partnerHealPointer(i, 50.f + 100.f * static_cast<float>(i - 1), -9.f));
    const engine::Rect visible = director->getVisibleRect();
    for (const auto& p : pointers) {
        b->setNewHandGuide(p.picture, p.hintX, p.hintY, p.fingerX, p.fingerY, p.targetX, p.targetY, p.scaleX,
                           p.scaleY);
        engine::Node* hint = pointer(b)->getChildByName("hint");
        ASSERT_NE(hint, nullptr);
        const engine::Rect box = hint->getBoundingBox();
        EXPECT_GT(box.size.width, 0.f) << p.picture;
        EXPECT_GE(box.getMinX(), visible.getMinX()) << p.picture;
        EXPECT_LE(box.getMaxX(), visible.getMaxX()) << p.picture;
        EXPECT_GE(box.getMinY(), visible.getMinY()) << p.picture;
        EXPECT_LE(box.getMaxY(), visible.getMaxY()) << p.picture;
    }
}

TEST_F(BattleSceneGuideTest, APointerWaitsUnderAnOpenMenuUntilItCloses) {
    profile->setAllStageInfo(90000, 3);
    profile->setAllStageInfo(10300, 3);
    BattleScene* b = enter(10300);
    Player* hero = b->getPlayer();
    profile->gainItem(PlayerInfoMgr::kHealingBottle, 1, 0);
    // The pause menu is open when the hero is hurt: the heal pointer appears under it.
    PauseLayer* menu = PauseLayer::open(b);
    ASSERT_NE(menu, nullptr);
    hero->setHealth(hero->getMaxHealth() - 10);
    b->updatePlayerHp();
    engine::Node* guide = pointer(b);
    ASSERT_NE(guide, nullptr);
    EXPECT_LT(guide->getLocalZOrder(), menu->getLocalZOrder());
    // Its target is covered: a touch there goes to the menu and the pointer waits.
    tapPointer(b);
    EXPECT_NE(pointer(b), nullptr);
    // A pointer already waiting when a dialog opens goes under it as well.
    menu->continueBattle(nullptr, OverlayUI::Phase::ENDED);
    frames(1);
    PauseLayer* again = PauseLayer::open(b);
    EXPECT_LT(pointer(b)->getLocalZOrder(), again->getLocalZOrder());
    again->continueBattle(nullptr, OverlayUI::Phase::ENDED);
    frames(1);
    // With the menu gone the pointer takes its touch.
    tapPointer(b);
    EXPECT_EQ(pointer(b), nullptr);
}
