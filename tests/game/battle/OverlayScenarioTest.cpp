// A new slot played headless through the overlays: the tutorial stage 90000 entered as a new slot
// does, its dialogue and three pointers tapped through, won; its result's stars, the free card
// (the tutorial armour 92201 into the backpack), the cards closed and the result left; then stage
// 1-1 entered, won and left, with the first battle's gold gift paid once and both records stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BattleSceneFixture.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UIHelper.h"
#include "game/actors/Monster.h"
#include "game/actors/Player.h"
#include "game/battle/BattleExits.h"
#include "game/battle/GameOverLayer.h"
#include "game/battle/LoadBattleScene.h"
#include "game/battle/ResultRules.h"

using engine::Vec2;
using engine::ui::UIHelper;

namespace {

constexpr int kStrong = 100000000;

JoystickEnum stickToward(float dx, float dy) {
    const int sx = dx > 6 ? 1 : dx < -6 ? -1 : 0;
    const int sy = dy > 3 ? 1 : dy < -3 ? -1 : 0;
    static const JoystickEnum table[3][3] = {
        {D_LEFT_DOWN, D_LEFT, D_LEFT_UP}, {D_DOWN, DEFAULT, D_UP}, {D_RIGHT_DOWN, D_RIGHT, D_RIGHT_UP}};
    return table[sx + 1][sy + 1];
}

} // namespace

class OverlayScenarioTest : public BattleSceneFixture {
protected:
    void SetUp() override {
        BattleSceneFixture::SetUp();
        engine::FileUtils::getInstance()->setAssetsRoot(PANDA_ASSETS_DIR);
        engine::ui::LayoutReader::clearCache();
        BattleScene::overlays() = BattleScene::Overlays{}; // the game's own layers, dialogues too
        LoadBattleScene::installSceneChanger();
        BattleExits::reset();
        // The hub itself is not under test here: leaving for it ends the battle scene.
        BattleExits::setRoute(BattleExits::Destination::MAIN_MENU,
                              [] { engine::Director::getInstance()->replaceScene(engine::Scene::create()); });
    }
    void TearDown() override {
        BattleExits::reset();
        BattleSceneFixture::TearDown();
    }

    bool tapWidget(engine::Node* root, const std::string& path) {
        auto* w = root ? UIHelper::seekWidgetByPathOrNull(root, path) : nullptr;
        if (!w) return false;
        const engine::Size s = w->getContentSize();
        const Vec2 p = w->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
        director->getEventDispatcher()->dispatchTouchBegan(3, p);
        director->getEventDispatcher()->dispatchTouchEnded(3, p);
        return true;
    }

    // Plays the running field to its result: dialogues and pointers are tapped, the hero (made
    // unhurtable and strong) walks to the nearest monster and strikes. Returns the result layer.
    GameOverLayer* playToResult(int maxFrames = 60 * 60 * 10) {
        int attackCooldown = 0;
        for (int frame = 0; frame < maxFrames; ++frame) {
            frames(1);
            BattleScene* b = battle();
            if (!b) continue;
            if (auto* result = dynamic_cast<GameOverLayer*>(b->getChildByTag(GameOverLayer::kTag)))
                return result;
            if (engine::Node* talk = b->getChildByTag(99)) {
                ++dialogueTaps;
                auto* tap = UIHelper::seekWidgetByNameOrNull(talk, "Tap");
                if (!tap) return nullptr;
                const engine::Size s = tap->getContentSize();
                const Vec2 p = tap->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
                director->getEventDispatcher()->dispatchTouchBegan(4, p);
                director->getEventDispatcher()->dispatchTouchEnded(4, p);
                continue;
            }
            if (engine::Node* guide = b->getChildByTag(50)) {
                if (guideStepsSeen.empty() || guideStepsSeen.back() != b->getGuideStep()) {
                    guideStepsSeen.push_back(b->getGuideStep());
                    joystickDeadAtPointers = joystickDeadAtPointers && !b->getJoystick()->getCanTouch();
                }
                tapWidget(guide, "touchBtn");
                continue;
            }
            if (!b->getBattleRunning()) continue;
            Player* hero = b->getPlayer();
            hero->setInvincible(true);
            hero->setAttackDamage(kStrong);
            const Vec2 at = hero->getPosition();
            if (b->getTransPointShown()) {
                const Vec2 target = b->getTransPoint()->getPosition() + Vec2(0, -70);
                b->onDirection(stickToward(target.x - at.x, target.y - at.y));
                continue;
            }
            if (b->getGoShown()) {
                b->onDirection(D_RIGHT);
                continue;
            }
            Monster* nearest = nullptr;
            float best = 1e9f;
            for (auto* m : b->getEnemys()) {
                if (m->getState() == "dead") continue;
                const float d = m->getPosition().distance(at);
                if (d < best) best = d, nearest = m;
            }
            if (!nearest) {
                b->onDirection(DEFAULT);
                continue;
            }
            const Vec2 e = nearest->getPosition();
            const float side = e.x >= at.x ? -1.f : 1.f;
            const Vec2 spot(std::clamp(e.x + side * 110.f, 10.f, 790.f), std::clamp(e.y, 62.f, 254.f));
            const JoystickEnum dir = stickToward(spot.x - at.x, spot.y - at.y);
            const bool facingIt = (e.x >= at.x) == hero->getFlipped();
            b->onDirection(dir == DEFAULT && !facingIt ? (e.x >= at.x ? D_RIGHT : D_LEFT) : dir);
            if (--attackCooldown <= 0 && std::fabs(e.x - at.x) < 200.f && std::fabs(e.y - at.y) < 60.f &&
                facingIt) {
                b->onDirection(DEFAULT);
                b->attackButtonClick(nullptr, BattleScene::TouchType::BEGAN);
                attackCooldown = 20;
            }
        }
        return nullptr;
    }

    int dialogueTaps = 0;
    std::vector<int> guideStepsSeen;
    bool joystickDeadAtPointers = true;
};

TEST_F(OverlayScenarioTest, NewSlotThroughTheTutorialStageAndStage11) {
    director->runWithScene(engine::Scene::create());
    const int gift = ResultRules::firstBattleGiftGold();

    // The start screen sends a new slot to the tutorial stage.
    MapInfoMgr::getInstance()->setFubenType(0);
    MapInfoMgr::getInstance()->enterFB(90000);
    GameOverLayer* result = playToResult();
    ASSERT_NE(result, nullptr) << "the tutorial stage was not won";
    EXPECT_TRUE(result->getIsWon());
    EXPECT_EQ(guideStepsSeen, (std::vector<int>{1, 2, 3}));
    EXPECT_GT(dialogueTaps, 0); // the tutorial's story lines were shown and tapped through
    EXPECT_TRUE(joystickDeadAtPointers);
    const int tutorialStars = result->getStars();
    EXPECT_GE(tutorialStars, 1);
    EXPECT_EQ(profile->getStageInfo()[90000], tutorialStars);

    // The stars come one by one, then the way to the cards, where a pointer shows the free card.
    frames((tutorialStars + 1) * 18 + 4);
    ASSERT_TRUE(tapWidget(result->getPanel(), "homeBtn"));
    frames(35);
    EXPECT_NE(result->getChildByTag(GameOverLayer::kGuideTag), nullptr);
    const auto backpack = profile->getBackPack();
    EXPECT_EQ(std::count(backpack.begin(), backpack.end(), 92201), 0);
    ASSERT_TRUE(tapWidget(result->getPanel(), "poker_back1"));
    EXPECT_EQ(result->getFlipsUsed(), 1);
    const auto after = profile->getBackPack();
    EXPECT_EQ(std::count(after.begin(), after.end(), 92201), 1);
    frames(30);

    // Closing the cards reveals them and greys replay and next stage; the tutorial's result
    // returns to the main menu by itself 4 s later, paying the first battle's gift.
    ASSERT_TRUE(tapWidget(result->getPanel(), "Close_btn"));
    EXPECT_TRUE(result->getIsRevealed());
    EXPECT_FALSE(UIHelper::seekWidgetByPathOrNull(result->getPanel(), "end_btn/nextStageBtn")->isBright());
    EXPECT_FALSE(UIHelper::seekWidgetByPathOrNull(result->getPanel(), "end_btn/replayeBtn")->isBright());
    const int goldBeforeLeaving = profile->getMoney();
    frames(60 * 4 + 5);
    EXPECT_EQ(BattleExits::getLastDestination(), static_cast<int>(BattleExits::Destination::MAIN_MENU));
    EXPECT_EQ(profile->getMoney(), goldBeforeLeaving + gift);
    EXPECT_EQ(slotText("FB_Stage"), "1");
    frames(2);
    EXPECT_EQ(battle(), nullptr);

    // Stage 1-1 from stage selection.
    profile->setCurrentChapter(1);
    profile->setCurrentStage(1);
    MapInfoMgr::getInstance()->setFubenType(0);
    MapInfoMgr::getInstance()->enterFB(10100);
    guideStepsSeen.clear();
    GameOverLayer* second = playToResult();
    ASSERT_NE(second, nullptr) << "stage 1-1 was not won";
    EXPECT_TRUE(guideStepsSeen.empty()); // 1-1 teaches with its flying skill, no pointer
    const int stars = second->getStars();
    EXPECT_EQ(profile->getStageInfo()[10100], stars);
    frames((stars + 1) * 18 + 4);
    ASSERT_TRUE(tapWidget(second->getPanel(), "homeBtn"));
    frames(35);
    const int goldBefore = profile->getMoney();
    ASSERT_TRUE(tapWidget(second->getPanel(), "end_btn/homeBtn"));
    EXPECT_EQ(profile->getMoney(), goldBefore); // the gift was the first battle's only
    frames(2);
    EXPECT_EQ(profile->getStageInfo()[90000], tutorialStars);
    EXPECT_EQ(profile->getNowMaxFubenID(), 10100);
}
