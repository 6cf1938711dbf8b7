/*
 * Turns lines such as "J = widget attackBtn" into two lookup maps, one for play and one for menu
 * focus, and writes those maps back out as text. Binding and lookup both pass the input name
 * through normalise(), so any spelling in upper or lower case meets the same entry. defaults() and
 * apply() share the same two parsers and try the focus one first; the parser that accepts the text
 * decides which map changes. loadFrom() lays a file over whatever the object already holds, so a
 * caller who wants the shipped bindings underneath starts from defaults().
 */
#include "engine/host/KeyBindings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Narrows the half-open range [a, b) from both ends; a string of spaces alone ends with a == b and
// gives an empty string. The casts matter because std::isspace is undefined for negative values,
// which a plain char can hold for non-ASCII bytes.
std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

// Works on its own copy, byte by byte, so the caller's string keeps its case.
std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The game's defaults: arrows and WASD (and the pad's d-pad and left stick) steer, the right
// hand presses the battle buttons.
struct DefaultLine {
    const char* input;
    const char* action;
};
// The same input may stand here twice, once for play and once for focus: "Left" fills both maps.
// Two rows of the same kind for one input would leave only the later one. A row that neither
// parser accepts adds no binding and gives no message, so spell actions exactly as the parsers
// expect.
constexpr DefaultLine kDefaults[] = {
    {"Left", "joystick left"},
    {"Right", "joystick right"},
    {"Up", "joystick up"},
    {"Down", "joystick down"},
    {"A", "joystick left"},
    {"D", "joystick right"},
    {"W", "joystick up"},
    {"S", "joystick down"},
    {"J", "widget attackBtn"},
    {"Space", "widget attackBtn"},
    {"K", "widget skill1"},
    {"L", "widget skill2"},
    {"I", "widget skill3"},
    {"U", "widget skill4"},
    {"H", "widget Button_2"},
    {"Escape", "widget continueBtn|pauseBtn"},
    {"P", "widget continueBtn|pauseBtn"},
    {"F11", "fullscreen"},
    {"pad:dpleft", "joystick left"},
    {"pad:dpright", "joystick right"},
    {"pad:dpup", "joystick up"},
    {"pad:dpdown", "joystick down"},
    {"pad:a", "widget attackBtn"},
    {"pad:x", "widget skill1"},
    {"pad:y", "widget skill2"},
    {"pad:b", "widget skill3"},
    {"pad:rightshoulder", "widget skill4"},
    {"pad:leftshoulder", "widget Button_2"},
    {"pad:start", "widget continueBtn|pauseBtn"},
    // Menu screens: the arrows and the d-pad move the focus, Enter / Space / A press, Escape / B
    // go back.
    {"Left", "focus left"},
    {"Right", "focus right"},
    {"Up", "focus up"},
    {"Down", "focus down"},
    {"pad:dpleft", "focus left"},
    {"pad:dpright", "focus right"},
    {"pad:dpup", "focus up"},
    {"pad:dpdown", "focus down"},
    {"Return", "focus press"},
    {"Keypad Enter", "focus press"},
    {"Space", "focus press"},
    {"pad:a", "focus press"},
    {"Escape", "focus back"},
    {"Backspace", "focus back"},
    {"pad:b", "focus back"},
};

} // namespace

// Gives the key form of both maps: " Pad:A " becomes "pad:a". Spaces inside a name stay, so
// "Keypad Enter" becomes "keypad enter".
std::string KeyBindings::normalise(const std::string& input) {
    return lower(trim(input));
}

KeyBindings KeyBindings::defaults() {
    KeyBindings k;
    for (const auto& d : kDefaults) {
        InputBinding b;
        FocusAction f = FocusAction::None;
        // "joystick left" fails here because its first word is not "focus", and so falls through
        // to parseAction().
        if (parseFocusAction(d.action, &f))
            k.bindFocus(d.input, f);
        else if (parseAction(d.action, &b))
            k.bind(d.input, b);
    }
    return k;
}

// Splits the text at whitespace into at most two words and writes *out only on success, so a
// caller's value survives a failed parse. Empty text has no verb and fails, which makes a line
// like "K =" an error and not a way to unbind K.
bool KeyBindings::parseAction(const std::string& text, InputBinding* out) {
    std::istringstream in(trim(text));
    std::string verb, arg, extra;
    in >> verb >> arg >> extra;
    verb = lower(verb);
    // A third word rejects the whole action, so a widget name with a space in it cannot be bound
    // from text.
    if (!extra.empty()) return false;
    InputBinding b;
    if (verb == "joystick") {
        std::string dir = lower(arg);
        if (dir == "up")
            b.action = InputAction::JoystickUp;
        else if (dir == "down")
            b.action = InputAction::JoystickDown;
        else if (dir == "left")
            b.action = InputAction::JoystickLeft;
        else if (dir == "right")
            b.action = InputAction::JoystickRight;
        else
            return false;
    } else if (verb == "widget" && !arg.empty()) {
        b.action = InputAction::PressWidget;
        // The verb is lower-cased but the widget name keeps its case. A list such as
        // "continueBtn|pauseBtn" has no spaces, so it arrives as one word and is stored whole.
        b.widget = arg;
    } else if (verb == "fullscreen" && arg.empty()) {
        b.action = InputAction::Fullscreen;
    } else if (verb == "none" && arg.empty()) {
        b.action = InputAction::None;
    } else {
        return false;
    }
    *out = b;
    return true;
}

// Gives the wording parseAction() reads, since toText() writes it to the file; change the two
// together.
std::string KeyBindings::describe(const InputBinding& b) {
    switch (b.action) {
    case InputAction::JoystickUp:
        return "joystick up";
    case InputAction::JoystickDown:
        return "joystick down";
    case InputAction::JoystickLeft:
        return "joystick left";
    case InputAction::JoystickRight:
        return "joystick right";
    case InputAction::PressWidget:
        return "widget " + b.widget;
    case InputAction::Fullscreen:
        return "fullscreen";
    case InputAction::None:
        break;
    }
    return "none";
}

// "focus none" counts as a success that yields None, which bindFocus() takes as an order to
// unbind. A plain "none" is refused here and goes to parseAction(), so it unbinds the play binding
// only.
bool KeyBindings::parseFocusAction(const std::string& text, FocusAction* out) {
    std::istringstream in(trim(text));
    std::string verb, arg, extra;
    in >> verb >> arg >> extra;
    if (lower(verb) != "focus" || !extra.empty()) return false;
    static const std::pair<const char*, FocusAction> kNames[] = {
        {"up", FocusAction::Up},       {"down", FocusAction::Down},   {"left", FocusAction::Left},
        {"right", FocusAction::Right}, {"press", FocusAction::Press}, {"back", FocusAction::Back},
        {"none", FocusAction::None}};
    for (const auto& [name, action] : kNames) {
        // A lone "focus" leaves arg empty, which matches no name, so it fails.
        if (lower(arg) == name) {
            *out = action;
            return true;
        }
    }
    return false;
}

std::string KeyBindings::describe(FocusAction action) {
    switch (action) {
    case FocusAction::Up:
        return "focus up";
    case FocusAction::Down:
        return "focus down";
    case FocusAction::Left:
        return "focus left";
    case FocusAction::Right:
        return "focus right";
    case FocusAction::Press:
        return "focus press";
    case FocusAction::Back:
        return "focus back";
    case FocusAction::None:
        break;
    }
    return "focus none";
}

// None erases the entry, so the map never holds None and findFocus() can return None to mean "not
// bound". A name that is blank after trimming is ignored.
void KeyBindings::bindFocus(const std::string& input, FocusAction action) {
    std::string key = normalise(input);
    if (key.empty()) return;
    if (action == FocusAction::None)
        _focus.erase(key);
    else
        _focus[key] = action;
}

FocusAction KeyBindings::findFocus(const std::string& input) const {
    auto it = _focus.find(normalise(input));
    return it == _focus.end() ? FocusAction::None : it->second;
}

// Keeps the same rule as bindFocus(): an unbound input is absent from the map. size(), find() and
// the "= none" lines of toText() rely on that.
void KeyBindings::bind(const std::string& input, InputBinding binding) {
    std::string key = normalise(input);
    if (key.empty()) return;
    if (binding.action == InputAction::None)
        _bindings.erase(key);
    else
        _bindings[key] = std::move(binding);
}

// The pointer leads into the map. It outlives changes to other inputs, but erasing this input's
// entry leaves it dangling, and rebinding the input changes what it shows.
const InputBinding* KeyBindings::find(const std::string& input) const {
    auto it = _bindings.find(normalise(input));
    return it == _bindings.end() ? nullptr : &it->second;
}

// Lines take effect one by one, so a bad line does not undo the good ones before it, and when an
// input is named twice the later line wins. errors may be null; the return value still tells of
// failures.
bool KeyBindings::apply(const std::string& text, const std::string& name, std::vector<std::string>* errors) {
    bool ok = true;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Captures number by reference, so each message carries the line being read when it fails.
    auto fail = [&](const std::string& why) {
        ok = false;
        if (errors) errors->push_back(name + ":" + std::to_string(number) + ": " + why);
    };
    while (std::getline(in, line)) {
        ++number;
        // The comment is cut before anything is parsed, so "J = widget a # note" binds widget "a",
        // and neither a key nor a widget name can contain '#'.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        // Trimming also takes off the '\r' that getline leaves on files with Windows line ends.
        line = trim(line);
        if (line.empty()) continue;
        // The first '=' splits the line and later ones stay in the action: "J = widget a=b" binds
        // the widget "a=b".
        auto eq = line.find('=');
        if (eq == std::string::npos) {
            fail("expected 'KEY = ACTION', got '" + line + "'");
            continue;
        }
        std::string input = trim(line.substr(0, eq));
        std::string action = trim(line.substr(eq + 1));
        if (input.empty()) {
            fail("no key before '='");
            continue;
        }
        InputBinding b;
        FocusAction f = FocusAction::None;
        if (parseFocusAction(action, &f)) {
            bindFocus(input, f);
            continue;
        }
        if (!parseAction(action, &b)) {
            fail("unknown action '" + action +
                 "' (joystick up|down|left|right, widget NAME, fullscreen, none, focus "
                 "up|down|left|right|press|back)");
            continue;
        }
        // Files written before the pause key learnt to close the open menu say "widget pauseBtn":
        // under the open menu that button cannot be pressed, so such a line means the same keys.
        if (b.action == InputAction::PressWidget && b.widget == "pauseBtn") b.widget = "continueBtn|pauseBtn";
        bind(input, b);
    }
    return ok;
}

void KeyBindings::loadFrom(const std::string& dataDir) {
    std::filesystem::path p = std::filesystem::path(dataDir) / kFileName;
    auto text = FileUtils::getInstance()->readFile(p.string(), 1u << 20);
    if (!text) return;
    std::vector<std::string> errors;
    // Good lines are already in force when the bad ones are logged. The messages quote text from
    // the file, so they pass through escapeForLog() first.
    apply(*text, p.string(), &errors);
    for (const auto& e : errors)
        logWarning("KeyBindings: %s; line skipped", escapeForLog(e).c_str());
}

// The maps are sorted, so the lines come out in order of the lower-cased input names, play
// bindings before focus bindings. Reading bindings that came from apply() back over defaults()
// restores the same two maps.
std::string KeyBindings::toText() const {
    std::string out = "# Panda Hero key bindings: KEY = ACTION, one a line.\n"
                      "# Keys by their SDL names (Left, J, Space, F11, ...), controller buttons as pad:NAME\n"
                      "# (pad:a, pad:b, pad:x, pad:y, pad:start, pad:leftshoulder, pad:dpup, ...).\n"
                      "# Actions: joystick up|down|left|right, widget NAME, fullscreen, none.\n"
                      "# widget A|B presses the first of the named widgets that is on screen (Escape: the\n"
                      "# pause menu's continue button while it is open, else the pause button).\n"
                      "# Menu screens: focus up|down|left|right|press|back (a key may have one of each).\n";
    for (const auto& [input, b] : _bindings)
        out += input + " = " + describe(b) + "\n";
    for (const auto& [input, f] : _focus)
        out += input + " = " + describe(f) + "\n";
    // A key the player unbound stays unbound when the text is read over the defaults again.
    const KeyBindings shipped = defaults();
    // If the player unbound K, "k" is in the shipped map but not in this one, and the text gets "k
    // = none". Without that line the default would return on the next load.
    for (const auto& [input, b] : shipped._bindings)
        if (!_bindings.count(input)) out += input + " = none\n";
    // Checked apart from the play map: Space can lose its focus binding, written as "space = focus
    // none", and still attack.
    for (const auto& [input, f] : shipped._focus)
        if (!_focus.count(input)) out += input + " = focus none\n";
    return out;
}

} // namespace engine
