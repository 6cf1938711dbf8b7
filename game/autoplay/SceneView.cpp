#include "game/autoplay/SceneView.h"

#include <array>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/host/SceneDump.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Widget.h"

namespace {
constexpr float kDesignWidth = 800.f;
constexpr float kDesignHeight = 480.f;
} // namespace

SceneView SceneView::look() {
    SceneView v;
    v.refresh();
    return v;
}

SceneView SceneView::of(const engine::Node* root) {
    SceneView v;
    v.refreshFrom(root);
    return v;
}

void SceneView::refresh() {
    refreshFrom(engine::Director::getInstance()->getRunningScene());
}

void SceneView::refreshFrom(const engine::Node* root) {
    _screen.clear();
    _count = 0;
    if (root) {
        for (const engine::Node* child : root->getSortedChildren()) {
            if (child && child->isVisible()) {
                _screen = engine::SceneDump::typeName(child);
                break;
            }
        }
        // The root's own parents (none for a running scene), outermost first.
        _chain.clear();
        for (const engine::Node* p = root->getParent(); p; p = p->getParent())
            _chain.insert(_chain.begin(), p->getNodeToParentTransform());
        collect(root, 0, -1);
    }
    _nodes.resize(_count);
}

namespace {

// What a node's class is to the view, looked up once per class: its name and the kinds of node
// whose state the view reads (kept by the class's type_info object).
struct NodeKind {
    std::string type;
    bool widget = false;
    bool bar = false;
    bool dial = false;
    bool armature = false;
};

const NodeKind& kindOf(const engine::Node* node) {
    const std::type_info* type = &typeid(*node);
    // A few dozen classes make up every scene: a small table by the type_info's address answers
    // almost every look-up without hashing; the map keeps them all.
    static std::array<std::pair<const std::type_info*, const NodeKind*>, 64> recent{};
    auto& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % recent.size()];
    if (slot.first == type) return *slot.second;
    static std::unordered_map<const std::type_info*, NodeKind> kinds;
    auto [it, added] = kinds.try_emplace(type);
    if (added) {
        NodeKind& k = it->second;
        k.type = engine::SceneDump::typeName(node);
        k.widget = dynamic_cast<const engine::ui::Widget*>(node) != nullptr;
        k.bar = dynamic_cast<const engine::ui::LoadingBar*>(node) != nullptr;
        k.dial = dynamic_cast<const engine::ui::ProgressTimer*>(node) != nullptr;
        k.armature = dynamic_cast<const engine::Armature*>(node) != nullptr;
    }
    slot = {type, &it->second};
    return it->second;
}

// The armature's animation playing, into `out`; false when the node is not a playing armature.
bool animationOf(const engine::Node* n, const NodeKind& kind, std::string& out) {
    if (kind.armature)
        if (auto* anim = static_cast<const engine::Armature*>(n)->getAnimation()) {
            out = anim->getCurrentMovementID();
            return !out.empty();
        }
    return false;
}

} // namespace

void SceneView::collect(const engine::Node* node, int depth, int parent) {
    if (!node->isVisible()) return;
    const NodeKind& kind = kindOf(node);
    // The entry of the last look at this place is overwritten (its texts keep their storage).
    if (_count == _nodes.size()) _nodes.emplace_back();
    const int self = static_cast<int>(_count++);
    SeenNode& s = _nodes[static_cast<size_t>(self)];
    s.type = kind.type;
    s.name = node->getName();
    // To the world as Node::getNodeToWorldTransform() takes it (its own transform, then each
    // parent's, innermost first: the same products in the same order), from the parents' kept
    // transforms instead of a walk up the tree.
    const engine::AffineTransform local = node->getNodeToParentTransform();
    engine::AffineTransform toWorld = local;
    for (auto it = _chain.rbegin(); it != _chain.rend(); ++it)
        toWorld = *it * toWorld;
    s.anchor = toWorld.applyToPoint(node->getAnchorPointInPoints());
    s.centre = s.anchor;
    const engine::Size& cs = node->getContentSize();
    s.box = toWorld.applyToRect(engine::Rect(0.f, 0.f, cs.width, cs.height));
    if (cs.width > 0.f && cs.height > 0.f)
        s.centre = toWorld.applyToPoint(engine::Vec2(cs.width * 0.5f, cs.height * 0.5f));
    s.onScreen =
        s.centre.x >= 0.f && s.centre.x <= kDesignWidth && s.centre.y >= 0.f && s.centre.y <= kDesignHeight;
    s.mirrored = toWorld.a < 0.f;
    s.depth = depth;
    s.parent = parent;
    s.enabled = true;
    if (kind.widget) {
        auto* w = static_cast<const engine::ui::Widget*>(node);
        s.enabled = w->isEnabled() && w->isTouchEnabled();
    }
    s.fill = -1.f;
    if (kind.bar) s.fill = static_cast<const engine::ui::LoadingBar*>(node)->getPercent();
    if (kind.dial) s.fill = static_cast<const engine::ui::ProgressTimer*>(node)->getPercentage();
    const auto& children = node->getSortedChildren();
    if (!animationOf(node, kind, s.animation)) {
        s.animation.clear();
        for (const engine::Node* c : children)
            if (c && animationOf(c, kindOf(c), s.animation)) break;
    }
    // (s is not used past here: the children's entries may move the vector.)
    _chain.push_back(local);
    for (const engine::Node* c : children)
        if (c) collect(c, depth + 1, self);
    _chain.pop_back();
}

const SeenNode* SceneView::find(const std::string& name) const {
    for (const auto& n : _nodes)
        if (n.name == name && n.onScreen) return &n;
    return nullptr;
}

const SeenNode* SceneView::findTappable(const std::string& name) const {
    for (const auto& n : _nodes)
        if (n.name == name && n.onScreen && n.enabled) return &n;
    return nullptr;
}

const SeenNode* SceneView::findPrefix(const std::string& prefix) const {
    // The last one drawn: a pointer of a layer on top, not the one of the screen below it.
    for (auto it = _nodes.rbegin(); it != _nodes.rend(); ++it)
        if (it->onScreen && it->name.rfind(prefix, 0) == 0) return &*it;
    return nullptr;
}

std::vector<const SeenNode*> SceneView::ofType(const std::string& type) const {
    std::vector<const SeenNode*> out;
    for (const auto& n : _nodes)
        if (n.type == type) out.push_back(&n);
    return out;
}
