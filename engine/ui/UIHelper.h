#pragma once
// Finding the widgets of a loaded layout. Every search is depth first, the root included,
// children in drawing order, and returns the first match.
//   by name:  seekWidgetByName(root, "startBtn")
//   by path:  seekWidgetByPath(root, "startNode/startBtn"): each name is searched below the node
//             found for the one before it, so "btnUI/skillUI/attackBtn" picks the button under
//             that panel even when another part of the layout has one of the same name;
//   by tag:   seekWidgetByTag(root, 99).
// The plain forms log a line naming what was looked for and the layout it was looked for in
// when nothing matches (or the match is not a widget); the …OrNull forms are quiet, for lookups
// where a missing widget is expected. All return null when nothing matches; none throws.

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class UIHelper {
public:
    [[nodiscard]] static Node* seekNodeByNameOrNull(Node* root, const std::string& name);
    [[nodiscard]] static Node* seekNodeByName(Node* root, const std::string& name);
    [[nodiscard]] static Widget* seekWidgetByNameOrNull(Node* root, const std::string& name);
    [[nodiscard]] static Widget* seekWidgetByName(Node* root, const std::string& name);

    [[nodiscard]] static Node* seekNodeByPathOrNull(Node* root, const std::string& path);
    [[nodiscard]] static Node* seekNodeByPath(Node* root, const std::string& path);
    [[nodiscard]] static Widget* seekWidgetByPathOrNull(Node* root, const std::string& path);
    [[nodiscard]] static Widget* seekWidgetByPath(Node* root, const std::string& path);

    [[nodiscard]] static Node* seekNodeByTagOrNull(Node* root, int tag);
    [[nodiscard]] static Node* seekNodeByTag(Node* root, int tag);
    [[nodiscard]] static Widget* seekWidgetByTagOrNull(Node* root, int tag);
    [[nodiscard]] static Widget* seekWidgetByTag(Node* root, int tag);

    // Typed lookups: a match of another type counts as missing (and is logged as such).
    template <class T> [[nodiscard]] static T* seekByName(Node* root, const std::string& name) {
        Node* n = seekNodeByName(root, name);
        T* t = dynamic_cast<T*>(n);
        if (n && !t) logWrongType(root, name, n);
        return t;
    }
    template <class T> [[nodiscard]] static T* seekByNameOrNull(Node* root, const std::string& name) {
        return dynamic_cast<T*>(seekNodeByNameOrNull(root, name));
    }
    template <class T> [[nodiscard]] static T* seekByPath(Node* root, const std::string& path) {
        Node* n = seekNodeByPath(root, path);
        T* t = dynamic_cast<T*>(n);
        if (n && !t) logWrongType(root, path, n);
        return t;
    }
    template <class T> [[nodiscard]] static T* seekByPathOrNull(Node* root, const std::string& path) {
        return dynamic_cast<T*>(seekNodeByPathOrNull(root, path));
    }

    // "layout 'SceneUI/BattleScene'" or "node 'name'" for log lines about root.
    [[nodiscard]] static std::string describeWhere(const Node* root);

private:
    static void logMissing(const Node* root, const char* what, const std::string& key);
    static void logWrongType(const Node* root, const std::string& key, const Node* found);
};

using Helper = UIHelper;

} // namespace engine::ui
