// Menus without a mouse: which widgets the focus can reach (visible, enabled, above the top-most
// blocker), moving to the nearest one in the pressed direction, pressing it with the same touch a
// finger makes, the back widget, the edge handler, screens played directly keeping their keys,
// the hover highlight, and the remembered window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/host/FocusNavigator.h"
#include "engine/host/InputRouter.h"
#include "engine/host/KeyBindings.h"
#include "engine/host/WindowMemory.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {

class FocusNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = Director::getInstance();
        director->reset();
        scene = Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override { director->reset(); }

    // A 60 x 40 button centred on (x, y) that counts its taps.
    ui::Button* button(const std::string& name, float x, float y, Node* parent = nullptr) {
        auto* b = ui::Button::create();
        b->setName(name);
        b->setContentSize(Size(60, 40));
        b->setAnchorPoint(Vec2(0.5f, 0.5f));
        b->setPosition(Vec2(x, y));
        b->setTouchEnabled(true);
        b->addTouchEventListener([this, name](Ref*, ui::Widget::TouchEventType t) {
            if (t == ui::Widget::TouchEventType::BEGAN) events.push_back(name + " down");
            if (t == ui::Widget::TouchEventType::ENDED) events.push_back(name + " up");
        });
        (parent ? parent : scene)->addChild(b);
        return b;
    }
    std::string focused() { return input.focus().getFocused() ? input.focus().getFocused()->getName() : ""; }
    void key(const std::string& k) {
        input.press(k);
        input.release(k);
    }

    Director* director = nullptr;
    Scene* scene = nullptr;
    InputRouter input;
    std::vector<std::string> events;
};

TEST_F(FocusNavigatorTest, ArrowsMoveToTheNearestReachableButtonAndEnterPressesIt) {
    //   a(100,400)  b(300,400)  hidden(500,400)
    //   c(100,200)  d(320,180)  off(300,200, disabled)
    button("a", 100, 400);
    button("b", 300, 400);
    button("hidden", 500, 400)->setVisible(false);
    button("c", 100, 200);
    button("d", 320, 180);
    button("off", 300, 200)->setEnabled(false);
    button("out", 100, 100)->setVisible(true);
    FocusNavigator::setFocusable(scene->getChildByName("out"), false);
    auto* picture = ui::ImageView::create();
    picture->setName("slot");
    picture->setContentSize(Size(50, 50));
    picture->setPosition(Vec2(480, 180));
    picture->setTouchEnabled(true);
    scene->addChild(picture);
    FocusNavigator::setFocusable(picture, true);

    // The first press shows the focus on the top-left button without pressing it.
    key("Return");
    EXPECT_EQ(focused(), "a");
    EXPECT_TRUE(events.empty());
    ASSERT_NE(scene->getChildByName(FocusNavigator::kFrameName), nullptr);

    struct Step {
        const char* key;
        const char* to;
    };
    // (From b, d is the only one to the right, below: taken when nothing lies within 45 degrees.)
    for (const Step& s : {Step{"Right", "b"}, Step{"Right", "d"}, Step{"Down", "d"}, Step{"Right", "slot"},
                          Step{"Left", "d"}, Step{"Left", "c"}, Step{"Up", "a"}}) {
        key(s.key);
        EXPECT_EQ(focused(), s.to) << s.key;
    }
    // A held arrow's repeats walk on; a repeat of Enter presses nothing.
    key("Right");
    EXPECT_EQ(focused(), "b");
    EXPECT_TRUE(input.repeat("Down"));
    EXPECT_EQ(focused(), "d");
    EXPECT_FALSE(input.repeat("Return"));
    EXPECT_TRUE(events.empty());
    input.focus().setFocused(scene->getChildByName("a"));
    // Enter goes down and up like a finger on the focused button.
    input.press("Return");
    EXPECT_EQ(events, (std::vector<std::string>{"a down"}));
    input.release("Return");
    EXPECT_EQ(events, (std::vector<std::string>{"a down", "a up"}));

    // The focused button goes: the frame goes with it.
    scene->getChildByName("a")->setVisible(false);
    input.updateFocus();
    EXPECT_EQ(focused(), "");
    EXPECT_EQ(scene->getChildByName(FocusNavigator::kFrameName), nullptr);
}

TEST_F(FocusNavigatorTest, ABlockerKeepsTheFocusOnTheTopScreenAndEscapeClosesIt) {
    button("menuBtn", 400, 100);
    auto* dim = ui::Layout::create();
    dim->setContentSize(Size(800, 480));
    dim->setTouchEnabled(true);
    scene->addChild(dim, 10);
    button("ok", 300, 240, dim);
    button("Close_btn", 600, 400, dim);
    key("Down");
    EXPECT_EQ(focused(), "Close_btn"); // top-left of the dialog; the menu below cannot be reached
    key("Down");
    EXPECT_EQ(focused(), "ok");
    key("Down");
    EXPECT_EQ(focused(), "ok");
    key("Escape");
    EXPECT_EQ(events, (std::vector<std::string>{"Close_btn down", "Close_btn up"}));

    // A back widget set on the screen wins over the names; a default widget starts the focus.
    events.clear();
    FocusNavigator::setBackWidget(dim, dim->getChildByName("ok"));
    key("Escape");
    EXPECT_EQ(events, (std::vector<std::string>{"ok down", "ok up"}));
    dim->removeFromParent();
    input.updateFocus();
    FocusNavigator::setDefaultWidget(scene, scene->getChildByName("menuBtn"));
    key("Left");
    EXPECT_EQ(focused(), "menuBtn");

    // A modal tinted layer blocks too.
    auto* modal = LayerColor::create(Color4B(0, 0, 0, 128));
    modal->setTouchEnabled(true);
    scene->addChild(modal, 20);
    button("resume", 400, 300, modal);
    key("Up");
    EXPECT_EQ(focused(), "resume");
}

TEST_F(FocusNavigatorTest, TheEdgeHandlerNamesTheNextWidget) {
    auto* page = Node::create();
    scene->addChild(page);
    button("p0", 100, 240, page);
    button("p1", 200, 240, page);
    Node* other = button("next", 700, 100);
    other->setVisible(false);
    int asked = 0;
    FocusNavigator::setEdgeHandler(page, [&](Node* from, FocusNavigator::Direction d) -> Node* {
        ++asked;
        EXPECT_EQ(from->getName(), "p1");
        EXPECT_EQ(d, FocusNavigator::Direction::Right);
        other->setVisible(true);
        return other;
    });
    input.focus().setFocused(page->getChildByName("p1"));
    key("Right");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(focused(), "next");
}

TEST_F(FocusNavigatorTest, AScreenPlayedDirectlyKeepsItsKeysAndTheMouseHighlights) {
    button("attackBtn", 700, 80);
    button("skill1", 620, 80);
    KeyBindings k = KeyBindings::defaults();
    EXPECT_TRUE(input.focus().isPlayedDirectly(k));
    input.press("Left"); // the joystick, not the focus
    EXPECT_TRUE(input.isJoystickActive());
    EXPECT_EQ(focused(), "");
    input.release("Left");

    // Hovering over a button focuses it (whatever the screen); leaving it drops the highlight.
    input.hover(Vec2(700, 80));
    EXPECT_EQ(focused(), "attackBtn");
    input.hover(Vec2(10, 10));
    EXPECT_EQ(focused(), "");
    EXPECT_TRUE(events.empty());
}

TEST(KeyBindingsFocus, FocusLinesLiveBesideThePlayBindings) {
    KeyBindings k = KeyBindings::defaults();
    EXPECT_EQ(k.findFocus("Left"), FocusAction::Left);
    EXPECT_EQ(k.find("Left")->action, InputAction::JoystickLeft);
    EXPECT_EQ(k.findFocus("pad:b"), FocusAction::Back);
    EXPECT_EQ(k.find("pad:b")->widget, "skill3");
    std::vector<std::string> errors;
    EXPECT_TRUE(k.apply("Return = focus none\nTab = focus down\nSpace = none\n", "keys.txt", &errors));
    EXPECT_EQ(k.findFocus("Return"), FocusAction::None);
    EXPECT_EQ(k.findFocus("tab"), FocusAction::Down);
    EXPECT_EQ(k.find("Space"), nullptr);
    EXPECT_EQ(k.findFocus("Space"), FocusAction::Press); // unbinding play leaves the focus binding
    EXPECT_FALSE(k.apply("X = focus sideways\n", "keys.txt", &errors));
    KeyBindings back;
    EXPECT_TRUE(back.apply(k.toText(), "keys.txt", &errors));
    EXPECT_EQ(back.allFocus(), k.allFocus());
}

TEST(WindowMemoryTest, ParsesWhatItWritesAndShrugsOffDamage) {
    WindowMemory m;
    m.width = 1280;
    m.height = 768;
    m.fullscreen = true;
    WindowMemory back;
    EXPECT_TRUE(WindowMemory::parse(m.toText(), &back));
    EXPECT_EQ(back.width, 1280);
    EXPECT_EQ(back.height, 768);
    EXPECT_TRUE(back.fullscreen);
    struct Case {
        const char* text;
        int width, height;
        bool fullscreen;
    };
    for (const Case& c :
         {Case{"", 800, 480, false}, Case{"width 5\nheight 99999\nfullscreen 7\n", 800, 480, false},
          Case{"width 1024 extra\nheight 600\n", 800, 600, false},
          Case{"\xff\xfe garbage\nfullscreen 1", 800, 480, true}}) {
        WindowMemory got;
        WindowMemory::parse(c.text, &got);
        EXPECT_EQ(got.width, c.width) << c.text;
        EXPECT_EQ(got.height, c.height) << c.text;
        EXPECT_EQ(got.fullscreen, c.fullscreen) << c.text;
    }
}

} // namespace

TEST_F(FocusNavigatorTest, AGridHandlerIsAskedFirstAndTheWheelGoesToTheTopScreen) {
    auto* grid = Node::create();
    scene->addChild(grid);
    button("g0", 100, 240, grid);
    button("g1", 200, 240, grid);
    button("near", 130, 240); // nearer to the right of g0 than g1, but the grid decides
    FocusNavigator::setGridHandler(grid, [&](Node* from, FocusNavigator::Direction d) -> Node* {
        if (from->getName() == "g0" && d == FocusNavigator::Direction::Right)
            return grid->getChildByName("g1");
        return nullptr; // the usual nearest candidate
    });
    input.focus().setFocused(grid->getChildByName("g0"));
    key("Right");
    EXPECT_EQ(focused(), "g1");
    key("Left");
    EXPECT_EQ(focused(), "near");

    int turned = 0;
    FocusNavigator::setWheelHandler(grid, [&](int steps) { turned += steps; });
    EXPECT_TRUE(input.wheel(-2));
    EXPECT_EQ(turned, -2);
    grid->setVisible(false); // a hidden screen hears no wheel
    EXPECT_FALSE(input.wheel(1));
    EXPECT_EQ(turned, -2);
}
