// The message box: confirming posts its callback only from "chkBtn", a box without one only
// closes, and the damaged-save box lifts the store's error when it closes.
#include "game/ui/MessageBox.h"

#include "engine/core/NotificationCenter.h"
#include "engine/ui/Text.h"
#include "game/battle/OverlayTestBed.h"
#include "game/foundation/QebSaveData.h"

using namespace overlay_test;

// Opens boxes on the test bed's battle node and counts the "deleteSave" notifications they post,
// so a test can tell a confirm from a plain close.
class MessageBoxTest : public OverlayTestBed {
protected:
    int deletes = 0;
    void SetUp() override {
        OverlayTestBed::SetUp();
        // The lambda holds this, so the observer has to be gone before the fixture is destroyed;
        // TearDown removes it by the same target before it takes the bed down.
        engine::NotificationCenter::getInstance()->addObserver(this, "deleteSave",
                                                               [this](engine::Ref*) { ++deletes; });
    }
    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        OverlayTestBed::TearDown();
    }
    MessageBox* open(const std::string& callBack) {
        MessageBox* box = MessageBox::create();
        box->setString("删除存档？");
        box->setCallBack(callBack);
        battle->addChild(box, MessageBox::kZOrder);
        return box;
    }
};

TEST_F(MessageBoxTest, ConfirmPostsTheCallbackCloseDoesNot) {
    open("deleteSave");
    auto* t = dynamic_cast<engine::ui::Text*>(node("msgText"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getString(), "删除存档？");
    tap("closeBtn");
    EXPECT_EQ(deletes, 0);
    // A missing text node is the sign that the box has left the tree.
    EXPECT_EQ(node("msgText"), nullptr);

    open("deleteSave");
    tap("chkBtn");
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(node("msgText"), nullptr);

    // The count has to stay at the 1 left by the box before, which shows that this confirm posted
    // nothing.
    open("");
    tap("chkBtn");
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(node("msgText"), nullptr);
}

TEST_F(MessageBoxTest, OffsetMovesTheBoxAndThePanelHides) {
    MessageBox* box = open("");
    auto* chk = find("chkBtn");
    // A copy of the position, taken before the move, because the offset is checked relative to it:
    // (10, -20) adds to x and lowers y.
    const engine::Vec2 before = chk->getPosition();
    box->setMsgBoxPositionOffset(engine::Vec2(10, -20));
    EXPECT_FLOAT_EQ(chk->getPositionX(), before.x + 10);
    EXPECT_FLOAT_EQ(chk->getPositionY(), before.y - 20);
    box->setBackgroundVisiable(false);
    EXPECT_FALSE(node("Panel_3")->isVisible());
}

TEST_F(MessageBoxTest, DamagedSaveIsShownInABoxThatLiftsTheErrorOnClose) {
    // Installed before the read, because the failed read below is what brings the box up.
    MessageBox::installSaveDataErrorReporter();
    auto* store = QebSaveData::getInstance();
    // A record whose code does not match.
    engine::UserDefault::getInstance()->setStringForKey("save", "AAAA");
    engine::UserDefault::getInstance()->setDataForKey("code", std::vector<uint8_t>{1, 2, 3, 4});
    // The failed read returns nothing and raises the error flag, which stays up until the box is
    // closed.
    EXPECT_TRUE(store->readUserDefault().empty());
    EXPECT_TRUE(store->getIsSaveDataError());
    auto* t = dynamic_cast<engine::ui::Text*>(node("msgText"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getString(), QebSaveData::kErrorText);
    tap("closeBtn");
    EXPECT_FALSE(store->getIsSaveDataError());
    EXPECT_EQ(node("msgText"), nullptr);
}
