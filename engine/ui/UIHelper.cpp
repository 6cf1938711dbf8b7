/*
 * Finds nodes in a tree by name, path or tag, with one depth-first walk behind all the searches.
 * The OrNull versions stay silent, while the plain ones call them and log a miss or a node of the
 * wrong type. When several nodes match, the first one the walk meets is the result, and a widget
 * search does not go on looking if that node is not a Widget.
 */
#include "engine/ui/UIHelper.h"

#include <typeinfo>
#include <vector>

#include "engine/ui/LayoutSource.h"

namespace engine::ui {

namespace {
// The walk's stack: room for the usual layout on the call's own stack, a vector past that.
class WalkStack {
public:
    // _size counts both stores together. Entries 0 to 63 live in the array and the 65th push is
    // the first to reach the vector, so the vector is used only while the array is full.
    void push(Node* n) {
        if (_size < kInline)
            _inline[_size] = n;
        else
            _more.push_back(n);
        ++_size;
    }
    // Needs a non-empty stack, since _size is unsigned and would wrap below zero. Shrinking first
    // makes _size the index of the top entry, which tells where that entry lives.
    Node* pop() {
        --_size;
        if (_size < kInline) return _inline[_size];
        Node* n = _more.back();
        _more.pop_back();
        return n;
    }
    [[nodiscard]] bool empty() const { return _size == 0; }

private:
    static constexpr size_t kInline = 64;
    Node* _inline[kInline] = {};
    std::vector<Node*> _more;
    size_t _size = 0;
};

// The predicates only look at nodes: the walk reads the children in place (no copy), and a
// search allocates nothing unless the tree is unusually wide and deep.
template <class Pred> Node* depthFirst(Node* root, Pred&& pred) {
    if (!root) return nullptr;
    // An explicit stack: game-built trees have no depth limit.
    WalkStack stack;
    stack.push(root);
    while (!stack.empty()) {
        Node* n = stack.pop();
        // A node is tested before its children go on the stack, so a parent wins over its
        // descendants and the root itself can match.
        if (pred(n)) return n;
        const auto& kids = n->getSortedChildren();
        // Pushed in reverse because the stack returns the last one first: children A, B, C go on
        // as C, B, A, and A's whole subtree is searched before B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push(*it);
    }
    return nullptr;
}
} // namespace

std::string UIHelper::describeWhere(const Node* root) {
    if (!root) return "no root";
    // Prefers the layout's name, which tells more in a log than a node name; the node name is the
    // fallback.
    std::string layout = LayoutSource::findLayoutName(root);
    if (!layout.empty()) return "layout '" + layout + "'";
    return "node '" + root->getName() + "'";
}

void UIHelper::logMissing(const Node* root, const char* what, const std::string& key) {
    log("UIHelper: no %s '%s' in %s", what, key.c_str(), describeWhere(root).c_str());
}

void UIHelper::logWrongType(const Node* root, const std::string& key, const Node* found) {
    // Logs only the first word of the description; without a space in it, find() gives npos and
    // substr() keeps the whole text.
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
    // Gives null both for a missing node and for one that is not a Widget; seekWidgetByName()
    // tells the two apart.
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
    // Takes one part per round, and each part may lie at any depth below the last node found. The
    // first match is final: for "a/b" with two nodes named a, only the first is searched for b. A
    // null root or a part not found ends the loop with null.
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Empty parts are passed over, so "/a//b/" means the same as "a/b" and an empty path gives
        // the root.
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
    // Searches once through the silent version, so that a miss is logged as a widget and a wrong
    // type gets its own message.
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
    // Tags need not be unique; the first match in walk order is returned.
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
        // The log helpers take the key as text, so the tag is converted here, only once the search
        // has failed.
        logMissing(root, "widget with tag", std::to_string(tag));
        return nullptr;
    }
    auto* w = dynamic_cast<Widget*>(n);
    if (!w) logWrongType(root, std::to_string(tag), n);
    return w;
}

} // namespace engine::ui
