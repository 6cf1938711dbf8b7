#pragma once
// Which keyboard keys and game-controller buttons do what on the desktop. Every binding ends in a
// touch the game already understands: the four joystick directions drag the on-screen stick, a
// widget binding presses that widget with a finger at its centre (see InputRouter).
//
// The player's file is <data dir>/keys.txt, one binding a line, '#' starts a comment:
//     Left       = joystick left        # keys by their SDL name, any case
//     J          = widget attackBtn     # press the first visible widget of that name
//     pad:a      = widget attackBtn     # controller buttons: pad:<SDL button name>
//     F11        = fullscreen
//     K          = none                 # unbinds a default
//     Return     = focus press          # menus: move the focus (up|down|left|right), press, back
// A line of the file replaces the default binding of its key only; the other defaults stay.
// A key has two bindings at most: one for playing (joystick, widget, fullscreen) and one for
// moving the focus on menu screens ("focus ..."; "focus none" unbinds it). Which one a press
// takes is the focus navigator's choice (see FocusNavigator).

#include <map>
#include <string>
#include <vector>

namespace engine {

enum class InputAction {
    None,
    JoystickUp,
    JoystickDown,
    JoystickLeft,
    JoystickRight,
    PressWidget,
    Fullscreen
};

// What a key does on a menu screen (FocusNavigator).
enum class FocusAction { None, Up, Down, Left, Right, Press, Back };

struct InputBinding {
    InputAction action = InputAction::None;
    std::string widget; // for PressWidget
    bool operator==(const InputBinding&) const = default;
};

class KeyBindings {
public:
    static constexpr const char* kFileName = "keys.txt";
    static constexpr const char* kPadPrefix = "pad:";

    // The bindings the game ships with (listed in the README).
    [[nodiscard]] static KeyBindings defaults();

    // Applies the lines of a bindings file over the current bindings. Lines that do not parse are
    // skipped and described in errors ("keys.txt:3: unknown action 'jump'"); returns true when
    // every line parsed.
    bool apply(const std::string& text, const std::string& nameForMessages, std::vector<std::string>* errors);
    // Reads <dir>/keys.txt over the defaults; a missing file leaves them, bad lines are logged.
    void loadFrom(const std::string& dataDir);
    // The bindings as a file (what a fresh keys.txt holds).
    [[nodiscard]] std::string toText() const;

    void bind(const std::string& input, InputBinding binding);
    // A key by its SDL name ("Left", "J", "Space"), a controller button as "pad:a".
    [[nodiscard]] const InputBinding* find(const std::string& input) const;
    [[nodiscard]] size_t size() const { return _bindings.size(); }
    // Every play binding by normalised input name (the help screen lists them).
    [[nodiscard]] const std::map<std::string, InputBinding>& all() const { return _bindings; }

    // Focus bindings of the menu screens.
    void bindFocus(const std::string& input, FocusAction action);
    // None when the input has no focus binding.
    [[nodiscard]] FocusAction findFocus(const std::string& input) const;
    [[nodiscard]] const std::map<std::string, FocusAction>& allFocus() const { return _focus; }
    // "focus up" ... "focus back", "focus none"; false for anything else.
    [[nodiscard]] static bool parseFocusAction(const std::string& text, FocusAction* out);
    [[nodiscard]] static std::string describe(FocusAction action);

    // "joystick left", "widget attackBtn", "fullscreen", "none"; false when it is none of those.
    [[nodiscard]] static bool parseAction(const std::string& text, InputBinding* out);
    [[nodiscard]] static std::string describe(const InputBinding& binding);

private:
    static std::string normalise(const std::string& input);
    std::map<std::string, InputBinding> _bindings; // normalised input name -> binding
    std::map<std::string, FocusAction> _focus;     // normalised input name -> focus binding
};

} // namespace engine
