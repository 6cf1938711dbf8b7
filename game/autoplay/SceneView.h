#pragma once
// What the player sees of the running scene, read once a frame: every node that is shown (it and
// all its ancestors visible) with its class, name, centre and box on the screen, whether a
// button takes touches, a bar's or a dial's fill, and an armature's animation. Nothing here
// changes the scene.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace engine {
class Node;
}

struct SeenNode {
    std::string type; // class name without namespaces ("Button", "Monster")
    std::string name;
    engine::Vec2 centre; // the middle of its box (where a finger taps it)
    engine::Vec2 anchor; // its anchor point (a fighter's feet)
    engine::Rect box;
    bool onScreen = false; // its centre is inside the 800 x 480 design area
    bool enabled = true;   // a widget that takes touches (a greyed-out button does not)
    float fill = -1.f;     // a loading bar's or a progress dial's percentage; -1 for others
    std::string animation; // the armature's animation playing (or its first armature child's)
    bool mirrored = false; // drawn flipped left to right (a fighter facing left)
    int depth = 0;
    int parent = -1; // index of the parent in nodes(); -1 for the scene
};

class SceneView {
public:
    // The running scene now (empty without one).
    [[nodiscard]] static SceneView look();
    // Built from a node tree (tests).
    [[nodiscard]] static SceneView of(const engine::Node* root);
    // Looks again, at the running scene or at a node tree, in place of what this view saw: the
    // same view as look() or of() gives, reusing this one's storage (once a frame, it spares the
    // allocations of a fresh view).
    void refresh();
    void refreshFrom(const engine::Node* root);

    [[nodiscard]] const std::vector<SeenNode>& nodes() const { return _nodes; }
    // The class of the running scene's first child layer (the screen shown): "MenuScene" ...
    [[nodiscard]] const std::string& screenType() const { return _screen; }
    // The first shown, on-screen node of that name.
    [[nodiscard]] const SeenNode* find(const std::string& name) const;
    // The first shown, on-screen, touchable widget of that name.
    [[nodiscard]] const SeenNode* findTappable(const std::string& name) const;
    // The last shown (topmost), on-screen node whose name begins with that text.
    [[nodiscard]] const SeenNode* findPrefix(const std::string& prefix) const;
    // Every shown node of that class.
    [[nodiscard]] std::vector<const SeenNode*> ofType(const std::string& type) const;
    [[nodiscard]] bool has(const std::string& name) const { return find(name) != nullptr; }

private:
    void collect(const engine::Node* node, int depth, int parent);
    std::vector<SeenNode> _nodes;
    size_t _count = 0; // entries filled by the walk under way
    // The walk's way down: the transform to its parent of each node above the one visited.
    std::vector<engine::AffineTransform> _chain;
    std::string _screen;
};
