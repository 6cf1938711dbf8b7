#pragma once
// Turns keyboard keys and controller buttons into the touches a finger would make, so the
// desktop controls go through the same listeners as the touch screen (no second path for game
// rules):
// - a widget binding puts a finger down at the centre of the first visible widget of that name
//   in the running scene when the input is pressed, and lifts it there when it is released; a
//   binding naming several widgets ("continueBtn|pauseBtn") takes the first of them on screen;
//   a press that finds none of them (the controls are hidden while a skill's animation plays)
//   is kept, and acts as soon as one shows, for up to kKeepSeconds (a press let go meanwhile
//   becomes a tap);
// - the joystick directions (keys, d-pad, left stick) put a finger down at the joystick origin
//   and drag it `reach` design units towards the held direction; a change of direction lifts
//   the finger and puts it down again in the same instant; letting go lifts it.
// Inputs are named as KeyBindings names them ("Left", "J", "pad:a").

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/core/Types.h"
#include "engine/host/FocusNavigator.h"
#include "engine/host/KeyBindings.h"

namespace engine {

class Node;

class InputRouter {
public:
    static constexpr int kJoystickTouchId = 90;
    static constexpr int kFirstWidgetTouchId = 100;
    // Where the emulated finger goes down: the lower-left corner where a thumb holds the stick
    // (so a pointer over the stick's corner takes it as a finger's touch), above the partner
    // portraits along the bottom and below the panels at the top. Then a drag beyond the stick's
    // radius, so the stick follows.
    static constexpr Vec2 kDefaultJoystickOrigin{110.f, 170.f};
    static constexpr float kDefaultJoystickReach = 100.f;
    // Stick deflection below this counts as centred.
    static constexpr float kStickDeadZone = 0.35f;
    // How long a widget press that found nothing on screen waits for it.
    static constexpr float kKeepSeconds = 4.f;

    explicit InputRouter(KeyBindings bindings = KeyBindings::defaults());

    void setBindings(KeyBindings bindings);
    [[nodiscard]] const KeyBindings& getBindings() const { return _bindings; }
    void setJoystickOrigin(const Vec2& origin) { _origin = origin; }
    void setJoystickReach(float reach) { _reach = reach; }

    // True when the input is bound (whatever it did). A press of an input already held (key
    // repeat) does nothing more.
    bool press(const std::string& input);
    bool release(const std::string& input);
    // The left stick, each axis in [-1, 1], y up.
    void setStick(float x, float y);
    // Lets go of everything held (the window lost focus or went to the background).
    void releaseAll();
    // Once a frame: kept presses whose widget has come on screen act, old ones are dropped.
    void update(float dt);
    [[nodiscard]] bool hasKeptPress() const;
    [[nodiscard]] bool isJoystickActive() const { return _joyActive; }

    // The focus of the menu screens (FocusNavigator): keys with a focus binding go there first.
    [[nodiscard]] FocusNavigator& focus() { return _focus; }
    // The mouse pointer over a design point, no button held: the hover highlight.
    void hover(const Vec2& designPoint) { _focus.hover(designPoint); }
    // The mouse wheel: steps away from the user are positive.
    bool wheel(int steps) { return _focus.wheel(steps); }
    // A held key repeating: only the focus moves on (presses never repeat).
    bool repeat(const std::string& input) { return _focus.repeat(input, _bindings); }
    // Every frame: the focus frame follows its widget.
    void updateFocus() { _focus.update(_bindings); }

    // Called for the fullscreen binding.
    std::function<void()> onFullscreen;

    // The first node of that name (depth first, in drawing order) in the running scene that is
    // visible together with all its ancestors; null when there is none.
    [[nodiscard]] static Node* findVisibleWidget(const std::string& name);
    // The centre of a node's content in world (design) coordinates.
    [[nodiscard]] static Vec2 widgetCentre(const Node* node);

private:
    struct Held {
        int touchId = -1; // -1: the press found no widget (yet)
        Vec2 point;
        std::string widgets; // what it waits for, while touchId is -1
        float waited = 0.f;
        bool released = false; // let go while waiting: a tap once the widget shows
    };
    // The first visible widget of "a|b|c", in that order; null when none is.
    [[nodiscard]] static Node* findFirstVisible(const std::string& names);
    enum Dir { UP, DOWN, LEFT, RIGHT };
    void updateJoystick();
    int freeTouchId() const;

    KeyBindings _bindings;
    FocusNavigator _focus;
    Vec2 _origin = kDefaultJoystickOrigin;
    float _reach = kDefaultJoystickReach;
    std::map<std::string, Held> _held;             // widget presses by input name
    std::array<std::set<std::string>, 4> _dirKeys; // inputs holding each direction
    Vec2 _stick;
    Vec2 _joyDir;
    bool _joyActive = false;
};

} // namespace engine
