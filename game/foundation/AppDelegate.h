#pragma once
// The game's launch entry and the two lifecycle entries the platform calls: start-up (display,
// design resolution, frame interval, the catalogues in their fixed order, the first scene),
// going to the background and returning to the foreground.

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

class AppDelegate {
public:
    using SceneFactory = std::function<engine::Scene*()>;

    // Runs the launch sequence; returns true when the first scene is running.
    bool applicationDidFinishLaunching();
    // Going to the background only stops the frame loop; returning starts it again.
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // The first scene; without one, the start screen.
    void setFirstSceneFactory(SceneFactory factory) { _firstScene = std::move(factory); }

    // The singletons initialised by the last launch, in the order they were initialised.
    [[nodiscard]] const std::vector<std::string>& getInitialisedSingletons() const { return _initialised; }

private:
    void initSingletons();

    SceneFactory _firstScene;
    std::vector<std::string> _initialised;
};
