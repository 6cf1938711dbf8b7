/*
 * Implements the scene graph: a tree of nodes with cached transforms, cascading colour and
 * opacity, components, lifecycle callbacks and ordered drawing. A parent holds a reference on each
 * child, while the child's pointer back holds none. Adding a child to a running node enters it at
 * once, and removing it runs the exit callbacks before unlinking. Callbacks may change the tree,
 * so walks go over a Snapshot and check each child's parent again. Actions, schedules and events
 * are delegated to the Director's managers, keyed by the node.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <span>
#include <typeinfo>

#include "engine/core/ActionManager.h"
#include "engine/core/Component.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

namespace engine {
namespace {
// One counter for the whole program, raised whenever a child is added or reordered. It breaks ties
// between siblings with equal z order, so later arrivals come later.
uint64_t g_arrival = 0;

// Retains a list of nodes for the duration of a walk over it. Short lists (most nodes have a
// few children) are held on the walk's own stack: entering, leaving and drawing a node allocate
// nothing.
class Snapshot {
public:
    // The extra references keep nodes alive if a callback removes them during the walk. They do
    // not keep them in the tree, so a walk must still compare _parent where membership matters.
    explicit Snapshot(const std::vector<Node*>& nodes) : _size(nodes.size()) {
        if (_size <= kInline) {
            std::copy(nodes.begin(), nodes.end(), _inline);
            _data = _inline;
        } else {
            _more.assign(nodes.begin(), nodes.end());
            _data = _more.data();
        }
        for (Node* n : this->nodes())
            n->retain();
    }
    ~Snapshot() {
        for (Node* n : nodes())
            n->release();
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    // Copying is disabled above because _data may point into the object's own _inline array and
    // because each copy would release the nodes again.
    [[nodiscard]] std::span<Node* const> nodes() const { return {_data, _size}; }

private:
    static constexpr size_t kInline = 32;
    Node* _inline[kInline];
    std::vector<Node*> _more;
    Node** _data = nullptr;
    size_t _size;
};

// A copy of a node's components for a walk that may change them; a node has none or a few, held
// on the walk's own stack.
class ComponentsCopy {
public:
    explicit ComponentsCopy(const std::vector<Component*>& list) : _size(list.size()) {
        if (_size <= kInline) {
            std::copy(list.begin(), list.end(), _inline);
            _data = _inline;
        } else {
            _more.assign(list.begin(), list.end());
            _data = _more.data();
        }
    }
    [[nodiscard]] Component* const* begin() const { return _data; }
    [[nodiscard]] Component* const* end() const { return _data + _size; }

private:
    static constexpr size_t kInline = 4;
    Component* _inline[kInline];
    std::vector<Component*> _more;
    Component** _data = nullptr;
    size_t _size;
};

// Scales one channel by another, with 255 meaning unchanged. The division rounds down: 128 by 128
// is 16384 / 255, which gives 64. The product is formed in unsigned, so it cannot overflow a byte.
uint8_t mul8(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(static_cast<unsigned>(a) * b / 255u);
}
} // namespace

Node::Node() = default;

Node* Node::create() {
    auto* n = new Node();
    if (!n->init()) {
        // Deleted directly, because the node has not been handed to the autorelease pool yet.
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

bool Node::init() {
    return true;
}

Node::~Node() {
    for (Component* c : _components) {
        // The component is told while its owner is still set; the pointer is cleared before the
        // release because others may keep the component alive.
        c->onRemove();
        c->_owner = nullptr;
        c->release();
    }
    _components.clear();
    for (Node* child : _children) {
        // A child that someone else retains outlives this node, so its parent pointer must not be
        // left dangling.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    Director* d = Director::getInstance();
    // The managers know this node by its address, and scheduled callbacks may hold it as a raw
    // pointer. Clearing all three keeps them from calling into a destroyed node.
    d->getActionManager()->removeAllActionsFromTarget(this);
    d->getScheduler()->unscheduleAllForTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this);
    if (_userObject) _userObject->release();
    if (_physicsBodyHold) _physicsBodyHold->release();
}

// ---- children ----

void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag) {
    if (!child) {
        log("Node::addChild: null child (parent '%s')", _name.c_str());
        return;
    }
    if (child->_parent) {
        log("Node::addChild: '%s' already has a parent ('%s'); not added to '%s'", child->_name.c_str(),
            child->_parent->_name.c_str(), _name.c_str());
        return;
    }
    // Climbs from this node to the root. Adding a node below itself or one of its descendants
    // would close a loop, and walks such as getScene would not end.
    for (const Node* p = this; p; p = p->_parent) {
        if (p == child) {
            logWarning("Node::addChild: '%s' cannot be added below itself", child->_name.c_str());
            return;
        }
    }
    child->retain();
    _children.push_back(child);
    _childrenDirty = true;
    // KEEP_Z_ORDER leaves the child's own value in place, as KEEP_TAG does for the tag below.
    if (localZOrder != KEEP_Z_ORDER) child->_localZOrder = localZOrder;
    child->_orderOfArrival = ++g_arrival;
    if (setTag) {
        if (tag != KEEP_TAG) child->_tag = tag;
    } else {
        child->_name = name;
    }
    child->_parent = this;
    child->markTransformDirty();
    // The child takes on the parent's displayed values now, so it has the right tint and opacity
    // before its first draw.
    if (_cascadeOpacity) child->updateDisplayedOpacity(_displayedOpacity);
    if (_cascadeColor) child->updateDisplayedColor(_displayedColor);
    // Entering comes last, when the child is fully linked and its callbacks can use the parent.
    // Since onEnter may move the child elsewhere, the parent is checked again before the second
    // callback.
    if (_running) {
        child->onEnter();
        if (_transitionFinished && child->_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    addChildHelper(child, localZOrder, tag, {}, true);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    // The tag passed here is ignored because setTag is false: the named form leaves the child's
    // tag alone, and the tagged form leaves its name alone.
    addChildHelper(child, localZOrder, INVALID_TAG, name, false);
}

void Node::detachChild(Node* child, size_t, bool cleanup) {
    // Keeps the child alive through the callbacks and the release of the list's own reference. The
    // last line of the method gives this one back.
    child->retain();
    // Exit callbacks and cleanup run while the child is still attached, so they can reach the
    // parent and the scene.
    if (_running && child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, the child's actions and schedules stay registered, paused by onExit, and
    // continue when the node is entered again.
    if (cleanup) child->cleanup();
    // The callbacks may have changed the list: look the child up again.
    auto it = std::find(_children.begin(), _children.end(), child);
    // A callback may already have removed the child, in which case the list's reference is gone
    // and must not be released twice.
    if (it != _children.end() && child->_parent == this) {
        _children.erase(it);
        child->_parent = nullptr;
        // With no parent factor left, the child goes back to its own opacity, and to its own
        // colour below.
        if (_cascadeOpacity) child->updateDisplayedOpacity(255);
        if (_cascadeColor) child->updateDisplayedColor(Color3B::WHITE);
        child->release();
    }
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    detachChild(child, static_cast<size_t>(it - _children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) {
        removeChild(c, cleanup);
    } else {
        log("Node::removeChildByTag: no child with tag %d in '%s'", tag, _name.c_str());
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) {
        removeChild(c, cleanup);
    } else {
        log("Node::removeChildByName: no child '%s' in '%s'", name.c_str(), _name.c_str());
    }
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Each removal edits _children, so the loop goes over a copy. The parent check skips children
    // that an earlier exit callback has already taken away.
    Snapshot snap(_children);
    for (Node* c : snap.nodes()) {
        if (c->_parent == this) removeChild(c, cleanup);
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // INVALID_TAG stands for no tag, so searching for it finds nothing rather than the first
    // untagged child. With duplicate tags, the first in the list's current order is returned, and
    // the list is not sorted beforehand.
    if (tag == INVALID_TAG) return nullptr;
    for (Node* c : _children) {
        if (c->_tag == tag) return c;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* c : _children) {
        if (c->_name == name) return c;
    }
    return nullptr;
}

Node* Node::findChildRecursive(const std::string& name) const {
    if (name.empty()) return nullptr;
    Node* found = nullptr;
    // Depth first, each node before its children: with A holding A1 and a sibling B, the order is
    // A, A1, B. The first match ends the search, so a deep match under A wins over B.
    enumerateDescendants([&](Node* n) {
        if (n->_name == name) {
            found = n;
            return true;
        }
        return false;
    });
    return found;
}

// The callback returns true to stop. That result passes up through every level, so the caller can
// tell a stopped walk from a complete one.
bool Node::enumerateDescendants(const std::function<bool(Node*)>& fn) const {
    sortChildrenIfNeeded();
    Snapshot snap(_children);
    for (Node* c : snap.nodes()) {
        if (fn(c)) return true;
        if (c->enumerateDescendants(fn)) return true;
    }
    return false;
}

void Node::sortChildrenIfNeeded() const {
    if (!_childrenDirty) return;
    // Siblings never share an order of arrival, so this is a total order: an in-place sort gives
    // the stable order without the buffer a stable sort allocates (the battle field re-sorts its
    // fighters by depth every frame).
    std::sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        return a->_localZOrder < b->_localZOrder ||
               (a->_localZOrder == b->_localZOrder && a->_orderOfArrival < b->_orderOfArrival);
    });
    _childrenDirty = false;
}

// Returns a copy, which stays usable while the tree changes but does not hold references on the
// nodes.
std::vector<Node*> Node::getChildren() const {
    sortChildrenIfNeeded();
    return _children;
}

// Returns the live list without copying. Adding or removing children while iterating over it
// invalidates the iteration.
const std::vector<Node*>& Node::getSortedChildren() const {
    sortChildrenIfNeeded();
    return _children;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    // A fresh arrival number puts the child behind siblings of equal z order, so it is drawn above
    // them. With A and B both at 0, reordering A to 0 gives B, A. setLocalZOrder keeps the old
    // number and would leave them as they are.
    child->_orderOfArrival = ++g_arrival;
    _childrenDirty = true;
}

void Node::setLocalZOrder(int z) {
    if (_localZOrder == z) return;
    _localZOrder = z;
    // Only the flag is set; sorting waits until the order is needed, so many changes in a frame
    // cost one sort.
    if (_parent) _parent->_childrenDirty = true;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->_parent)
        n = n->_parent;
    // Null when the topmost ancestor is not a Scene, for example in a tree not yet attached to
    // one.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setUserObject(Ref* object) {
    // Retaining before releasing keeps the object alive when the same one is set again.
    if (object) object->retain();
    if (_userObject) _userObject->release();
    _userObject = object;
}

// ---- geometry ----

void Node::setPosition(const Vec2& position) {
    _position = position;
    _transformDirty = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    _transformDirty = true;
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    _transformDirty = true;
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    _transformDirty = true;
}

void Node::setScaleX(float sx) {
    setScale(sx, _scaleY);
}

void Node::setScaleY(float sy) {
    setScale(_scaleX, sy);
}

void Node::setRotation(float degreesClockwise) {
    _rotation = degreesClockwise;
    _transformDirty = true;
}

void Node::setVisible(bool visible) {
    _visible = visible;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchor = ignore;
    _transformDirty = true;
}

AffineTransform Node::getNodeToParentTransform() const {
    // Rebuilt only after a setter has marked it dirty. A subclass that writes these fields
    // directly must set the flag too, or the old matrix stays in use.
    if (_transformDirty) {
        Vec2 ap = getAnchorPointInPoints();
        float x = _position.x, y = _position.y;
        if (_ignoreAnchor) {
            // Shifting by the anchor makes _position place the bottom-left corner of an unscaled,
            // unrotated node. Scaling and rotation still pivot on the anchor point.
            x += ap.x;
            y += ap.y;
        }
        // Clockwise degrees in a y-up space are a negative mathematical angle.
        float rad = -_rotation * std::numbers::pi_v<float> / 180.f;
        float cs = 1.f, sn = 0.f;
        if (_rotation != 0.f) {
            cs = std::cos(rad);
            sn = std::sin(rad);
        }
        float a = cs * _scaleX, b = sn * _scaleX, c = -sn * _scaleY, d = cs * _scaleY;
        // The translation puts the anchor point on the position. With position (100, 50), anchor
        // (10, 20) in points, scale 2 and no rotation, it is (80, 10), and the point (10, 20) maps
        // back to (100, 50).
        _transform = AffineTransform(a, b, c, d, x - (a * ap.x + c * ap.y), y - (b * ap.x + d * ap.y));
        _transformDirty = false;
    }
    return _transform;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().invert();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Ancestors are multiplied in on the left, so a point passes through this node's transform
    // first and the root's last.
    for (const Node* p = _parent; p; p = p->_parent)
        t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().invert();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().applyToPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().applyToPoint(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The result is measured from the anchor point instead of the bottom-left corner.
    // convertToWorldSpaceAR adds the same offset before transforming, which makes the two inverses
    // of each other.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    // The box is in the parent's coordinates and covers this node's content size only, not its
    // children.
    return getNodeToParentTransform().applyToRect(Rect(0.f, 0.f, _contentSize.width, _contentSize.height));
}

// ---- colour and opacity ----

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    // The parent counts only if it cascades. An own opacity of 128 under a parent displayed at 128
    // shows as 64, while the own value stays 128 for later recalculation.
    uint8_t parentOpacity = (_parent && _parent->_cascadeOpacity) ? _parent->_displayedOpacity : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = mul8(_realOpacity, parentOpacity);
    // The recursion stops at a node that does not cascade, so opacity changes higher up do not
    // reach its children.
    if (_cascadeOpacity) {
        for (Node* c : _children)
            c->updateDisplayedOpacity(_displayedOpacity);
    }
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    Color3B parentColor = (_parent && _parent->_cascadeColor) ? _parent->_displayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor = Color3B(mul8(_realColor.r, parentColor.r), mul8(_realColor.g, parentColor.g),
                              mul8(_realColor.b, parentColor.b));
    if (_cascadeColor) {
        for (Node* c : _children)
            c->updateDisplayedColor(_displayedColor);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacity == enabled) return;
    _cascadeOpacity = enabled;
    // Switching cascading off has to hand the children a neutral 255, or they would keep the
    // parent's last factor.
    for (Node* c : _children)
        c->updateDisplayedOpacity(enabled ? _displayedOpacity : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColor == enabled) return;
    _cascadeColor = enabled;
    for (Node* c : _children)
        c->updateDisplayedColor(enabled ? _displayedColor : Color3B::WHITE);
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    getActionManager()->addAction(action, this, startsPaused());
    return action;
}

void Node::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---- schedules ----

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds a raw pointer to the node; the target passed beside it lets the
    // destructor and cleanup find the entry and remove it.
    getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, static_cast<Ref*>(this), priority,
                                   startsPaused());
}

void Node::unscheduleUpdate() {
    getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                    float delay, const std::string& key) {
    getScheduler()->schedule(callback, static_cast<Ref*>(this), interval, repeat, delay, startsPaused(), key);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.f, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    // Both interval and repeat are 0, so the delay alone decides when the single call happens.
    schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    getScheduler()->unscheduleAllForTarget(this);
}

void Node::pause() {
    // Acts on this node alone and does not walk the children. When a whole subtree leaves, onExit
    // reaches each node and pauses it in turn.
    _paused = true;
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    _paused = false;
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

// ---- lifecycle ----

void Node::onEnter() {
    _transitionFinished = false;
    // Set before any callback, so a child added from within one enters straight away through
    // addChildHelper. The loop below then skips it because it is already running.
    _running = true;
    resume();
    for (Component* c : ComponentsCopy(_components)) {
        if (c->_owner == this) c->onEnter();
    }
    sortChildrenIfNeeded();
    Snapshot snap(_children);
    for (Node* c : snap.nodes()) {
        // The check of this node's own _running ends the entering of further children if a
        // callback has taken the node out of the stage.
        if (c->_parent == this && !c->_running && _running) c->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    _transitionFinished = true;
    Snapshot snap(_children);
    for (Node* c : snap.nodes()) {
        // Children that are not running are skipped, so this callback follows onEnter and does not
        // replace it.
        if (c->_parent == this && c->_running) c->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    _transitionFinished = false;
    Snapshot snap(_children);
    for (Node* c : snap.nodes()) {
        if (c->_parent == this && c->_running) c->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    {
        Snapshot snap(_children);
        for (Node* c : snap.nodes()) {
            if (c->_parent == this && c->_running) c->onExit();
        }
    }
    for (Component* c : ComponentsCopy(_components)) {
        if (c->_owner == this) c->onExit();
    }
    pause();
    // Cleared last, so callbacks during the exit still see a running node.
    _running = false;
}

void Node::cleanup() {
    // Removes actions and schedules for good, in this node and its whole subtree. Event listeners
    // are not touched here; the destructor removes them.
    stopAllActions();
    unscheduleAllCallbacks();
    Snapshot snap(_children);
    for (Node* c : snap.nodes()) {
        if (c->_parent == this) c->cleanup();
    }
}

// ---- components ----

bool Node::addComponent(Component* component) {
    if (!component) return false;
    if (component->_owner) {
        log("Node::addComponent: component '%s' already belongs to a node", component->_name.c_str());
        return false;
    }
    // Names are the lookup key, so they must differ within a node. This includes the empty name: a
    // second unnamed component is refused.
    if (getComponent(component->_name)) {
        log("Node::addComponent: '%s' already has a component named '%s'", _name.c_str(),
            component->_name.c_str());
        return false;
    }
    component->retain();
    _components.push_back(component);
    // The owner is set before onAdd, so the component can already use it there. onEnter follows
    // only if the node is running; otherwise the node's own onEnter delivers it.
    component->_owner = this;
    component->onAdd(this);
    if (_running) component->onEnter();
    return true;
}

bool Node::removeComponent(const std::string& name) {
    auto it = std::find_if(_components.begin(), _components.end(),
                           [&](const Component* c) { return c->_name == name; });
    if (it == _components.end()) return false;
    Component* c = *it;
    // Taken off the list before the callbacks, so they no longer find it by name. The owner stays
    // set until both have run, and the list's reference is released last.
    _components.erase(it);
    if (_running) c->onExit();
    c->onRemove();
    c->_owner = nullptr;
    c->release();
    return true;
}

void Node::removeAllComponents() {
    while (!_components.empty())
        removeComponent(_components.back()->_name);
}

Component* Node::getComponent(const std::string& name) const {
    for (Component* c : _components) {
        if (c->_name == name) return c;
    }
    return nullptr;
}

// ---- drawing ----

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    if (!_visible) return;
    // Must be read before getNodeToParentTransform, which clears the flag; afterwards the children
    // would not learn that this node moved.
    bool dirty = parentDirty || _transformDirty;
    AffineTransform world = parentToWorld * getNodeToParentTransform();
    sortChildrenIfNeeded();
    if (_children.empty()) {
        draw(renderer, world);
        return;
    }
    Snapshot snap(_children);
    const auto& kids = snap.nodes();
    size_t i = 0;
    // Children with negative z are drawn beneath the node and the rest above it. For z orders -1,
    // 0 and 2 the sequence is -1, the node, 0, 2. This relies on the list being sorted above.
    for (; i < kids.size() && kids[i]->_localZOrder < 0; ++i) {
        if (kids[i]->_parent == this) kids[i]->visit(renderer, world, dirty);
    }
    draw(renderer, world);
    for (; i < kids.size(); ++i) {
        // The parent is checked again because an earlier visit or draw may have removed the child.
        if (kids[i]->_parent == this) kids[i]->visit(renderer, world, dirty);
    }
}

void Node::draw(Renderer&, const AffineTransform&) {}

Scheduler* Node::getScheduler() const {
    return Director::getInstance()->getScheduler();
}

ActionManager* Node::getActionManager() const {
    return Director::getInstance()->getActionManager();
}

EventDispatcher* Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

std::string Node::getDescription() const {
    char buf[160];
    // Output is cut to the buffer, so a long name may lose the fields after it but cannot overrun.
    std::snprintf(buf, sizeof buf, "Node name='%s' tag=%d pos=(%.1f,%.1f) size=(%.1f,%.1f)%s", _name.c_str(),
                  _tag, static_cast<double>(_position.x), static_cast<double>(_position.y),
                  static_cast<double>(_contentSize.width), static_cast<double>(_contentSize.height),
                  _visible ? "" : " hidden");
    return buf;
}

std::string Node::describeTree(int depth) const {
    // Two spaces per level. Children are listed in sorted order, so the text follows the z order.
    std::string out(static_cast<size_t>(depth) * 2, ' ');
    out += getDescription();
    out += '\n';
    for (const Node* c : getSortedChildren())
        out += c->describeTree(depth + 1);
    return out;
}

} // namespace engine
