#pragma once
// The hub's one place for screens. Every screen the main menu, the combat panel, the battle's
// result and the shell (--open NAME) can open is registered here under a short name by the
// module that builds it, so a new screen lands without touching the others:
//
//   - a layer screen (hero house, partner house, formation, store, tasks, achievements, ...)
//     is put on top of a hub node at its own z-order (the main menu adds them to itself);
//   - a scene screen (start screen, main menu, stage and raid selection) replaces the
//     running scene.
//
// Opening a name that nothing registered yet shows a short centre message ("not yet") over the
// hub instead: never a crash, never a silent button. Registration happens once at launch
// (registerHubScreens() in HubScreenList.cpp, called by the app delegate); tests may register
// their own and reset().

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace engine {
class Scene;
} // namespace engine

class HubScreens {
public:
    // The names the game itself uses; the shell takes the same ones.
    static constexpr const char* kStart = "start";
    static constexpr const char* kMenu = "menu";
    static constexpr const char* kStages = "stages";
    static constexpr const char* kRaids = "raids";
    static constexpr const char* kHeroHouse = "house";
    static constexpr const char* kPartnerHouse = "partners";
    static constexpr const char* kFormation = "formation";
    static constexpr const char* kStore = "store";
    static constexpr const char* kTasks = "tasks";
    static constexpr const char* kAchievements = "achievements";
    static constexpr const char* kDailyAward = "daily";

    struct Entry {
        std::string name;
        // Exactly one of the two is set.
        std::function<engine::Node*()> createLayer;  // a layer put on top of a hub node
        std::function<engine::Scene*()> createScene; // a scene replacing the running one
        int zOrder = 500;                            // for layers: the z-order over the hub
    };

    // Registers (or replaces) a screen under entry.name.
    static void add(Entry entry);
    [[nodiscard]] static const Entry* find(const std::string& name);
    // Every registered name, sorted (the shell lists them for an unknown name).
    [[nodiscard]] static std::vector<std::string> names();
    [[nodiscard]] static bool isRegistered(const std::string& name) { return find(name) != nullptr; }

    // Opens a layer screen on top of hub (the main menu's layer), or replaces the running scene
    // with a scene screen. A name with no screen yet shows the "not yet" centre message on hub
    // (or on the running scene). Returns the layer or scene opened, nullptr when none was.
    static engine::Node* open(const std::string& name, engine::Node* hub);

    // Replaces the running scene with a fresh main menu and opens the named layer screen on top
    // of it (the battle's result, the combat panel, --open). For a scene screen, or for "menu",
    // it only replaces the scene. Returns what open() returns.
    static engine::Node* openOverFreshHub(const std::string& name);

    // The node a fresh hub scene's screens go on: set by the main menu's scene factory.
    using HubOfScene = std::function<engine::Node*(engine::Scene*)>;
    static void setHubOfScene(HubOfScene f);

    // Hooks: small plug points of the main menu that other modules fill (the login gift, the
    // task box). Running a hook nobody set does nothing and returns false.
    static constexpr const char* kHookMenuCreated = "menu.created";      // the menu finished init
    static constexpr const char* kHookTaskStatus = "menu.taskStatus";    // "checkTaskStatus" arrived
    static constexpr const char* kHookLoginGiftTaken = "menu.loginGift"; // "login_gift" touched up
    using Hook = std::function<void(engine::Node* hub)>;
    static void setHook(const std::string& name, Hook hook);
    static bool runHook(const std::string& name, engine::Node* hub);

    // The first node of type T in the running scene, null when none is shown (screens that
    // must not open twice ask this in their factory).
    template <class T> [[nodiscard]] static T* findShown() { return findIn<T>(runningScene()); }

    // Forgets every screen and hook (tests).
    static void reset();

private:
    [[nodiscard]] static engine::Node* runningScene();
    template <class T> static T* findIn(engine::Node* node) {
        if (!node) return nullptr;
        if (auto* found = dynamic_cast<T*>(node)) return found;
        for (engine::Node* child : node->getChildren())
            if (T* found = findIn<T>(child)) return found;
        return nullptr;
    }
};

// Registers every screen of the game; called once by the launch.
void registerHubScreens();
