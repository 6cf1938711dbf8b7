// The story dialogue: one line a tap with the speaker's portrait on its side, closing into the
// intro, the won result or the fight by the level number; and the centre message that removes
// itself when its animation ends.
#include "game/battle/ConversationLayer.h"

#include "engine/core/Sprite.h"
#include "engine/ui/Text.h"
#include "game/battle/OverlayTestBed.h"
#include "game/ui/CenterMsg.h"

using namespace overlay_test;

// Gives the dialogue a small table of its own and reads what is on screen from the widgets, not
// from the layer's state.
class ConversationLayerTest : public OverlayTestBed {
protected:
    // A row holds its number, the stage, the speaker, the side, the level and the text. Level 1 of
    // stage 10100 therefore has three lines, with sides 0, 1 and 2, while levels 0 and 3 have one
    // each and level 2 has none.
    void SetUp() override {
        OverlayTestBed::SetUp();
        MapInfoMgr::Tables tables;
        tables.conversations = game::data::parseTable(
            R"([["1","10100","panda","0","1","第一句"],["2","10100","01bosslion","1","1","第二句"],)"
            R"(["3","10100","panda","2","1","第三句"],["4","10100","panda","0","0","结束"],)"
            R"(["5","10100","panda","0","3","中途"]])",
            "conversations");
        // Only these lines: the embedded stages keep their own out of the way.
        MapInfoMgr::destroyInstance();
        MapInfoMgr::getInstance()->initWithTables(tables);
        // Changing scenes does nothing here, so the test stays in its own scene.
        MapInfoMgr::getInstance()->setSceneChanger([] {});
    }
    std::string shownLine() {
        auto* t = dynamic_cast<engine::ui::Text*>(node("Conversation_string"));
        return t ? t->getString() : "<none>";
    }
    // Looked up afresh on each call, as a tap may replace or remove the portrait; null means that
    // none is shown.
    engine::Sprite* portrait(ConversationLayer* c) {
        return dynamic_cast<engine::Sprite*>(c->getLayout()->getChildByTag(ConversationLayer::kPortraitTag));
    }
};

// Opening already shows the first line, so the first two taps bring lines two and three and the
// third tap closes. Side 0 stands at x 100 unflipped, side 1 at x 700 flipped.
TEST_F(ConversationLayerTest, ThreeLinesTakeThreeTapsAndTheOpeningLeadsIntoTheIntro) {
    enterField(10100, 1);
    ConversationLayer* talk = ConversationLayer::open(battle);
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(battle->getChildByTag(ConversationLayer::kTag), talk);
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    EXPECT_EQ(shownLine(), "第一句");
    ASSERT_NE(portrait(talk), nullptr);
    EXPECT_EQ(portrait(talk)->getTexturePath(), "Dialog/panda.png");
    EXPECT_FLOAT_EQ(portrait(talk)->getPositionX(), 100);
    EXPECT_FALSE(portrait(talk)->isFlippedX());

    tap("Tap", nullptr, Tap::DOWN);
    EXPECT_EQ(shownLine(), "第二句");
    ASSERT_NE(portrait(talk), nullptr);
    EXPECT_TRUE(portrait(talk)->isFlippedX());
    EXPECT_FLOAT_EQ(portrait(talk)->getPositionX(), 700);

    tap("Tap", nullptr, Tap::DOWN);
    EXPECT_EQ(shownLine(), "第三句");
    EXPECT_EQ(portrait(talk), nullptr); // a side other than 0 and 1 shows no portrait
    // The intro must wait for the closing tap, not start when the last line appears.
    EXPECT_EQ(battle->intros, 0);

    tap("Tap", nullptr, Tap::DOWN);
    EXPECT_EQ(battle->getChildByTag(ConversationLayer::kTag), nullptr);
    EXPECT_EQ(battle->intros, 1);
    EXPECT_EQ(battle->resumes, 1);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_TRUE(battle->results.empty());
}

TEST_F(ConversationLayerTest, TheClosingDialogueLeadsToTheWonResultAndOthersBackToTheFight) {
    newProfile();
    enterField(10100, 0);
    ConversationLayer::open(battle);
    EXPECT_EQ(shownLine(), "结束");
    tap("Tap", nullptr, Tap::DOWN);
    EXPECT_EQ(battle->results, (std::vector<bool>{true}));
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_NE(child<GameOverLayer>(GameOverLayer::kTag), nullptr);
    // The result layer is taken away before the next field is entered, so that it does not lie
    // over the next dialogue.
    child<GameOverLayer>(GameOverLayer::kTag)->removeFromParent();

    enterField(10100, 3);
    ConversationLayer::open(battle);
    tap("Tap", nullptr, Tap::DOWN);
    // The counters run on through the whole test: 1 here and 2 after the next dialogue, so the
    // closing dialogue did not resume the fight.
    EXPECT_EQ(battle->resumes, 1);
    EXPECT_EQ(battle->intros, 0);
    EXPECT_EQ(battle->results.size(), 1u);

    // A level without lines closes on the first tap.
    enterField(10100, 2);
    ConversationLayer* empty = ConversationLayer::open(battle);
    // A level without lines still opens a layer, which waits for its tap like the others.
    EXPECT_EQ(empty->getLinesLeft(), 0u);
    tap("Tap", nullptr, Tap::DOWN);
    EXPECT_EQ(battle->getChildByTag(ConversationLayer::kTag), nullptr);
    EXPECT_EQ(battle->resumes, 2);
}

TEST_F(ConversationLayerTest, CenterMessageShowsItsTextAndLeavesAfterItsAnimation) {
    CenterMsg* msg = CenterMsg::show(battle, 151);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->getLocalZOrder(), CenterMsg::kZOrder);
    auto* t = dynamic_cast<engine::ui::Text*>(node("msgTxt"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getString(), "背包已满，无法获得装备");
    // The message must still be there after 60 frames and be gone after 100, so its animation has
    // to end between the two.
    frames(60);
    EXPECT_NE(node("msgTxt"), nullptr);
    frames(40);
    EXPECT_EQ(node("msgTxt"), nullptr);
}
