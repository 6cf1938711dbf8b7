#pragma once
// The scene graph's element: a node has children (drawn in local z order, then in the order they
// were added), a place in its parent (position, anchor, content size, scale, rotation), colour
// and opacity (optionally passed down to its children), visibility, actions, schedules and
// components. Nodes are reference counted: create() hands one to the autorelease pool, a parent
// retains its children.
//
// Geometry: y-up, origin bottom-left, design space 800 x 480. The anchor point (fractions of the
// content size) is the point that sits at the position and that scale and rotation turn about.
// Rotation is in degrees, clockwise positive.
//
// Lifecycle: a node is "running" while it is in the running scene. A child added to a running
// parent enters at once (onEnter, then onEnterTransitionDidFinish); removing a running child
// calls onExitTransitionDidStart and onExit, and cleanup() when asked (stops its actions and
// schedules, recursively). A node that is not running has its actions, schedules and touch
// listeners paused.
//
// Tree changes during traversal are safe: the scheduler, the actions, touch dispatch and the
// draw walk hold the nodes they are visiting; a node removed mid-frame is not updated again that
// frame.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Action;
class ActionManager;
class Component;
class EventDispatcher;
class PhysicsBody;
class Renderer;
class Scene;
class Scheduler;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    // Defaults of addChild: keep the z-order and the tag the child already has, so a node tagged
    // before it is added keeps its tag.
    static constexpr int KEEP_Z_ORDER = -2147483647 - 1;
    static constexpr int KEEP_TAG = -2147483647;

    [[nodiscard]] static Node* create();
    virtual bool init();
    ~Node() override;

    // ---- children ----
    virtual void addChild(Node* child, int localZOrder = KEEP_Z_ORDER, int tag = KEEP_TAG);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    [[nodiscard]] Node* getChildByTag(int tag) const;
    [[nodiscard]] Node* getChildByName(const std::string& name) const;
    template <typename T> [[nodiscard]] T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    // The first node named `name` in the subtree below this one (depth first, in child order).
    [[nodiscard]] Node* findChildRecursive(const std::string& name) const;
    // Calls fn for every node below this one, depth first; stops when fn returns true.
    bool enumerateDescendants(const std::function<bool(Node*)>& fn) const;
    // The children sorted by local z order, then by the order they were added. A copy, so a loop
    // over it may add and remove children (a child removed and freed meanwhile must not be touched).
    [[nodiscard]] std::vector<Node*> getChildren() const;
    // The same without the copy, for walks that do not change the tree.
    [[nodiscard]] const std::vector<Node*>& getSortedChildren() const;
    [[nodiscard]] size_t getChildrenCount() const { return _children.size(); }
    [[nodiscard]] Node* getParent() const { return _parent; }
    // Changes the child's z order; it moves behind the siblings that already have that z.
    virtual void reorderChild(Node* child, int localZOrder);
    virtual void setLocalZOrder(int z);
    [[nodiscard]] int getLocalZOrder() const { return _localZOrder; }
    // The scene this node is in (null when it is in none).
    [[nodiscard]] Scene* getScene() const;

    // ---- identity ----
    void setTag(int tag) { _tag = tag; }
    [[nodiscard]] int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    [[nodiscard]] const std::string& getName() const { return _name; }
    // Not owned.
    void setUserData(void* data) { _userData = data; }
    [[nodiscard]] void* getUserData() const { return _userData; }
    // Retained.
    void setUserObject(Ref* object);
    [[nodiscard]] Ref* getUserObject() const { return _userObject; }

    // ---- geometry ----
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    [[nodiscard]] const Vec2& getPosition() const { return _position; }
    [[nodiscard]] float getPositionX() const { return _position.x; }
    [[nodiscard]] float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    virtual void setAnchorPoint(const Vec2& anchor);
    [[nodiscard]] const Vec2& getAnchorPoint() const { return _anchorPoint; }
    // The anchor in points of the content size.
    [[nodiscard]] Vec2 getAnchorPointInPoints() const {
        return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
    }
    virtual void setContentSize(const Size& size);
    [[nodiscard]] const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // getScale() is the x scale (both are equal unless set apart).
    [[nodiscard]] float getScale() const { return _scaleX; }
    [[nodiscard]] float getScaleX() const { return _scaleX; }
    [[nodiscard]] float getScaleY() const { return _scaleY; }
    // Degrees, clockwise positive.
    virtual void setRotation(float degreesClockwise);
    [[nodiscard]] float getRotation() const { return _rotation; }
    virtual void setVisible(bool visible);
    [[nodiscard]] bool isVisible() const { return _visible; }
    // When set, the position places the node's bottom-left corner whatever the anchor
    // (the anchor still centres scale and rotation). Layers and scenes set it.
    void setIgnoreAnchorPointForPosition(bool ignore);
    [[nodiscard]] bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchor; }

    // The content rectangle in the parent's space (bounding box of the transformed rectangle).
    [[nodiscard]] virtual Rect getBoundingBox() const;
    [[nodiscard]] AffineTransform getNodeToParentTransform() const;
    [[nodiscard]] AffineTransform getParentToNodeTransform() const;
    [[nodiscard]] AffineTransform getNodeToWorldTransform() const;
    [[nodiscard]] AffineTransform getWorldToNodeTransform() const;
    // World point to local point (local origin = the content's bottom-left corner).
    [[nodiscard]] Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, relative to the anchor point.
    [[nodiscard]] Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // ---- colour and opacity ----
    virtual void setOpacity(uint8_t opacity);
    [[nodiscard]] uint8_t getOpacity() const { return _realOpacity; }
    [[nodiscard]] uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    [[nodiscard]] const Color3B& getColor() const { return _realColor; }
    [[nodiscard]] const Color3B& getDisplayedColor() const { return _displayedColor; }
    // When enabled, the children's displayed opacity (colour) is theirs times this node's
    // displayed one.
    virtual void setCascadeOpacityEnabled(bool enabled);
    [[nodiscard]] bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    virtual void setCascadeColorEnabled(bool enabled);
    [[nodiscard]] bool isCascadeColorEnabled() const { return _cascadeColor; }
    // parentOpacity: the parent's displayed opacity when it cascades, else 255.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    // displayed colour with displayed opacity, for the renderer.
    [[nodiscard]] Color4B getDisplayedColor4B() const { return Color4B(_displayedColor, _displayedOpacity); }

    // ---- actions ----
    // Starts the action on this node and returns it (null in, null out).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] size_t getNumberOfRunningActions() const;

    // ---- schedules ----
    // Calls update(dt) every frame (priority 0; lower priorities run first).
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // Every `interval` seconds (0 = every frame) until unscheduled.
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    // repeat + 1 calls, the first after `delay` (see Scheduler::schedule).
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                  float delay, const std::string& key);
    // Every frame.
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    [[nodiscard]] bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Pauses (resumes) this node's own actions, schedules and touch listeners; not its children's.
    virtual void pause();
    virtual void resume();
    // True after pause() (and while out of the running scene, once it has left it).
    [[nodiscard]] bool isPaused() const { return _paused; }

    // ---- lifecycle ----
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and schedules of this node and all below it.
    virtual void cleanup();
    [[nodiscard]] bool isRunning() const { return _running; }

    // ---- components ----
    // Retains it; refused (false) when null or when a component of that name is attached.
    bool addComponent(Component* component);
    bool removeComponent(const std::string& name);
    void removeAllComponents();
    [[nodiscard]] Component* getComponent(const std::string& name) const;

    // ---- physics ----
    // Defined in engine/physics/PhysicsBody.cpp, with the physics world.
    void setPhysicsBody(PhysicsBody* body);
    [[nodiscard]] PhysicsBody* getPhysicsBody() const;

    // ---- drawing ----
    // Draws the subtree: children with z < 0, this node (draw), then the others. An invisible node
    // skips its whole subtree. parentDirty is a hint that the parent's transform changed.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty);
    // Draws this node alone (nothing for a plain node).
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

    // The engine parts this node talks to (the Director's).
    [[nodiscard]] Scheduler* getScheduler() const;
    [[nodiscard]] ActionManager* getActionManager() const;
    [[nodiscard]] EventDispatcher* getEventDispatcher() const;

    // A short description of the subtree (type, name, tag, position), for --dump and test failures.
    [[nodiscard]] std::string describeTree(int depth = 0) const;
    [[nodiscard]] virtual std::string getDescription() const;

protected:
    Node();

    void sortChildrenIfNeeded() const;
    void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag);
    void detachChild(Node* child, size_t index, bool cleanup);
    void markTransformDirty() { _transformDirty = true; }
    // Whether scheduling and actions should start paused now.
    [[nodiscard]] bool startsPaused() const { return !_running || _paused; }

    mutable std::vector<Node*> _children; // retained
    mutable bool _childrenDirty = false;
    Node* _parent = nullptr;
    int _localZOrder = 0;
    uint64_t _orderOfArrival = 0;
    int _tag = INVALID_TAG;
    std::string _name;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    float _rotation = 0.f;
    bool _visible = true;
    bool _ignoreAnchor = false;
    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;

    uint8_t _realOpacity = 255;
    uint8_t _displayedOpacity = 255;
    Color3B _realColor = Color3B::WHITE;
    Color3B _displayedColor = Color3B::WHITE;
    bool _cascadeOpacity = false;
    bool _cascadeColor = false;

    bool _running = false;
    bool _paused = false;             // pause() without resume() (also while not running)
    bool _transitionFinished = false; // onEnterTransitionDidFinish seen since the last onEnter

    std::vector<Component*> _components; // retained

    // The physics body and the reference that keeps it: set by setPhysicsBody (physics code);
    // Node's destructor releases _physicsBodyHold.
    PhysicsBody* _physicsBody = nullptr;
    Ref* _physicsBodyHold = nullptr;
};

} // namespace engine
