// Keys and controller buttons drive the same touch listeners a finger does; the bindings file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/host/InputRouter.h"
#include "engine/host/KeyBindings.h"

using namespace engine;

namespace {

// ---- bindings ----

TEST(KeyBindings, DefaultsCoverTheBattleControls) {
    KeyBindings k = KeyBindings::defaults();
    struct Case {
        const char* input;
        InputBinding binding;
    };
    // The inputs mix upper and lower case on purpose ("w", "PAD:START"), since a lookup must
    // ignore it. Directions and fullscreen carry no widget name. A name with | lists alternatives
    // in order of preference.
    const Case cases[] = {
        {"Left", {InputAction::JoystickLeft, ""}},
        {"w", {InputAction::JoystickUp, ""}},
        {"D", {InputAction::JoystickRight, ""}},
        {"J", {InputAction::PressWidget, "attackBtn"}},
        {"K", {InputAction::PressWidget, "skill1"}},
        {"U", {InputAction::PressWidget, "skill4"}},
        {"H", {InputAction::PressWidget, "Button_2"}},
        {"Escape", {InputAction::PressWidget, "continueBtn|pauseBtn"}},
        {"F11", {InputAction::Fullscreen, ""}},
        {"pad:a", {InputAction::PressWidget, "attackBtn"}},
        {"pad:dpdown", {InputAction::JoystickDown, ""}},
        {"PAD:START", {InputAction::PressWidget, "continueBtn|pauseBtn"}},
    };
    for (const auto& c : cases) {
        const InputBinding* b = k.find(c.input);
        // Stops the test here on a missing binding, because the next line dereferences the
        // pointer.
        ASSERT_NE(b, nullptr) << c.input;
        EXPECT_EQ(*b, c.binding) << c.input;
    }
    // Other tests use Q as a key without a default binding, so giving it one would break them too.
    EXPECT_EQ(k.find("Q"), nullptr);
}

TEST(KeyBindings, TheFileReplacesOnlyTheKeysItNamesAndReportsBadLines) {
    KeyBindings k = KeyBindings::defaults();
    size_t before = k.size();
    std::vector<std::string> errors;
    bool ok = k.apply("# mine\n"
                      "J = widget skill2\n"
                      "  Left Shift = widget attackBtn   # names with spaces\n"
                      "K = none\n"
                      "Q jump\n"
                      "E = fly away\n"
                      " = widget x\n",
                      "keys.txt", &errors);
    EXPECT_FALSE(ok);
    ASSERT_EQ(errors.size(), 3u);
    // Searching backwards from position 0 can match only at the start, so the message must begin
    // with the file name and line.
    EXPECT_EQ(errors[0].rfind("keys.txt:5:", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("keys.txt:6:", 0), 0u) << errors[1];
    EXPECT_EQ(errors[2].rfind("keys.txt:7:", 0), 0u) << errors[2];
    EXPECT_EQ(k.find("j")->widget, "skill2");
    EXPECT_EQ(k.find("left shift")->widget, "attackBtn");
    EXPECT_EQ(k.find("K"), nullptr);
    EXPECT_NE(k.find("L"), nullptr); // untouched default
    EXPECT_EQ(k.size(), before);     // one added, one removed
}

// The second table starts empty, so whatever it holds came from the written text.
TEST(KeyBindings, WrittenDefaultsReadBackTheSame) {
    KeyBindings k = KeyBindings::defaults();
    KeyBindings back;
    std::vector<std::string> errors;
    EXPECT_TRUE(back.apply(k.toText(), "keys.txt", &errors));
    EXPECT_EQ(back.size(), k.size());
    EXPECT_EQ(*back.find("pad:leftshoulder"), *k.find("pad:leftshoulder"));
}

// Here the text is read over the defaults, where a key merely left out would get its default back.
// The written text therefore has to say that L is unbound. Comparing the two texts at the end also
// covers the changed Return line.
TEST(KeyBindings, AnUnboundDefaultKeyStaysUnboundWhenWrittenAndReadOverTheDefaults) {
    KeyBindings k = KeyBindings::defaults();
    std::vector<std::string> errors;
    ASSERT_TRUE(k.apply("L = none\nReturn = focus none\n", "keys.txt", &errors));
    ASSERT_EQ(k.find("L"), nullptr);
    KeyBindings back = KeyBindings::defaults();
    EXPECT_TRUE(back.apply(k.toText(), "keys.txt", &errors));
    EXPECT_EQ(back.find("L"), nullptr);
    EXPECT_EQ(back.toText(), k.toText());
}

TEST(KeyBindings, LoadFromTheDataDirectory) {
    std::string dir = FileUtils::getInstance()->getDataDirectory();
    // The temporary stream is destroyed at the end of this statement, which writes the file out
    // before it is loaded. Its second line is bad and must not cost the binding on the first.
    std::ofstream(dir + "/keys.txt") << "X = widget skill3\nbroken line\n";
    KeyBindings k = KeyBindings::defaults();
    k.loadFrom(dir);
    ASSERT_NE(k.find("X"), nullptr);
    EXPECT_EQ(k.find("X")->widget, "skill3");
    EXPECT_NE(k.find("J"), nullptr);
}

// ---- the router ----

// A running scene with a button-like node that counts its touches, the way widgets listen.
class Router : public ::testing::Test {
protected:
    // Both lists grow together, so the same index in each describes one event. Points are the
    // touch's own location, not relative to the node.
    struct Calls {
        std::vector<std::string> phases;
        std::vector<Vec2> points;
    };
    // The director is shared by every test in the process, so it is reset before as well as after
    // each one; otherwise a scene left by another test could still take touches.
    void SetUp() override {
        director = Director::getInstance();
        director->reset();
        scene = Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override { director->reset(); }

    // Adds a named node at the given rectangle, under the scene unless a parent is passed. The
    // listener writes through the calls pointer, so that record must outlive any touch sent to the
    // node.
    Node* button(const std::string& name, const Rect& r, Calls* calls, Node* parent = nullptr) {
        Node* n = Node::create();
        n->setName(name);
        n->setContentSize(r.size);
        n->setPosition(r.origin);
        (parent ? parent : scene)->addChild(n);
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [n, calls](Touch* t, Event*) {
            Vec2 p = n->convertToNodeSpace(t->getLocation());
            // The touch is moved into the node's own space, so the test rectangle starts at zero.
            // A touch starting outside is neither recorded nor claimed. The moved and ended
            // handlers have no such check, so a drag may leave the node.
            if (!Rect(Vec2::ZERO, n->getContentSize()).containsPoint(p)) return false;
            calls->phases.push_back("began");
            calls->points.push_back(t->getLocation());
            return true;
        };
        l->onTouchMoved = [calls](Touch* t, Event*) {
            calls->phases.push_back("moved");
            calls->points.push_back(t->getLocation());
        };
        l->onTouchEnded = [calls](Touch* t, Event*) {
            calls->phases.push_back("ended");
            calls->points.push_back(t->getLocation());
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        return n;
    }

    Director* director = nullptr;
    Scene* scene = nullptr;
};

// A tap sent directly to the dispatcher gives the reference record, and the key must reproduce its
// phases and points. The node starts at (600, 50) and measures 100 by 60, so its centre is (600 +
// 50, 50 + 30) = (650, 80).
TEST_F(Router, AKeyPressesTheWidgetThroughTheSameHandlerAsATap) {
    Calls calls;
    Node* attack = button("attackBtn", Rect(600, 50, 100, 60), &calls);
    director->getEventDispatcher()->dispatchTap(InputRouter::widgetCentre(attack));
    Calls byTap = calls;
    ASSERT_EQ(byTap.phases, (std::vector<std::string>{"began", "ended"}));

    // Emptied in place, because the listener keeps pointing at this same object.
    calls = {};
    InputRouter r;
    EXPECT_TRUE(r.press("J"));
    EXPECT_EQ(calls.phases, (std::vector<std::string>{"began"}));
    EXPECT_TRUE(r.press("J")); // key repeat: no second finger
    EXPECT_TRUE(r.release("J"));
    EXPECT_EQ(calls.phases, byTap.phases);
    EXPECT_EQ(calls.points, byTap.points);
    EXPECT_EQ(calls.points[0], Vec2(650, 80));
}

// Each held input owns its own touch, so letting go of one must not end the other.
TEST_F(Router, ControllerButtonsAndKeysHoldSeparateFingers) {
    Calls attack, skill;
    button("attackBtn", Rect(600, 50, 100, 60), &attack);
    button("skill1", Rect(500, 50, 60, 60), &skill);
    InputRouter r;
    r.press("pad:a");
    r.press("K");
    r.release("pad:a");
    EXPECT_EQ(attack.phases, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(skill.phases, (std::vector<std::string>{"began"})); // still held
    r.release("K");
    EXPECT_EQ(skill.phases, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(Router, TheFirstVisibleWidgetOfTheNameIsPressed) {
    Calls hidden, shown;
    Node* panel = Node::create();
    scene->addChild(panel);
    // The hidden widget is added first, so a lookup by name alone would find it. Its own visible
    // flag is untouched; only the parent is hidden.
    button("skill1", Rect(100, 100, 50, 50), &hidden, panel);
    panel->setVisible(false); // a hidden parent hides the widget
    button("skill1", Rect(300, 100, 50, 50), &shown);
    EXPECT_EQ(InputRouter::findVisibleWidget("skill1")->getPosition(), Vec2(300, 100));
    InputRouter r;
    r.press("K");
    r.release("K");
    EXPECT_TRUE(hidden.phases.empty());
    EXPECT_EQ(shown.phases.size(), 2u);
}

// The results of press and release say whether the key is bound, not whether a widget was reached:
// J gives true with an empty scene. No touch is opened for it, so there is none for the release to
// end.
TEST_F(Router, APressWithNoSuchWidgetDoesNothingAndItsReleaseIsQuiet) {
    InputRouter r;
    EXPECT_TRUE(r.press("J"));
    EXPECT_TRUE(r.release("J"));
    EXPECT_FALSE(r.press("Q")); // not bound
    EXPECT_FALSE(director->getEventDispatcher()->isTouchActive(InputRouter::kFirstWidgetTouchId));
}

TEST_F(Router, DirectionsDragOneFingerFromTheJoystickOrigin) {
    Calls pad;
    // The area has to contain the joystick origin, since the listener refuses a touch that begins
    // outside it.
    button("stickArea", Rect(0, 0, 500, 480), &pad); // the joystick takes the left part
    InputRouter r;
    const Vec2 o = InputRouter::kDefaultJoystickOrigin;
    const float reach = InputRouter::kDefaultJoystickReach;
    r.press("Right");
    EXPECT_EQ(pad.phases, (std::vector<std::string>{"began", "moved"}));
    EXPECT_EQ(pad.points[0], o);
    EXPECT_EQ(pad.points[1], o + Vec2(reach, 0));
    r.press("W"); // up-right: the finger is lifted and put down again towards the new direction
    // The change of direction adds ended, began and moved to the first two events, which makes
    // five; the new direction is the point at index 4.
    ASSERT_EQ(pad.phases.size(), 5u);
    EXPECT_EQ(pad.phases[2], "ended");
    EXPECT_EQ(pad.phases[3], "began");
    // A diagonal is normalised first, so the finger travels the same distance as on a straight
    // line: about 0.707 of the reach on each axis. Rounding in that step is why the comparison
    // allows a small difference.
    EXPECT_TRUE(pad.points[4].fuzzyEquals(o + Vec2(1, 1).getNormalized() * reach, 1e-3f));
    r.press("Up"); // a second key for the same direction changes nothing
    EXPECT_EQ(pad.phases.size(), 5u);
    r.release("W");
    EXPECT_EQ(pad.phases.size(), 5u); // Up still holds it
    r.release("Up");
    r.release("Right");
    EXPECT_EQ(pad.phases.back(), "ended");
    EXPECT_FALSE(r.isJoystickActive());
    // Opposite keys cancel out.
    size_t n = pad.phases.size();
    r.press("Left");
    r.press("Right");
    EXPECT_EQ(pad.phases.size(), n + 3); // began, moved, then ended when Right cancels Left
    EXPECT_FALSE(r.isJoystickActive());
}

// A stick at (0.2, -0.1) is only about 0.22 from its centre and starts no touch. At (0.1, -0.9) it
// becomes plain down at full reach: neither the slight sideways lean nor the missing tenth shows
// in the finger's position.
TEST_F(Router, TheStickHasADeadZoneAndReleaseAllLiftsEveryFinger) {
    Calls pad, attack;
    button("stickArea", Rect(0, 0, 500, 480), &pad);
    button("attackBtn", Rect(600, 50, 100, 60), &attack);
    InputRouter r;
    r.setStick(0.2f, -0.1f);
    EXPECT_TRUE(pad.phases.empty());
    r.setStick(0.1f, -0.9f); // down
    ASSERT_EQ(pad.phases.size(), 2u);
    EXPECT_EQ(pad.points[1],
              InputRouter::kDefaultJoystickOrigin + Vec2(0, -InputRouter::kDefaultJoystickReach));
    r.press("J");
    r.releaseAll(); // the window lost focus
    EXPECT_EQ(pad.phases.back(), "ended");
    EXPECT_EQ(attack.phases.back(), "ended");
}

// Press and release together must toggle once; a second call on release would switch the window
// straight back.
TEST_F(Router, FullscreenBindingCallsTheWindow) {
    InputRouter r;
    int toggles = 0;
    r.onFullscreen = [&] { ++toggles; };
    r.press("F11");
    r.release("F11");
    EXPECT_EQ(toggles, 1);
}

} // namespace

TEST(KeyBindings, ABadLineIsOneWarningWithItsBytesEscaped) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("panda-keys-escape-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / engine::KeyBindings::kFileName) << "J = widget attackBtn\n\x1b]0;pwned\x07 \xff\n";
    std::vector<std::string> lines;
    engine::LogSink old = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    engine::KeyBindings k = engine::KeyBindings::defaults();
    k.loadFrom(dir.string());
    // The old sink goes back before the checks, since a failed ASSERT returns at once and would
    // leave a sink pointing at the destroyed list.
    engine::setLogSink(old);
    fs::remove_all(dir);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("keys.txt:2:"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\\x1b]0;pwned\\x07 \\xff"), std::string::npos) << lines[0];
    // The cast gives byte values from 0 to 255 whether or not char is signed, so the two limits
    // catch control characters and everything beyond ASCII.
    for (char c : lines[0])
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80) << lines[0];
}

// Escape and P are bound to "continueBtn|pauseBtn", so the continue button wins while it is
// visible. When neither is visible the press is kept, and a later update delivers it or drops it.
TEST_F(Router, ThePauseKeyContinuesAnOpenMenuAndWaitsWhileTheControlsAreHidden) {
    Calls pause, resume;
    Node* hud = Node::create();
    scene->addChild(hud);
    // The button sits under its own parent so that the controls can be hidden as a group.
    button("pauseBtn", Rect(740, 420, 60, 60), &pause, hud);
    InputRouter r;
    // No menu open: Escape is the pause button.
    r.press("Escape");
    r.release("Escape");
    EXPECT_EQ(pause.phases, (std::vector<std::string>{"began", "ended"}));
    // The menu is open (its continue button on screen): Escape and P continue.
    Node* menu = button("continueBtn", Rect(330, 260, 140, 60), &resume);
    r.press("P");
    r.release("P");
    EXPECT_EQ(resume.phases, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(pause.phases.size(), 2u);
    // With the menu gone, the same key falls through to the pause button again.
    menu->removeFromParent();

    // The controls are hidden (a skill's animation): the press waits, then acts as a tap.
    pause = {};
    hud->setVisible(false);
    r.press("Escape");
    r.release("Escape");
    // A whole second passes and the press is still kept, so this case needs kKeepSeconds to be no
    // shorter than that.
    r.update(1.f);
    EXPECT_TRUE(pause.phases.empty());
    EXPECT_TRUE(r.hasKeptPress());
    hud->setVisible(true);
    r.update(1.f / 60.f);
    // The key was already released, so a single update delivers both phases.
    EXPECT_EQ(pause.phases, (std::vector<std::string>{"began", "ended"}));
    EXPECT_FALSE(r.hasKeptPress());

    // Held down while it waits: the finger goes down when the button shows and up on release.
    pause = {};
    hud->setVisible(false);
    r.press("Escape");
    hud->setVisible(true);
    r.update(1.f / 60.f);
    EXPECT_EQ(pause.phases, (std::vector<std::string>{"began"}));
    r.release("Escape");
    EXPECT_EQ(pause.phases, (std::vector<std::string>{"began", "ended"}));

    // A press that waits longer than kKeepSeconds is dropped.
    pause = {};
    hud->setVisible(false);
    r.press("Escape");
    r.release("Escape");
    // The extra tenth of a second puts the wait clearly past the limit rather than on it.
    r.update(InputRouter::kKeepSeconds + 0.1f);
    EXPECT_FALSE(r.hasKeptPress());
    // Showing the button afterwards proves that the dropped press is not delivered late.
    hud->setVisible(true);
    r.update(1.f / 60.f);
    EXPECT_TRUE(pause.phases.empty());
}

// A line that names only pauseBtn is stored with continueBtn in front of it. Q has no default
// binding and gets the same result, so the change follows from the widget named, not from the key.
TEST(KeyBindings, AnOlderFilesPauseLineAlsoClosesTheOpenMenu) {
    engine::KeyBindings k = engine::KeyBindings::defaults();
    ASSERT_TRUE(k.apply("P = widget pauseBtn\nQ = widget pauseBtn\n", "keys.txt", nullptr));
    for (const char* key : {"P", "Q"}) {
        ASSERT_NE(k.find(key), nullptr) << key;
        EXPECT_EQ(k.find(key)->widget, "continueBtn|pauseBtn") << key;
    }
}
