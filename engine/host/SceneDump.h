#pragma once
// The running scene's node tree as JSON, for --dump and the script's dump command:
//   {"frame": N, "scene": NODE}
//   NODE = {"type": "Sprite", "name": "...", "tag": 3, "visible": true,
//           "x": .., "y": .., "width": .., "height": ..,   world position of the anchor point and
//                                                          the world size of the content box
//           "text": "...",          text widgets and buttons with a title
//           "animation": "...",     armatures: the animation playing
//           "children": [NODE, ...]}
// Keys without a value for the node (no text, no animation, no children) are left out.

#include <string>

namespace engine {

class Node;

class SceneDump {
public:
    // The tree below (and including) node.
    [[nodiscard]] static std::string toJson(const Node* node, unsigned long long frame = 0);
    // The running scene (null scene: "scene": null).
    [[nodiscard]] static std::string runningSceneJson();
    // Writes runningSceneJson() to a file; false (and a log line) when it cannot be written.
    static bool writeRunningScene(const std::string& path);
    // The class name of a node without namespaces ("Sprite", "Button").
    [[nodiscard]] static std::string typeName(const Node* node);
};

} // namespace engine
