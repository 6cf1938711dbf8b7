#include "engine/ui/UIHelper.h"

#include <typeinfo>
#include <vector>

#include "engine/ui/LayoutSource.h"

namespace engine::ui {

namespace {
template <class Pred> Node* depthFirst(Node* root, Pred&& pred) {
    if (!root) return nullptr;
    // An explicit stack: game-built trees have no depth limit.
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (pred(n)) return n;
        const auto& kids = n->getChildren();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}
} // namespace

std::string UIHelper::describeWhere(const Node* root) {
    if (!root) return "no root";
    std::string layout = LayoutSource::findLayoutName(root);
    if (!layout.empty()) return "layout '" + layout + "'";
    return "node '" + root->getName() + "'";
}

void UIHelper::logMissing(const Node* root, const char* what, const std::string& key) {
    log("UIHelper: no %s '%s' in %s", what, key.c_str(), describeWhere(root).c_str());
}

void UIHelper::logWrongType(const Node* root, const std::string& key, const Node* found) {
    log("UIHelper: '%s' in %s is a %s, not the kind asked for", key.c_str(), describeWhere(root).c_str(),
        found->getDescription().substr(0, found->getDescription().find(' ')).c_str());
}

Node* UIHelper::seekNodeByNameOrNull(Node* root, const std::string& name) {
    return depthFirst(root, [&](Node* n) { return n->getName() == name; });
}

Node* UIHelper::seekNodeByName(Node* root, const std::string& name) {
    Node* n = seekNodeByNameOrNull(root, name);
    if (!n) logMissing(root, "node named", name);
    return n;
}

Widget* UIHelper::seekWidgetByNameOrNull(Node* root, const std::string& name) {
    return dynamic_cast<Widget*>(seekNodeByNameOrNull(root, name));
}

Widget* UIHelper::seekWidgetByName(Node* root, const std::string& name) {
    Node* n = seekNodeByNameOrNull(root, name);
    if (!n) {
        logMissing(root, "widget named", name);
        return nullptr;
    }
    auto* w = dynamic_cast<Widget*>(n);
    if (!w) logWrongType(root, name, n);
    return w;
}

Node* UIHelper::seekNodeByPathOrNull(Node* root, const std::string& path) {
    Node* at = root;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            // Below the node found so far (not the node itself, unless it is the root).
            Node* from = at;
            at = depthFirst(from,
                            [&](Node* n) { return (n != from || from == root) && n->getName() == part; });
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

Node* UIHelper::seekNodeByPath(Node* root, const std::string& path) {
    Node* n = seekNodeByPathOrNull(root, path);
    if (!n) logMissing(root, "node at path", path);
    return n;
}

Widget* UIHelper::seekWidgetByPathOrNull(Node* root, const std::string& path) {
    return dynamic_cast<Widget*>(seekNodeByPathOrNull(root, path));
}

Widget* UIHelper::seekWidgetByPath(Node* root, const std::string& path) {
    Node* n = seekNodeByPathOrNull(root, path);
    if (!n) {
        logMissing(root, "widget at path", path);
        return nullptr;
    }
    auto* w = dynamic_cast<Widget*>(n);
    if (!w) logWrongType(root, path, n);
    return w;
}

Node* UIHelper::seekNodeByTagOrNull(Node* root, int tag) {
    return depthFirst(root, [&](Node* n) { return n->getTag() == tag; });
}

Node* UIHelper::seekNodeByTag(Node* root, int tag) {
    Node* n = seekNodeByTagOrNull(root, tag);
    if (!n) logMissing(root, "node with tag", std::to_string(tag));
    return n;
}

Widget* UIHelper::seekWidgetByTagOrNull(Node* root, int tag) {
    return dynamic_cast<Widget*>(seekNodeByTagOrNull(root, tag));
}

Widget* UIHelper::seekWidgetByTag(Node* root, int tag) {
    Node* n = seekNodeByTagOrNull(root, tag);
    if (!n) {
        logMissing(root, "widget with tag", std::to_string(tag));
        return nullptr;
    }
    auto* w = dynamic_cast<Widget*>(n);
    if (!w) logWrongType(root, std::to_string(tag), n);
    return w;
}

} // namespace engine::ui
