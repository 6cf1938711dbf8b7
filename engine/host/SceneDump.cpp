/*
 * Walks a node tree depth first and streams it as JSON, without building a document in memory.
 * toJson() writes the outer object and hands the root to writeNode(), which calls itself for the
 * children, while textOf() and animationOf() decide whether the optional keys appear.
 * runningSceneJson() supplies the director's scene and frame count, and writeRunningScene() puts
 * that text in a file.
 */
#include "engine/host/SceneDump.h"

#include <cxxabi.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

namespace engine {

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// A text widget counts even when its string is empty, so it is dumped with "text": "". A button
// counts only when it has a title.
bool textOf(const Node* node, std::string* out) {
    if (auto* t = dynamic_cast<const ui::Text*>(node)) {
        *out = t->getString();
        return true;
    }
    if (auto* t = dynamic_cast<const ui::TextBMFont*>(node)) {
        *out = t->getString();
        return true;
    }
    if (auto* b = dynamic_cast<const ui::Button*>(node)) {
        *out = b->getTitleText();
        return !out->empty();
    }
    return false;
}

bool animationOf(const Node* node, std::string* out) {
    if (auto* a = dynamic_cast<const Armature*>(node)) {
        if (auto* anim = a->getAnimation()) {
            *out = anim->getCurrentMovementID();
            return true;
        }
    }
    return false;
}

// Passing the length keeps a string with a zero byte in it whole.
void writeString(Writer& w, const std::string& s) {
    w.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size()));
}

// The node must not be null; toJson() tests the root before calling. Every StartObject and
// StartArray needs its matching End call on each path, or the JSON is malformed.
void writeNode(Writer& w, const Node* node) {
    w.StartObject();
    w.Key("type");
    writeString(w, SceneDump::typeName(node));
    w.Key("name");
    writeString(w, node->getName());
    w.Key("tag");
    w.Int(node->getTag());
    w.Key("visible");
    w.Bool(node->isVisible());
    // The position is that of the anchor point, while width and height come from the content box
    // taken to world space. So x and y need not be a corner of the box.
    Vec2 p = node->convertToWorldSpace(node->getAnchorPointInPoints());
    const Size& cs = node->getContentSize();
    Rect box = node->getNodeToWorldTransform().applyToRect(Rect(0.f, 0.f, cs.width, cs.height));
    w.Key("x");
    w.Double(static_cast<double>(p.x));
    w.Key("y");
    w.Double(static_cast<double>(p.y));
    w.Key("width");
    w.Double(static_cast<double>(box.size.width));
    w.Key("height");
    w.Double(static_cast<double>(box.size.height));
    std::string extra;
    if (textOf(node, &extra)) {
        w.Key("text");
        writeString(w, extra);
    }
    if (animationOf(node, &extra)) {
        w.Key("animation");
        writeString(w, extra);
    }
    const auto& children = node->getChildren();
    if (!children.empty()) {
        w.Key("children");
        w.StartArray();
        for (const Node* c : children)
            writeNode(w, c);
        w.EndArray();
    }
    w.EndObject();
}

} // namespace

// typeid(*node) names the object's real class, not Node. The cache is shared by all calls and has
// no lock, so calls must stay on one thread.
std::string SceneDump::typeName(const Node* node) {
    // Demangled once per class (kept by its type_info object): a scene's walk asks for every node's.
    static std::unordered_map<const std::type_info*, std::string> names;
    auto [it, added] = names.try_emplace(&typeid(*node));
    if (added) {
        const char* mangled = typeid(*node).name();
        int status = 0;
        // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
        // fails, the mangled name is used instead.
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
        std::string name = status == 0 && demangled ? demangled.get() : mangled;
        // Cuts after the last "::", so "engine::ui::Button" becomes "Button".
        if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
        it->second = std::move(name);
    }
    return it->second;
}

std::string SceneDump::toJson(const Node* node, unsigned long long frame) {
    rapidjson::StringBuffer buf;
    Writer w(buf);
    w.SetIndent(' ', 1);
    // Decimals past the second are cut off, not rounded.
    w.SetMaxDecimalPlaces(2);
    w.StartObject();
    w.Key("frame");
    w.Uint64(frame);
    w.Key("scene");
    if (node)
        writeNode(w, node);
    else
        w.Null();
    w.EndObject();
    return std::string(buf.GetString(), buf.GetSize()) + "\n";
}

std::string SceneDump::runningSceneJson() {
    Director* d = Director::getInstance();
    return toJson(d->getRunningScene(), d->getTotalFrames());
}

bool SceneDump::writeRunningScene(const std::string& path) {
    // Opening with trunc empties an existing file before the dump is written.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << runningSceneJson();
    if (!out) {
        logWarning("SceneDump: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

} // namespace engine
