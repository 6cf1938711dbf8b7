// The battle drawn with the game's pictures and layouts at the moments worth looking at: a wave
// fight, a skill's fire, the go arrow, the transfer point and the boss panel. Each must change
// the screen; with PANDA_SCREENSHOT_DIR set the pictures are written there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "ScreenshotSupport.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/UIHelper.h"
#include "game/actors/Monster.h"
#include "game/actors/Player.h"
#include "game/battle/BattleRules.h"

namespace fs = std::filesystem;
using engine::Vec2;
using TouchType = BattleScene::TouchType;

class BattleSceneScreenshotTest : public ScreenshotFixture {
protected:
    void SetUp() override {
        BattleSceneFixture::SetUp();
        if (!fs::exists(fs::path(PANDA_ASSETS_DIR) / "SceneUI/BattleScene.json"))
            GTEST_SKIP() << "generated assets missing";
        openCanvas();
        // A slot past these stages: no lessons, no dialogues, a plain fight.
        for (int stage : {90000, 10100, 10200, 10300, 10400})
            profile->setAllStageInfo(stage, 3);
    }
    void killWave(BattleScene* b) {
        for (auto* m : b->getEnemys())
            m->beHit(100000000);
        frames(65);
    }
};

TEST_F(BattleSceneScreenshotTest, WaveFireGoArrowTransferPointAndBossPanel) {
    BattleScene* b = startField(10300);
    ASSERT_NE(b, nullptr);
    frames(200); // the intro
    ASSERT_TRUE(b->getBattleRunning());
    Player* hero = b->getPlayer();
    hero->setInvincible(true);
    hero->setPosition(Vec2(450, 160));
    for (int i = 0; i < 4; ++i) {
        b->attackButtonClick(nullptr, TouchType::BEGAN);
        frames(12);
    }
    const long long fight = shoot("battle-wave-fight.png");

    b->onClickSkill1(nullptr, TouchType::BEGAN);
    frames(6);
    EXPECT_TRUE(b->getFireOverlay()->isVisible());
    EXPECT_NE(shoot("battle-skill-fire.png"), fight);
    frames(120);

    killWave(b);
    killWave(b);
    ASSERT_TRUE(b->getGoShown());
    frames(150); // the loot collected, the arrow blinking
    auto* go = engine::ui::UIHelper::seekNodeByNameOrNull(b->getUIRoot(), "goItem");
    ASSERT_NE(go, nullptr);
    for (int i = 0; i < 60 && !go->isVisible(); ++i)
        frames(1);
    EXPECT_NE(shoot("battle-go-arrow.png"), fight);

    b->backgroundMoveEnd(nullptr);
    killWave(b);
    ASSERT_TRUE(b->getTransPointShown());
    frames(20);
    EXPECT_NE(shoot("battle-transfer-point.png"), fight);

    // The second field's last level brings the lion and its panel.
    MapInfoMgr::getInstance()->enterTransFB();
    director->replaceScene(BattleScene::createScene());
    frames(1);
    b = battle();
    ASSERT_NE(b, nullptr);
    frames(60);
    for (int level = 0; level < 2; ++level) {
        while (!b->getGoShown())
            killWave(b);
        b->backgroundMoveEnd(nullptr);
    }
    while (b->getEnemys().size() != 2)
        killWave(b); // wave 109: the lion and a rabbit
    frames(60);      // the panel slides in
    auto* boss = engine::ui::UIHelper::seekNodeByNameOrNull(b->getUIRoot(), "Boss");
    ASSERT_NE(boss, nullptr);
    EXPECT_FLOAT_EQ(boss->getPositionX(), 530.f);
    EXPECT_NE(shoot("battle-boss-panel.png"), fight);
}

namespace {
// A node's content in screen coordinates.
engine::Rect screenBox(engine::Node* n) {
    const engine::Size s = n->getContentSize();
    const Vec2 a = n->convertToWorldSpace(Vec2(0, 0)), b = n->convertToWorldSpace(Vec2(s.width, s.height));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}
bool inside(const engine::Rect& in, const engine::Rect& out) {
    return in.getMinX() >= out.getMinX() && in.getMaxX() <= out.getMaxX() && in.getMinY() >= out.getMinY() &&
           in.getMaxY() <= out.getMaxY();
}
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}
} // namespace

TEST_F(BattleSceneScreenshotTest, TheDisplayHoldsTheLargestValuesInsideTheirFrames) {
    BattleScene* b = startField(10300);
    frames(160); // the intro has slid the panels in
    engine::Node* ui = b->getUIRoot();
    auto find = [&](engine::Node* root, const char* name) {
        engine::Node* n = engine::ui::UIHelper::seekNodeByNameOrNull(root, name);
        EXPECT_NE(n, nullptr) << name;
        return n;
    };
    engine::Node* combo = b->getChildByName("ComboNum");
    ASSERT_NE(combo, nullptr);
    combo->setVisible(true);
    // Gold: up to 1000000 as the number, above it in ten thousands with "万" (the largest gold
    // a profile can hold is the largest int).
    EXPECT_EQ(BattleRules::goldText(1000000), "1000000");
    EXPECT_EQ(BattleRules::goldText(1000001), "100万");
    EXPECT_EQ(BattleRules::goldText(2147483647), "214748万");
    for (const char* gold : {"1000000", "214748万"}) {
        static_cast<engine::ui::Text*>(find(ui, "money_all"))->setString(gold);
        static_cast<engine::ui::Text*>(find(ui, "hero_lv_num"))->setString("120");
        static_cast<engine::ui::TextBMFont*>(find(combo, "combo_num"))->setString("999");
        frames(1);
        const engine::Rect panel = screenBox(find(ui, "heroPanel"));
        EXPECT_TRUE(inside(screenBox(find(ui, "money_all")), panel)) << gold;
        EXPECT_TRUE(inside(screenBox(find(ui, "goldIcon")), panel));
        EXPECT_FALSE(overlaps(screenBox(find(ui, "money_all")), screenBox(find(ui, "expFrame"))));
        // The level sits on the portrait.
        EXPECT_TRUE(inside(screenBox(find(ui, "hero_lv_num")), screenBox(find(ui, "heroHead"))));
        EXPECT_TRUE(inside(screenBox(find(ui, "lvCaption")), screenBox(find(ui, "heroHead"))));
        // The combo count and caption: on the screen, clear of every button.
        const engine::Rect screen = director->getVisibleRect();
        for (const char* part : {"combo_num", "comboCaption"}) {
            const engine::Rect box = screenBox(find(combo, part));
            EXPECT_TRUE(inside(box, screen)) << part;
            for (const char* button :
                 {"attackBtn", "skill1", "skill2", "skill3", "skill4", "Button_2", "pauseBtn"})
                EXPECT_FALSE(overlaps(box, screenBox(find(ui, button)))) << part << " over " << button;
        }
    }
    shoot("hud-largest-values.png");
}

TEST_F(BattleSceneScreenshotTest, TheButtonsTurnSeeThroughWhileAFighterStandsUnderThem) {
    BattleScene* b = startField(10300);
    frames(160);
    engine::Node* skills = engine::ui::UIHelper::seekNodeByNameOrNull(b->getUIRoot(), "skillUI");
    ASSERT_NE(skills, nullptr);
    Monster* m = b->getEnemys().at(0);
    for (auto* e : b->getEnemys())
        e->setPosition(Vec2(300, 150));
    b->getPlayer()->setPosition(Vec2(200, 150));
    frames(1);
    EXPECT_EQ(skills->getOpacity(), 255);
    // Under the attack button, then under skill 3: the fight is seen through the buttons.
    for (Vec2 at : {Vec2(740, 90), Vec2(700, 160)}) {
        m->setPosition(at);
        frames(1);
        EXPECT_LT(skills->getOpacity(), 255) << at.x;
    }
    shoot("fight-under-buttons.png");
    m->setPosition(Vec2(450, 150));
    frames(1);
    EXPECT_EQ(skills->getOpacity(), 255);
    // The buttons keep their own looks (a locked skill's dimness) under the panel's.
    EXPECT_TRUE(skills->isCascadeOpacityEnabled());
}
