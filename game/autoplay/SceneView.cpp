#include "game/autoplay/SceneView.h"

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
    auto* scene = engine::Director::getInstance()->getRunningScene();
    return of(scene);
}

SceneView SceneView::of(const engine::Node* root) {
    SceneView v;
    if (!root) return v;
    for (const engine::Node* child : root->getChildren()) {
        if (child && child->isVisible()) {
            v._screen = engine::SceneDump::typeName(child);
            break;
        }
    }
    v.collect(root, 0, -1);
    return v;
}

void SceneView::collect(const engine::Node* node, int depth, int parent) {
    if (!node->isVisible()) return;
    SeenNode s;
    s.type = engine::SceneDump::typeName(node);
    s.name = node->getName();
    s.anchor = node->convertToWorldSpace(node->getAnchorPointInPoints());
    s.centre = s.anchor;
    const engine::Size& cs = node->getContentSize();
    s.box = node->getNodeToWorldTransform().applyToRect(engine::Rect(0.f, 0.f, cs.width, cs.height));
    if (cs.width > 0.f && cs.height > 0.f)
        s.centre = node->convertToWorldSpace(engine::Vec2(cs.width * 0.5f, cs.height * 0.5f));
    s.onScreen =
        s.centre.x >= 0.f && s.centre.x <= kDesignWidth && s.centre.y >= 0.f && s.centre.y <= kDesignHeight;
    s.mirrored = node->getNodeToWorldTransform().a < 0.f;
    s.depth = depth;
    s.parent = parent;
    if (auto* w = dynamic_cast<const engine::ui::Widget*>(node))
        s.enabled = w->isEnabled() && w->isTouchEnabled();
    if (auto* bar = dynamic_cast<const engine::ui::LoadingBar*>(node)) s.fill = bar->getPercent();
    if (auto* dial = dynamic_cast<const engine::ui::ProgressTimer*>(node)) s.fill = dial->getPercentage();
    auto animationOf = [](const engine::Node* n) -> std::string {
        if (auto* a = dynamic_cast<const engine::Armature*>(n))
            if (auto* anim = a->getAnimation()) return anim->getCurrentMovementID();
        return {};
    };
    s.animation = animationOf(node);
    if (s.animation.empty())
        for (const engine::Node* c : node->getChildren())
            if (c && !(s.animation = animationOf(c)).empty()) break;
    _nodes.push_back(std::move(s));
    const int self = static_cast<int>(_nodes.size()) - 1;
    for (const engine::Node* c : node->getChildren())
        if (c) collect(c, depth + 1, self);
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
