/*
 * Turns named key, button and stick input into touches sent through the Director's event
 * dispatcher. press() offers an input to the focus navigator first, then acts on its binding: a
 * widget press is remembered in _held with its touch id and point, a direction in _dirKeys.
 * release() ends what it finds there, and update() must run every frame so that presses still
 * waiting for a widget can act or expire. Keys and stick meet in updateJoystick(), which keeps one
 * emulated finger in step with the wanted direction.
 */
#include "engine/host/InputRouter.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// Trims both ends and lowers the case, so " Pad:A " and "pad:a" share one entry in _held and
// _dirKeys; spaces inside the name stay.
std::string lowerName(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (!std::isspace(static_cast<unsigned char>(c)) || !out.empty())
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back())))
        out.pop_back();
    return out;
}

// Depth first in drawing order; a hidden node hides its whole subtree.
Node* findVisible(Node* node, const std::string& name) {
    // Tested before the name, so a hidden node is never returned even when its own name matches.
    if (!node->isVisible()) return nullptr;
    if (node->getName() == name) return node;
    for (Node* c : node->getChildren()) {
        if (Node* hit = findVisible(c, name)) return hit;
    }
    return nullptr;
}

} // namespace

InputRouter::InputRouter(KeyBindings bindings) : _bindings(std::move(bindings)) {}

void InputRouter::setBindings(KeyBindings bindings) {
    // Done before the swap, so nothing pressed under the old bindings stays held under the new
    // ones.
    releaseAll();
    _bindings = std::move(bindings);
}

Node* InputRouter::findVisibleWidget(const std::string& name) {
    Scene* scene = Director::getInstance()->getRunningScene();
    // An empty name would match a node that has no name.
    if (!scene || name.empty()) return nullptr;
    return findVisible(scene, name);
}

Vec2 InputRouter::widgetCentre(const Node* node) {
    const Size& s = node->getContentSize();
    return node->convertToWorldSpace(Vec2(s.width * 0.5f, s.height * 0.5f));
}

// The lowest id from kFirstWidgetTouchId up that no entry uses: with 100 and 102 taken it gives
// 101. Waiting entries hold -1 and take up no id.
int InputRouter::freeTouchId() const {
    int id = kFirstWidgetTouchId;
    for (;;) {
        bool used =
            std::any_of(_held.begin(), _held.end(), [&](const auto& h) { return h.second.touchId == id; });
        if (!used) return id;
        ++id;
    }
}

bool InputRouter::press(const std::string& input) {
    // Menu screens take the keys with a focus binding first.
    if (_focus.press(input, _bindings)) return true;
    const InputBinding* b = _bindings.find(input);
    // An input with only a focus binding still counts as bound when the navigator did not take it.
    if (!b) return _bindings.findFocus(input) != FocusAction::None;
    std::string key = lowerName(input);
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    switch (b->action) {
    case InputAction::PressWidget: {
        if (auto it = _held.find(key); it != _held.end()) {
            if (!it->second.released) return true; // key repeat
            // The new press replaces the waiting tap, with its waiting time back at zero.
            _held.erase(it);                       // pressed again while the last one waits
        }
        Held h;
        if (Node* w = findFirstVisible(b->widget)) {
            h.touchId = freeTouchId();
            h.point = widgetCentre(w);
            // Stored before the dispatch, so the press already counts as held while the listeners
            // run.
            _held[key] = h;
            dispatcher->dispatchTouchBegan(h.touchId, h.point);
        } else {
            h.widgets = b->widget; // kept until one of its widgets shows
            _held[key] = h;
        }
        return true;
    }
    case InputAction::JoystickUp:
    case InputAction::JoystickDown:
    case InputAction::JoystickLeft:
    case InputAction::JoystickRight: {
        int d = b->action == InputAction::JoystickUp     ? UP
                : b->action == InputAction::JoystickDown ? DOWN
                : b->action == InputAction::JoystickLeft ? LEFT
                                                         : RIGHT;
        // Each direction keeps a set, so two keys bound to it hold it until both are up; a key
        // repeat inserts nothing and changes nothing.
        if (_dirKeys[static_cast<size_t>(d)].insert(key).second) updateJoystick();
        return true;
    }
    case InputAction::Fullscreen:
        if (onFullscreen) onFullscreen();
        return true;
    case InputAction::None:
        break;
    }
    return true;
}

bool InputRouter::release(const std::string& input) {
    if (_focus.release(input)) return true;
    std::string key = lowerName(input);
    bool known = false;
    if (auto it = _held.find(key); it != _held.end()) {
        known = true;
        if (it->second.touchId < 0 && !it->second.widgets.empty()) {
            it->second.released = true; // still waiting for its widget: a tap when it shows
        } else {
            // Copied because the entry is erased before the listeners run. An entry whose wait ran
            // out has no touch id, so it goes without a touch.
            Held h = it->second;
            _held.erase(it);
            if (h.touchId >= 0)
                Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(h.touchId, h.point);
        }
    }
    bool dirChanged = false;
    // Clears the key from all four sets without consulting the bindings.
    for (auto& keys : _dirKeys)
        dirChanged |= keys.erase(key) > 0;
    if (dirChanged) updateJoystick();
    return known || dirChanged || _bindings.find(input) != nullptr;
}

// Each axis snaps to -1, 0 or 1, leaving eight directions and the centre: (0.5, -0.2) becomes (1,
// 0) and (0.4, 0.9) becomes (1, 1). Small movements of the stick therefore do not restart the
// drag.
void InputRouter::setStick(float x, float y) {
    _stick = Vec2(std::fabs(x) < kStickDeadZone ? 0.f : (x > 0 ? 1.f : -1.f),
                  std::fabs(y) < kStickDeadZone ? 0.f : (y > 0 ? 1.f : -1.f));
    updateJoystick();
}

// The order of the names decides, not the drawing order; empty parts, as in "a||b", are skipped.
Node* InputRouter::findFirstVisible(const std::string& names) {
    size_t from = 0;
    while (from <= names.size()) {
        size_t bar = names.find('|', from);
        if (bar == std::string::npos) bar = names.size();
        if (bar > from)
            if (Node* w = findVisibleWidget(names.substr(from, bar - from))) return w;
        from = bar + 1;
    }
    return nullptr;
}

void InputRouter::update(float dt) {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    for (auto it = _held.begin(); it != _held.end();) {
        Held& h = it->second;
        // Skips entries whose finger is already down and those that gave up waiting.
        if (h.touchId >= 0 || h.widgets.empty()) {
            ++it;
            continue;
        }
        h.waited += dt;
        // Searched before the time limit is checked, so a widget that shows in the very frame the
        // wait runs out still gets its press.
        if (Node* w = findFirstVisible(h.widgets)) {
            h.touchId = freeTouchId();
            h.point = widgetCentre(w);
            h.widgets.clear();
            dispatcher->dispatchTouchBegan(h.touchId, h.point);
            // The key went up during the wait, so the finger goes down and up in this one update.
            if (h.released) {
                dispatcher->dispatchTouchEnded(h.touchId, h.point);
                it = _held.erase(it);
                continue;
            }
        } else if (h.waited >= kKeepSeconds) {
            if (h.released) {
                it = _held.erase(it);
                continue;
            }
            // The entry itself stays until release(), so key repeats are still recognised and do
            // not start a new wait.
            h.widgets.clear(); // still held, no longer waiting
        }
        ++it;
    }
}

bool InputRouter::hasKeptPress() const {
    return std::any_of(_held.begin(), _held.end(),
                       [](const auto& h) { return h.second.touchId < 0 && !h.second.widgets.empty(); });
}

void InputRouter::releaseAll() {
    _focus.releaseAll();
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    // Only entries with a finger down need an end; presses still waiting are dropped without a
    // tap.
    for (const auto& [key, h] : _held)
        if (h.touchId >= 0) dispatcher->dispatchTouchEnded(h.touchId, h.point);
    _held.clear();
    for (auto& keys : _dirKeys)
        keys.clear();
    // With the stick and all direction keys cleared, updateJoystick() sees no direction and lifts
    // the finger.
    _stick = Vec2();
    updateJoystick();
}

void InputRouter::updateJoystick() {
    // Opposite keys cancel out: Left with Right gives 0 on that axis.
    Vec2 dir((_dirKeys[RIGHT].empty() ? 0.f : 1.f) - (_dirKeys[LEFT].empty() ? 0.f : 1.f),
             (_dirKeys[UP].empty() ? 0.f : 1.f) - (_dirKeys[DOWN].empty() ? 0.f : 1.f));
    // Keys win over the stick, which counts only when they give no direction.
    if (dir == Vec2()) dir = _stick;
    if (dir == _joyDir) return;
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    if (_joyActive) {
        // Lifted where the last drag ended, which needs the old _joyDir, so this comes before it
        // is replaced.
        dispatcher->dispatchTouchEnded(kJoystickTouchId, _origin + _joyDir.getNormalized() * _reach);
        _joyActive = false;
    }
    _joyDir = dir;
    if (dir == Vec2()) return;
    dispatcher->dispatchTouchBegan(kJoystickTouchId, _origin);
    // Normalizing makes a diagonal drag as long as a straight one: from (110, 170) with reach 100,
    // right ends at (210, 170) and up-right near (180.7, 240.7).
    dispatcher->dispatchTouchMoved(kJoystickTouchId, _origin + dir.getNormalized() * _reach);
    _joyActive = true;
}

} // namespace engine
