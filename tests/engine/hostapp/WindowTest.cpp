// The window's events: mouse and fingers through the letterbox to design space, minimise and
// restore as background and foreground, resize, close, keys to the router. The window is made
// with SDL's offscreen driver (no display needed); where even that is missing the tests skip.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/host/InputRouter.h"
#include "engine/host/SdlWindow.h"
#include "engine/render/LibraryCaches.h"

using namespace engine;

namespace {

// ---- the letterbox transform alone ----

struct MapCase {
    float fw, fh; // window pixels
    // Window pixels count y downwards from the top and design units upwards from the bottom, which
    // is why (0, 0) lands on (0, 480).
    Vec2 window;  // a window pixel
    Vec2 design;  // where it lands
};

// The test below runs once for each MapCase in the list at the end of this section.
class LetterboxMap : public ::testing::TestWithParam<MapCase> {};

TEST_P(LetterboxMap, WindowPixelsLandWhereTheShowAllFitPutsThem) {
    const MapCase& c = GetParam();
    DisplayView* v = DisplayView::create("My Game", Rect(0, 0, c.fw, c.fh));
    // Held until the release() at the end of the test; clearing the pool after that drops the
    // reference left by create().
    v->retain();
    // SHOW_ALL takes the smaller of the two ratios. For 1280 x 720 these are 1280 / 800 = 1.6 and
    // 720 / 480 = 1.5, so the picture is 1200 x 720 with bars of 40 at the sides.
    v->setDesignResolutionSize(800, 480, ResolutionPolicy::SHOW_ALL);
    Vec2 d = v->convertWindowToDesign(c.window);
    EXPECT_NEAR(d.x, c.design.x, 0.01f);
    EXPECT_NEAR(d.y, c.design.y, 0.01f);
    // The way back must return to the starting pixel even for a point on a bar, so neither
    // direction may clamp. There x is (20 - 40) / 1.5 = -13.333.
    Vec2 back = v->convertDesignToWindow(d);
    EXPECT_NEAR(back.x, c.window.x, 0.01f);
    EXPECT_NEAR(back.y, c.window.y, 0.01f);
    v->release();
    AutoreleasePool::getInstance()->clear();
}

// In the 800 x 800 window the scale is 1, the picture is 480 high and the bars are 160, so y = 160
// is the design's top edge. In the 400 x 240 window it is 0.5: 100 / 0.5 = 200 and (240 - 60) /
// 0.5 = 360.
INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxMap,
    ::testing::Values(MapCase{800, 480, {0, 0}, {0, 480}},            // top-left corner
                      MapCase{800, 480, {800, 480}, {800, 0}},        // bottom-right
                      MapCase{1280, 720, {40, 0}, {0, 480}},          // 16:9: bars of 40 left and right
                      MapCase{1280, 720, {640, 360}, {400, 240}},     // the centre stays the centre
                      MapCase{1280, 720, {20, 360}, {-13.333f, 240}}, // on a bar: outside the design area
                      MapCase{800, 800, {400, 160}, {400, 480}},      // tall: bars above and below
                      MapCase{400, 240, {100, 60}, {200, 360}}));     // half size

// ---- the SDL window ----

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // SDL reads the driver's name when video starts, so the variable has to be set before this
        // call.
        if (!testsupport::startVideo()) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
        director = Director::getInstance();
        director->reset();
        SdlWindow::Options o;
        o.width = 1280;
        o.height = 720;
        o.hidden = true;
        o.software = true;
        {
            PANDA_LIBRARY_CACHES; // the driver's first window sets up its own caches
            window = SdlWindow::create("My Game", o);
        }
        if (!window) GTEST_SKIP() << "no offscreen window";
        // The fixture keeps its own reference until TearDown().
        window->retain();
        window->setDesignResolutionSize(800, 480, ResolutionPolicy::SHOW_ALL);
        director->setDisplayView(window);
        scene = Scene::create();
        director->runWithScene(scene);
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch* t, Event*) {
            seen.push_back("began " + std::to_string(t->getId()));
            points.push_back(t->getLocation());
            // Returning true claims the touch; a listener that refuses it would not be told of its
            // moves and its end.
            return true;
        };
        l->onTouchMoved = [this](Touch* t, Event*) {
            seen.push_back("moved " + std::to_string(t->getId()));
            points.push_back(t->getLocation());
        };
        l->onTouchEnded = [this](Touch* t, Event*) {
            seen.push_back("ended " + std::to_string(t->getId()));
            points.push_back(t->getLocation());
        };
        // A fixed priority ties the listener to no node, so it hears touches wherever they land in
        // the scene.
        director->getEventDispatcher()->addEventListenerWithFixedPriority(l, -1);
    }
    void TearDown() override {
        // TearDown() also runs after a skipped SetUp(), when the director or the window may still
        // be null. The scene goes first, then the view, and the window is released before
        // SDL_Quit() shuts down the library it needs.
        if (director) {
            director->reset();
            director->setDisplayView(nullptr);
        }
        if (window) window->release();
        SDL_Quit();
    }
    // Builds one SDL event and hands it straight to the window, without SDL's queue. The event is
    // a union, so motion and button events need their position in different members.
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        window->handleEvent(e);
    }
    // The attack button the keys and the pad press: 100 x 60 at (600, 50).
    void addAttackButton() {
        // The position is the button's lower left corner, so its centre is (600 + 100 / 2, 50 + 60
        // / 2) = (650, 80), the point the router tests expect.
        Node* btn = Node::create();
        btn->setName("attackBtn");
        btn->setContentSize({100, 60});
        btn->setPosition(600, 50);
        scene->addChild(btn);
    }
    // The sizes matter only for the resize event; the other window events leave them at 0.
    void windowEvent(Uint8 what, int w = 0, int h = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.data1 = w;
        e.window.data2 = h;
        window->handleEvent(e);
    }

    Director* director = nullptr;
    SdlWindow* window = nullptr;
    Scene* scene = nullptr;
    std::vector<std::string> seen;
    std::vector<Vec2> points;
};

TEST_F(Window, OpensAtItsSizeWithTheLetterboxOfThatSize) {
    EXPECT_EQ(window->getTitle(), "My Game");
    EXPECT_EQ(window->getFrameSize(), Size(1280, 720));
    // The scale is 1.5, so the picture is 800 x 1.5 = 1200 wide and (1280 - 1200) / 2 = 40 remain
    // on each side.
    EXPECT_EQ(window->getViewportRect(), Rect(40, 0, 1200, 720));
    EXPECT_TRUE(window->isOpenGLReady());
}

TEST_F(Window, TheMouseBecomesTouchZeroInDesignSpace) {
    // 150 pixels are 100 design units at scale 1.5, counted from the left bar and from the bottom
    // edge.
    mouse(SDL_MOUSEBUTTONDOWN, 40 + 150, 720 - 150); // design (100, 100)
    mouse(SDL_MOUSEMOTION, 640, 360);
    mouse(SDL_MOUSEBUTTONUP, 640, 360);
    mouse(SDL_MOUSEMOTION, 10, 10); // no button held: no touch
    // Comparing the whole list also proves that the last motion, with no button held, added
    // nothing.
    ASSERT_EQ(seen, (std::vector<std::string>{"began 0", "moved 0", "ended 0"}));
    EXPECT_TRUE(points[0].fuzzyEquals({100, 100}, 0.01f));
    EXPECT_TRUE(points[1].fuzzyEquals({400, 240}, 0.01f));
}

TEST_F(Window, FingersAreTouchesOfTheirOwn) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window, so 0.5 is the middle whatever its
    // size.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    window->handleEvent(e);
    e.type = SDL_FINGERUP;
    window->handleEvent(e);
    // SDL's finger 77 becomes touch 1, because 0 is the mouse's. Both events carry the same finger
    // id, so the second one ends the touch the first began.
    ASSERT_EQ(seen, (std::vector<std::string>{"began 1", "ended 1"}));
    EXPECT_TRUE(points[0].fuzzyEquals({400, 240}, 0.01f));
}

TEST_F(Window, MinimisingIsTheBackgroundAndRestoringTheForeground) {
    EXPECT_TRUE(director->isAnimating());
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_FALSE(director->isAnimating());
    EXPECT_TRUE(window->isInBackground());
    EXPECT_FALSE(window->isOpenGLReady());
    unsigned long long frames = director->getTotalFrames();
    director->mainLoop(1.f / 60);
    // The loop may still be called while the window is minimised, but the call must not count as a
    // frame.
    EXPECT_EQ(director->getTotalFrames(), frames); // no frames in the background
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(director->getRunningScene(), scene); // the same scene, as it was
    // Hiding and showing must pause and resume just as minimising and restoring do.
    windowEvent(SDL_WINDOWEVENT_HIDDEN);
    EXPECT_FALSE(director->isAnimating());
    windowEvent(SDL_WINDOWEVENT_SHOWN);
    EXPECT_TRUE(director->isAnimating());
}

TEST_F(Window, AResizedWindowRefitsTheDesignArea) {
    // The real window is resized as well as the event sent, so that both report the same size.
    SDL_SetWindowSize(window->getWindow(), 1600, 600);
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1600, 600);
    EXPECT_EQ(window->getFrameSize(), Size(1600, 600));
    // The smaller of 1600 / 800 = 2 and 600 / 480 = 1.25 wins: the picture is 1000 x 600, with
    // (1600 - 1000) / 2 = 300 on each side.
    EXPECT_EQ(window->getViewportRect(), Rect(300, 0, 1000, 600)); // bars left and right
    mouse(SDL_MOUSEBUTTONDOWN, 300, 600);                          // the design area's bottom-left
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(points[0].fuzzyEquals({0, 0}, 0.01f));
}

TEST_F(Window, ClosingAsksTheLoopToQuit) {
    EXPECT_FALSE(window->windowShouldClose());
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(window->windowShouldClose());
}

TEST_F(Window, KeysGoToTheRouterOncePerPress) {
    InputRouter router;
    window->setInputRouter(&router);
    addAttackButton();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_j;
    window->handleEvent(e);
    // SDL repeats the key-down event while a key is held and marks it so; a repeat must not begin
    // a second touch.
    e.key.repeat = 1;
    window->handleEvent(e);
    e.type = SDL_KEYUP;
    e.key.repeat = 0;
    window->handleEvent(e);
    // Three key events give two touch events, one began and one ended.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "began " + std::to_string(InputRouter::kFirstWidgetTouchId));
    // The key presses the middle of the button it stands for.
    EXPECT_EQ(points[0], Vec2(650, 80));
}

TEST_F(Window, AControllerPluggedInWhileRunningPressesWidgetsAndSteers) {
    // The hidden test window never has the focus; SDL drops pad input without it otherwise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    InputRouter router;
    window->setInputRouter(&router);
    addAttackButton();

    // A virtual pad stands in for a real one being plugged in.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With as many axes and buttons as SDL's controller enums have, their constants can be used
    // directly as indices below.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    // Attaching the pad queues a device event, and the window opens the controller when it handles
    // that event here.
    window->pollEvents();
    ASSERT_EQ(window->controllerCount(), 1u);

    // The test needs a handle of its own to move the virtual pad's buttons and sticks.
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    // SDL picks up a virtual pad's state while polling, so the press needs its own poll; setting
    // the release straight after it would hide the press.
    window->pollEvents();
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    window->pollEvents();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], "began " + std::to_string(InputRouter::kFirstWidgetTouchId));
    EXPECT_EQ(seen[1], "ended " + std::to_string(InputRouter::kFirstWidgetTouchId));
    EXPECT_EQ(points[0], Vec2(650, 80));

    // Emptied so that the indices below count from the stick's first event.
    seen.clear();
    points.clear();
    // 32767 is the largest value an axis can have, so the stick is pushed fully to the right.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767); // stick right
    window->pollEvents();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "began " + std::to_string(InputRouter::kJoystickTouchId));
    // The touch begins first and is then moved: the second point lies one full reach to the right
    // of the stick's origin.
    EXPECT_EQ(points[1], InputRouter::kDefaultJoystickOrigin + Vec2(InputRouter::kDefaultJoystickReach, 0));

    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index); // unplugged: closed, and the stick's finger lifted
    window->pollEvents();
    EXPECT_EQ(window->controllerCount(), 0u);
    // The stick was still pushed when the pad went away, so no release came from the player and
    // the touch has to be ended on removal.
    EXPECT_EQ(seen.back(), "ended " + std::to_string(InputRouter::kJoystickTouchId));
}

} // namespace
