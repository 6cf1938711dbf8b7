/*
 * Keeps one table of screens, hooks and a scene-to-hub function, and turns a screen name into a
 * layer on a hub or a new running scene. add() and the setters fill the table; open() looks a name
 * up and runs the entry's factory. openOverFreshHub() first puts a new menu scene in place, asks
 * the hub function for the node inside it and then goes through open(). Registration has to come
 * before the lookups: a name not found gives a message and nullptr.
 */
#include "game/frontend/HubScreens.h"

#include <algorithm>
#include <map>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/ui/CenterMsg.h"

namespace {

struct Registry {
    std::map<std::string, HubScreens::Entry> entries;
    HubScreens::HubOfScene hubOfScene;
    std::map<std::string, HubScreens::Hook> hooks;
};

Registry& registry() {
    // Built on the first call, so registering does not depend on the order in which static objects
    // are set up.
    static Registry r;
    return r;
}

// Our own words for a button whose screen is not in the game yet.
constexpr const char* kNotYet = "敬请期待";

} // namespace

void HubScreens::add(Entry entry) {
    // The key is copied out first because the next line moves entry, name included.
    std::string name = entry.name;
    registry().entries[name] = std::move(entry);
}

// The pointer leads into the map itself. Adding other names leaves it valid, reset() does not.
const HubScreens::Entry* HubScreens::find(const std::string& name) {
    auto& e = registry().entries;
    auto it = e.find(name);
    return it == e.end() ? nullptr : &it->second;
}

std::vector<std::string> HubScreens::names() {
    std::vector<std::string> out;
    for (const auto& [name, entry] : registry().entries)
        out.push_back(name);
    return out; // std::map keeps them sorted
}

engine::Node* HubScreens::open(const std::string& name, engine::Node* hub) {
    auto* director = engine::Director::getInstance();
    const Entry* entry = find(name);
    if (!entry) {
        engine::Node* parent = hub ? hub : director->getRunningScene();
        engine::log("HubScreens: no screen '%s' yet", name.c_str());
        if (parent) CenterMsg::showText(parent, kNotYet);
        return nullptr;
    }
    if (entry->createScene) {
        engine::Scene* scene = entry->createScene();
        // The scene is built before the running one is replaced, so a failed factory leaves the
        // present screen standing.
        if (!scene) {
            engine::log("HubScreens: screen '%s' could not be built", name.c_str());
            return nullptr;
        }
        director->replaceScene(scene);
        return scene;
    }
    if (!hub) hub = director->getRunningScene();
    if (!hub || !entry->createLayer) return nullptr;
    engine::Node* layer = entry->createLayer();
    if (!layer) {
        engine::log("HubScreens: screen '%s' could not be built", name.c_str());
        return nullptr;
    }
    hub->addChild(layer, entry->zOrder);
    return layer;
}

engine::Node* HubScreens::openOverFreshHub(const std::string& name) {
    const Entry* menu = find(kMenu);
    const Entry* entry = find(name);
    // A scene screen would replace the menu at once, so no menu is built for it.
    if (entry && entry->createScene) return open(name, nullptr);
    if (!menu || !menu->createScene) {
        engine::log("HubScreens: no main menu to open '%s' over", name.c_str());
        return nullptr;
    }
    engine::Scene* scene = menu->createScene();
    if (!scene) return nullptr;
    engine::Director::getInstance()->replaceScene(scene);
    if (name == kMenu) return scene;
    auto& hubOf = registry().hubOfScene;
    // With no hub function set, or none found in the scene, the layer goes on the scene itself.
    engine::Node* hub = hubOf ? hubOf(scene) : scene;
    return open(name, hub ? hub : scene);
}

engine::Node* HubScreens::runningScene() {
    return engine::Director::getInstance()->getRunningScene();
}

void HubScreens::setHubOfScene(HubOfScene f) {
    registry().hubOfScene = std::move(f);
}

void HubScreens::setHook(const std::string& name, Hook hook) {
    registry().hooks[name] = std::move(hook);
}

bool HubScreens::runHook(const std::string& name, engine::Node* hub) {
    auto& hooks = registry().hooks;
    auto it = hooks.find(name);
    // A hook set to an empty function counts as not set.
    if (it == hooks.end() || !it->second) return false;
    // A copy: the hook may set hooks itself.
    Hook hook = it->second;
    hook(hub);
    return true;
}

void HubScreens::reset() {
    registry().entries.clear();
    registry().hooks.clear();
    registry().hubOfScene = nullptr;
}
