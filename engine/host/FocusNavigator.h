#pragma once
// Keyboard and controller navigation of the menu screens, and the mouse's hover highlight.
//
// The top-most screen. In drawing order, the last visible "blocker" of the running scene keeps
// touches off everything drawn before it: a touch-enabled full-screen panel (a ui::Layout of at
// least 90 % of the visible area, such as a dialog's dimming backdrop), a touch-enabled LayerColor
// of the visible size (a modal tinted layer), or a node marked with markScreen(). The screen's
// focus candidates are the widgets drawn after that blocker (the whole scene when there is none):
// every ui::Button that is visible with all its ancestors, enabled, touch-enabled and inside the
// visible area (and not cut off by a clipping parent), plus any widget marked setFocusable(true);
// setFocusable(false) takes a button out.
//
// Played directly or navigated. A screen that shows at least two distinct widgets that play
// bindings press (the battle's attack and skill buttons, touchable or not at the moment, drawn
// after the top-most blocker), or whose candidates are all such widgets (a pointer raising one
// battle button above a mask), is played directly: keys keep their play
// bindings there. On any other screen a key with a focus binding ("focus up|down|left|right|
// press|back", KeyBindings) acts on the focus instead:
//   - a direction moves the focus to the nearest candidate that way (distance along the way
//     plus twice the offset across it, those within 45 degrees of the way first); with none
//     that way, the edge handler of the nearest
//     ancestor of the focused widget that has one may name the next widget (a house turning a
//     backpack page), else the focus stays;
//   - press puts a finger down at the focused widget's centre and lifts it when the key is
//     released: the same touch listeners, sounds and handlers as a finger;
//   - back presses the screen's back widget: the one set with setBackWidget on the nearest
//     ancestor of the focused widget (or of the top-most candidates) when it is a candidate
//     itself, else the top-most candidate named like a close or back button (kBackNames).
// The first direction or press with nothing focused focuses the screen's default widget
// (setDefaultWidget, when it is a candidate), else the top-left candidate.
//
// The focus frame is a node ("focusFrame") the navigator keeps on top of the running scene
// while a widget is focused; update() (every frame) follows the widget and drops the focus when
// the widget is gone. The mouse hovering over a candidate focuses it (hover()).
//
// Settings live on the nodes themselves (a component named "focus"), so they go with them.
// Main thread only.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/host/KeyBindings.h"

namespace engine {

class Node;

class FocusNavigator {
public:
    enum class Direction { Up, Down, Left, Right };
    // Called when the focus would leave the candidates that way; returns the widget to focus
    // next (null: the focus stays).
    using EdgeHandler = std::function<Node*(Node* from, Direction direction)>;

    static constexpr int kFirstTouchId = 200;
    static constexpr const char* kFrameName = "focusFrame";
    static constexpr int kFrameZOrder = 2147483000;
    // Fallback back-widget names, checked in this order.
    static const std::vector<std::string>& kBackNames();

    // ---- settings on nodes (any node; safe on null) ----
    // Makes any widget a focus candidate (true) or keeps a button out (false).
    static void setFocusable(Node* widget, bool focusable);
    // The widget Escape / pad B presses while focus is inside screen.
    static void setBackWidget(Node* screen, Node* widget);
    // Focus leaving a grid of screen at an edge asks handler.
    static void setEdgeHandler(Node* screen, EdgeHandler handler);
    // A grid that walks its own places: every direction inside screen asks handler first (a
    // backpack's places in rows and columns, page to page at its sides); null lets the nearest
    // candidate that way take the focus as usual.
    static void setGridHandler(Node* screen, EdgeHandler handler);
    // The mouse wheel over the screen (steps > 0 away from the user, < 0 towards): the handler of
    // the top-most shown screen that has one is called (a backpack turning its pages).
    using WheelHandler = std::function<void(int steps)>;
    static void setWheelHandler(Node* screen, WheelHandler handler);
    // The widget the focus starts on while focus is inside screen (the screen's main button).
    static void setDefaultWidget(Node* screen, Node* widget);
    // Makes node a blocker: what is drawn before it cannot be focused while it is shown.
    static void markScreen(Node* node);

    // ---- the navigator ----
    // True when the press went to the focus (the caller does nothing more with it).
    bool press(const std::string& input, const KeyBindings& bindings);
    // True when it ended a focus press.
    bool release(const std::string& input);
    // A held direction key repeating (the system's key repeat): the focus moves on; true when
    // it did. Other keys and fights ignore repeats.
    bool repeat(const std::string& input, const KeyBindings& bindings);
    // The mouse pointer at a design point (not pressed).
    void hover(const Vec2& designPoint);
    // The mouse wheel turned by steps; true when a screen's wheel handler took it.
    bool wheel(int steps);
    // Every frame: the frame follows the focused widget (and is not shown on a screen played
    // directly).
    void update(const KeyBindings& bindings);
    // Lifts any finger a focus press holds.
    void releaseAll();

    [[nodiscard]] Node* getFocused() const { return _focused.get(); }
    void setFocused(Node* widget);
    // The current candidates in drawing order, and whether the top screen is played directly.
    [[nodiscard]] std::vector<Node*> candidates() const;
    [[nodiscard]] bool isPlayedDirectly(const KeyBindings& bindings) const;
    // The candidate nearest from `from` that way; null when there is none.
    [[nodiscard]] static Node* nearest(const std::vector<Node*>& candidates, Node* from, Direction direction);

private:
    void move(Direction direction, const std::vector<Node*>& candidates);
    Node* backWidget(const std::vector<Node*>& candidates) const;
    void pressWidget(const std::string& input, Node* widget);
    void placeFrame();
    void dropFrame();

    RefPtr<Node> _focused;
    RefPtr<Node> _frame;
    struct Held {
        int touchId;
        Vec2 point;
    };
    std::map<std::string, Held> _held; // focus presses by input name
    bool _fromHover = false;
};

} // namespace engine
