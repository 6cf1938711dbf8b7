/*
 * Lets keys, wheel and pointer work widgets through a focus. Settings sit on nodes as a component;
 * when needed, the running scene is flattened into drawing order, cut at the top-most blocker and
 * filtered to candidates. Directions move _focused among them, while press and back become a touch
 * at a widget's centre, kept in _held until release() or releaseAll() ends it. hover() shares
 * _focused with the keys, and _fromHover tells which of them set it. New presses are declined
 * while the bound play controls are in charge, and update() then drops the focus.
 */
#include "engine/host/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "engine/core/Component.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/host/InputRouter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

constexpr const char* kComponentName = "focus";
constexpr float kFrameWidth = 3.f;
const Color4B kFocusColour{255, 214, 64, 255};
const Color4B kHoverColour{255, 255, 255, 200};

// What a node says about focus.
class FocusSettings : public Component {
public:
    // Finds the node's settings by component name, so a node has one set of them. A null node
    // gives null, which turns the setters below into no-ops.
    static FocusSettings* of(Node* node, bool create) {
        if (!node) return nullptr;
        if (auto* s = dynamic_cast<FocusSettings*>(node->getComponent(kComponentName))) return s;
        if (!create) return nullptr;
        auto* s = new FocusSettings();
        s->autorelease();
        node->addComponent(s);
        return s;
    }
    int focusable = -1; // -1 unset, 0 no, 1 yes
    // Makes the node a blocker whatever its size or touch state.
    bool screen = false;
    Node* back = nullptr; // nodes below the owner; checked before use
    Node* start = nullptr;
    // Asked last in move(), when no candidate lies in the pressed direction.
    FocusNavigator::EdgeHandler edge;
    // Asked before the search by distance; a null answer falls back to that search.
    FocusNavigator::EdgeHandler grid;
    FocusNavigator::WheelHandler wheel;

private:
    FocusSettings() : Component(kComponentName) {}
};

bool isBelow(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// A hidden ancestor hides the node too, and a parent chain that never meets the running scene
// means the node is detached from it.
bool shownInScene(const Node* node) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return false;
    const Node* n = node;
    for (; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (n == scene) return true;
    }
    return false;
}

Rect worldBox(const Node* node) {
    const Size& s = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace(Vec2(0, 0));
    const Vec2 b = node->convertToWorldSpace(Vec2(s.width, s.height));
    // A negative scale swaps the corners, so the origin takes the smaller values and the size the
    // absolute differences.
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// A blocker cuts off what is drawn before it: a node marked as a screen, or an enabled-for-touch
// Layout or LayerColor filling at least nine tenths of the visible area. On a 1000 by 600 screen
// the bound is 540000, so a panel of 950 by 600 blocks and one of 800 by 600 does not. Scroll and
// page views are exempt from the size rule.
bool isBlocker(Node* node) {
    if (auto* s = FocusSettings::of(node, false); s && s->screen) return true;
    const Size visible = Director::getInstance()->getVisibleSize();
    const float screenArea = visible.width * visible.height;
    if (auto* layout = dynamic_cast<ui::Layout*>(node)) {
        if (dynamic_cast<ui::ScrollView*>(node) || dynamic_cast<ui::PageView*>(node)) return false;
        if (!layout->isTouchEnabled() || !layout->isEnabled()) return false;
        const Rect box = worldBox(node);
        return box.size.width * box.size.height >= 0.9f * screenArea;
    }
    if (auto* tinted = dynamic_cast<LayerColor*>(node)) {
        if (!tinted->isTouchEnabled()) return false;
        const Rect box = worldBox(node);
        return box.size.width * box.size.height >= 0.9f * screenArea;
    }
    return false;
}

bool isCandidate(Node* node) {
    auto* w = dynamic_cast<ui::Widget*>(node);
    if (!w) return false;
    const auto* s = FocusSettings::of(node, false);
    // Unset (-1) admits Buttons only, 1 admits a widget of another class, 0 keeps even a Button
    // out. A widget set to 1 must still pass the tests below.
    const int flag = s ? s->focusable : -1;
    if (flag == 0) return false;
    if (flag != 1 && !dynamic_cast<ui::Button*>(node)) return false;
    if (!w->isEnabled() || !w->isTouchEnabled()) return false;
    const Size& size = w->getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) return false;
    // The centre is where the touch will land, so it must be on screen and inside the clipping
    // parents; a row scrolled out of view is left out though its node is visible.
    const Vec2 c = InputRouter::widgetCentre(w);
    const Rect visible = Director::getInstance()->getVisibleRect();
    if (!visible.containsPoint(c)) return false;
    return w->isClippingParentContainsPoint(c);
}

// Pre-order in drawing order, visible nodes only.
void drawOrder(Node* node, std::vector<Node*>& out) {
    if (!node->isVisible()) return;
    out.push_back(node);
    for (Node* c : node->getSortedChildren())
        drawOrder(c, out);
}

} // namespace

// The order is a priority: backWidget() tries one name over the whole list before the next, so
// Close_btn wins over back wherever the two are drawn.
const std::vector<std::string>& FocusNavigator::kBackNames() {
    static const std::vector<std::string> names = {"Close_btn", "close_btn", "closeBtn",   "back_btn",
                                                   "back",      "Button_2",  "replayeBtn", "continueBtn"};
    return names;
}

void FocusNavigator::setFocusable(Node* widget, bool focusable) {
    if (auto* s = FocusSettings::of(widget, true)) s->focusable = focusable ? 1 : 0;
}

void FocusNavigator::setBackWidget(Node* screen, Node* widget) {
    if (auto* s = FocusSettings::of(screen, true)) s->back = widget;
}

void FocusNavigator::setEdgeHandler(Node* screen, EdgeHandler handler) {
    if (auto* s = FocusSettings::of(screen, true)) s->edge = std::move(handler);
}

void FocusNavigator::setGridHandler(Node* screen, EdgeHandler handler) {
    if (auto* s = FocusSettings::of(screen, true)) s->grid = std::move(handler);
}

void FocusNavigator::setWheelHandler(Node* screen, WheelHandler handler) {
    if (auto* s = FocusSettings::of(screen, true)) s->wheel = std::move(handler);
}

void FocusNavigator::setDefaultWidget(Node* screen, Node* widget) {
    if (auto* s = FocusSettings::of(screen, true)) s->start = widget;
}

void FocusNavigator::markScreen(Node* node) {
    if (auto* s = FocusSettings::of(node, true)) s->screen = true;
}

namespace {

// The visible nodes drawn after the top-most blocker (all of the scene when there is none).
std::vector<Node*> aboveTopBlocker(const Node* frame) {
    std::vector<Node*> order;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return order;
    drawOrder(scene, order);
    size_t from = 0;
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] != frame && isBlocker(order[i])) from = i;
    // The blocker itself stays, so its own settings can still be found: scene, menu, play, dialog,
    // ok with dialog blocking leaves dialog, ok. Without a blocker from is 0 and nothing is cut.
    order.erase(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(from));
    return order;
}

} // namespace

// Built afresh on each call; the plain pointers are good only until the scene next changes.
std::vector<Node*> FocusNavigator::candidates() const {
    std::vector<Node*> out;
    for (Node* n : aboveTopBlocker(_frame.get()))
        if (isCandidate(n)) out.push_back(n);
    return out;
}

bool FocusNavigator::isPlayedDirectly(const KeyBindings& bindings) const {
    std::set<std::string> played;
    for (const auto& [input, b] : bindings.all())
        if (b.action == InputAction::PressWidget) played.insert(b.widget);
    // Shown, touchable or not: a battle keeps its keys while a pointer holds its buttons.
    std::set<std::string> seen;
    for (Node* n : aboveTopBlocker(_frame.get()))
        if (dynamic_cast<ui::Widget*>(n) && played.count(n->getName())) seen.insert(n->getName());
    // Names are counted, not nodes: two visible widgets sharing one bound name make one, and the
    // second test decides.
    if (seen.size() >= 2) return true;
    // A mask that leaves only play controls reachable (a pointer raising one battle button
    // above it) is still the battle.
    const std::vector<Node*> list = candidates();
    // Without the empty test all_of would hold for a screen with no candidates.
    return !list.empty() &&
           std::all_of(list.begin(), list.end(), [&](Node* n) { return played.count(n->getName()) > 0; });
}

// Compares centres: along is the distance in the pressed direction, across the distance off to the
// side, and the lowest score wins. On equal scores the earlier one in the list stays. Y grows
// upwards.
Node* FocusNavigator::nearest(const std::vector<Node*>& candidates, Node* from, Direction direction) {
    if (!from) return nullptr;
    const Vec2 o = InputRouter::widgetCentre(from);
    Node* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Node* c : candidates) {
        if (c == from) continue;
        const Vec2 p = InputRouter::widgetCentre(c);
        const float dx = p.x - o.x;
        const float dy = p.y - o.y;
        float along = 0.f, across = 0.f;
        switch (direction) {
        case Direction::Right:
            along = dx, across = std::fabs(dy);
            break;
        case Direction::Left:
            along = -dx, across = std::fabs(dy);
            break;
        case Direction::Up:
            along = dy, across = std::fabs(dx);
            break;
        case Direction::Down:
            along = -dy, across = std::fabs(dx);
            break;
        }
        // Whatever lies behind, level or within one unit ahead is out, so a slight misalignment in
        // a row does not count as up or down.
        if (along <= 1.f) continue;
        // Within 45 degrees of the way pressed first; beyond that only when nothing is within.
        const float score = along + 2.f * across + (across > along ? 100000.f : 0.f);
        // Going right from (0,0), (100,10) scores 100 + 20 = 120, (60,40) scores 60 + 80 = 140 and
        // (50,60) scores 50 + 120 + 100000 = 100170, so the first is taken though the others are
        // closer.
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    return best;
}

// Clears the hover mark, so the frame takes the key colour. Null takes the frame away.
void FocusNavigator::setFocused(Node* widget) {
    _focused = widget;
    _fromHover = false;
    placeFrame();
}

// A focus that is unset or no longer a candidate is first replaced by a starting widget, and that
// uses up the key. Otherwise the grid handler, the nearest candidate and the edge handler are
// tried in turn; if none gives a widget, the focus stays.
void FocusNavigator::move(Direction direction, const std::vector<Node*>& list) {
    Node* current = _focused.get();
    if (!current || std::find(list.begin(), list.end(), current) == list.end()) {
        // Nothing focused yet: the default widget of the top-most screen that has one.
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            // Climbing starts from the candidate drawn last, so of two screens with a default the
            // upper one is used. The default counts only while it is a candidate itself.
            for (Node* n = *it; n; n = n->getParent()) {
                auto* s = FocusSettings::of(n, false);
                if (s && s->start && std::find(list.begin(), list.end(), s->start) != list.end()) {
                    setFocused(s->start);
                    return;
                }
            }
        }
        // Else the top-left candidate.
        Node* first = nullptr;
        for (Node* c : list) {
            if (!first) {
                first = c;
                continue;
            }
            const Vec2 p = InputRouter::widgetCentre(c);
            const Vec2 f = InputRouter::widgetCentre(first);
            // Centres within one unit in height count as one row and go by x; otherwise the higher
            // one wins. (50,300) beats (10,200), and (10,300.5) beats (50,300).
            if (p.y > f.y + 1.f || (std::fabs(p.y - f.y) <= 1.f && p.x < f.x)) first = c;
        }
        setFocused(first);
        return;
    }
    for (Node* n = current; n; n = n->getParent()) {
        auto* s = FocusSettings::of(n, false);
        if (s && s->grid) {
            // Holds the widget while the handler runs, since a handler may rebuild the screen
            // around it.
            RefPtr<Node> keep(current);
            if (Node* next = s->grid(current, direction)) {
                setFocused(next);
                return;
            }
            break;
        }
    }
    if (Node* next = nearest(list, current, direction)) {
        setFocused(next);
        return;
    }
    for (Node* n = current; n; n = n->getParent()) {
        auto* s = FocusSettings::of(n, false);
        if (s && s->edge) {
            RefPtr<Node> keep(current);
            // The nearest edge handler ends the search, even when it gives null and the focus
            // stays.
            if (Node* next = s->edge(current, direction)) setFocused(next);
            return;
        }
    }
}

Node* FocusNavigator::backWidget(const std::vector<Node*>& list) const {
    // A back widget set on a screen that holds the focus or any candidate, nearest first.
    std::vector<Node*> probes;
    if (_focused) probes.push_back(_focused.get());
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        probes.push_back(*it);
    for (Node* probe : probes) {
        for (Node* n = probe; n; n = n->getParent()) {
            auto* s = FocusSettings::of(n, false);
            if (s && s->back && isBelow(s->back, n) &&
                std::find(list.begin(), list.end(), s->back) != list.end())
                return s->back;
        }
    }
    // Reached when no set back widget is usable; among widgets of one name the one drawn last is
    // taken.
    for (const std::string& name : kBackNames()) {
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if ((*it)->getName() == name) return *it;
    }
    return nullptr;
}

void FocusNavigator::pressWidget(const std::string& input, Node* widget) {
    if (!widget || _held.count(input)) return;
    int id = kFirstTouchId;
    // Finds the lowest free id. Each hit raises id and forces another pass, as _held is keyed by
    // input and not sorted by id; with the first two ids taken the third is used.
    for (bool used = true; used;) {
        used = false;
        for (const auto& [k, h] : _held)
            if (h.touchId == id) used = true, ++id;
    }
    Held h{id, InputRouter::widgetCentre(widget)};
    // Recorded before the dispatch, so a touch handler that calls releaseAll() already finds this
    // press.
    _held[input] = h;
    Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(h.touchId, h.point);
}

bool FocusNavigator::press(const std::string& rawInput, const KeyBindings& bindings) {
    const FocusAction action = bindings.findFocus(rawInput);
    if (action == FocusAction::None) return false;
    std::string input = rawInput;
    // release() folds case the same way; otherwise a key pressed in one case and let go in the
    // other would stay held.
    for (char& c : input)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (_held.count(input)) return true; // key repeat
    const std::vector<Node*> list = candidates();
    // False leaves the key to the caller, either for want of a widget to focus or because the game
    // plays it.
    if (list.empty() || isPlayedDirectly(bindings)) return false;
    switch (action) {
    case FocusAction::Up:
        move(Direction::Up, list);
        break;
    case FocusAction::Down:
        move(Direction::Down, list);
        break;
    case FocusAction::Left:
        move(Direction::Left, list);
        break;
    case FocusAction::Right:
        move(Direction::Right, list);
        break;
    case FocusAction::Press:
        // The focus may have been covered or disabled since it was set, so it is checked against
        // the fresh list.
        if (_focused && std::find(list.begin(), list.end(), _focused.get()) != list.end())
            pressWidget(input, _focused.get());
        else
            move(Direction::Right, list); // the first press only shows where the focus is
        break;
    case FocusAction::Back:
        if (Node* back = backWidget(list)) {
            pressWidget(input, back);
            break;
        }
        // No back or close button here (a battle whose controls are hidden for a moment): the
        // key keeps its play binding (Escape: the pause button, kept until it shows).
        log("FocusNavigator: this screen has no back or close button");
        return false;
    case FocusAction::None:
        break;
    }
    return true;
}

// Only directions repeat; press and back are refused here, so a key kept down does not start
// further touches.
bool FocusNavigator::repeat(const std::string& input, const KeyBindings& bindings) {
    const FocusAction action = bindings.findFocus(input);
    Direction d;
    switch (action) {
    case FocusAction::Up:
        d = Direction::Up;
        break;
    case FocusAction::Down:
        d = Direction::Down;
        break;
    case FocusAction::Left:
        d = Direction::Left;
        break;
    case FocusAction::Right:
        d = Direction::Right;
        break;
    default:
        return false;
    }
    const std::vector<Node*> list = candidates();
    if (list.empty() || isPlayedDirectly(bindings)) return false;
    move(d, list);
    return true;
}

bool FocusNavigator::release(const std::string& rawInput) {
    std::string input = rawInput;
    for (char& c : input)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = _held.find(input);
    if (it == _held.end()) return false;
    // Copied and erased before the dispatch, so a handler that calls back in finds no press for
    // this input and the touch ends once. It ends where it began, even if the widget has moved.
    const Held h = it->second;
    _held.erase(it);
    Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(h.touchId, h.point);
    return true;
}

void FocusNavigator::releaseAll() {
    // The map is emptied before the events go out, so handlers may press or release without
    // disturbing the loop. clear() is there because a moved-from map has unspecified contents.
    auto held = std::move(_held);
    _held.clear();
    for (const auto& [input, h] : held)
        Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(h.touchId, h.point);
}

// Searches from the node drawn last; the first one with a handler takes the steps, whatever the
// handler does with them.
bool FocusNavigator::wheel(int steps) {
    if (steps == 0) return false;
    const std::vector<Node*> order = aboveTopBlocker(_frame.get());
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* s = FocusSettings::of(*it, false);
        if (!s || !s->wheel || !shownInScene(*it)) continue;
        RefPtr<Node> keep(*it);
        WheelHandler handler = s->wheel; // it may replace itself
        handler(steps);
        return true;
    }
    return false;
}

void FocusNavigator::hover(const Vec2& p) {
    const std::vector<Node*> list = candidates();
    Node* over = nullptr;
    for (auto it = list.rbegin(); it != list.rend() && !over; ++it) {
        auto* w = dynamic_cast<ui::Widget*>(*it);
        if (w && w->hitTest(p)) over = w;
    }
    if (over) {
        _focused = over;
        _fromHover = true;
        placeFrame();
    } else if (_fromHover) {
        // The pointer has left a widget it focused itself; a focus set by key survives a pointer
        // over empty space.
        _focused = nullptr;
        dropFrame();
    }
}

// Drops the frame when the focus has left the scene or play controls take the keys. Otherwise it
// is placed again, which lets it follow a widget that moves or changes size.
void FocusNavigator::update(const KeyBindings& bindings) {
    if (!_focused) {
        dropFrame();
        return;
    }
    if (!shownInScene(_focused.get())) {
        _focused = nullptr;
        dropFrame();
        return;
    }
    if (isPlayedDirectly(bindings)) {
        // A fight under way: no menu focus to show.
        _focused = nullptr;
        dropFrame();
        return;
    }
    placeFrame();
}

void FocusNavigator::placeFrame() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!_focused || !scene) {
        dropFrame();
        return;
    }
    if (!_frame) {
        // Built when there is no frame yet: four bars with tags 1 to 4, by which the loop below
        // finds them.
        _frame = Node::create();
        _frame->setName(kFrameName);
        for (int i = 0; i < 4; ++i)
            _frame->addChild(LayerColor::create(kFocusColour, 1, 1), 0, i + 1);
    }
    if (_frame->getParent() != scene) {
        // Keeps the frame alive while it has no parent, between the removal and addChild.
        RefPtr<Node> keep(_frame);
        if (_frame->getParent()) _frame->removeFromParent();
        scene->addChild(_frame.get(), kFrameZOrder);
    }
    const Rect box = worldBox(_focused.get());
    const Vec2 at = scene->convertToNodeSpace(box.origin);
    const float w = box.size.width + 2 * kFrameWidth, h = box.size.height + 2 * kFrameWidth;
    // A 100 by 40 box gets a frame of 106 by 46, set 3 units to the left and down, so the bars lie
    // around the widget and not on it.
    _frame->setPosition(at - Vec2(kFrameWidth, kFrameWidth));
    const Color4B colour = _fromHover ? kHoverColour : kFocusColour;
    struct Bar {
        float x, y, w, h;
    };
    // Bottom, top, left and right in the frame's own space. At 106 by 46 the top bar sits at y 43
    // and the right one at x 103.
    const Bar bars[4] = {{0, 0, w, kFrameWidth},
                         {0, h - kFrameWidth, w, kFrameWidth},
                         {0, 0, kFrameWidth, h},
                         {w - kFrameWidth, 0, kFrameWidth, h}};
    for (int i = 0; i < 4; ++i) {
        auto* bar = dynamic_cast<LayerColor*>(_frame->getChildByTag(i + 1));
        if (!bar) continue;
        bar->setPosition(Vec2(bars[i].x, bars[i].y));
        bar->setContentSize(Size(bars[i].w, bars[i].h));
        bar->setColor(Color3B(colour.r, colour.g, colour.b));
        bar->setOpacity(colour.a);
    }
}

void FocusNavigator::dropFrame() {
    if (_frame && _frame->getParent()) {
        // Holds the frame until removeFromParent() has returned, as the parent lets go of it
        // there.
        RefPtr<Node> keep(_frame);
        _frame->removeFromParent();
    }
}

} // namespace engine
