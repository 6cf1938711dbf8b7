/*
 * Gives each UI test a clean engine to work in and ways to drive and observe it. The Director, the
 * caches and the file root are shared by the whole process, so SetUp resets them before building a
 * new scene, and TearDown unhooks what points into the fixture. Tests then act through frames()
 * and the touch helpers, and read the results from the recording renderer and from logLines.
 */
#pragma once
// Shared pieces of the UI tests: a fresh Director with a recording renderer and a running
// scene, the UI fixtures as the assets folder, frame stepping, touches, and the log read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TextureCache.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/LayoutReader.h"

namespace uitest {

constexpr float kFrame = 1.f / 60.f;

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // PANDA_TEST_FIXTURES must be defined by the build as a string literal, because it is
        // joined to "/ui" at compile time.
        engine::FileUtils::getInstance()->setAssetsRoot(PANDA_TEST_FIXTURES "/ui");
        engine::TextureCache::getInstance()->removeAll();
        engine::ui::LayoutReader::clearCache();
        director = engine::Director::getInstance();
        director->reset();
        director->setRenderer(&renderer);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        dispatcher = director->getEventDispatcher();
        // Set last, so the lines logged by the setup above are not collected. The sink captures
        // this.
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        // The sink points into this fixture, so it has to go before the fixture does, and before
        // the reset, whose lines are not wanted.
        engine::setLogSink({});
        director->reset();
        // The renderer is a member and dies with the fixture, while the Director lives on into the
        // next test.
        director->setRenderer(nullptr);
    }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            director->mainLoop(dt);
    }
    // All three helpers use touch id 0, so they act as one finger.
    void touchDown(engine::Vec2 p) { dispatcher->dispatchTouchBegan(0, p); }
    void touchMove(engine::Vec2 p) { dispatcher->dispatchTouchMoved(0, p); }
    void touchUp(engine::Vec2 p) { dispatcher->dispatchTouchEnded(0, p); }
    // A press, a drag in `steps` moves and a release.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 5) {
        touchDown(from);
        // Counts from 1 to steps, so the last move lands exactly on the end point: with 5 steps
        // the moves stand at 1/5 to 5/5 of the way. With 0 steps there is a press and a release
        // but no move.
        for (int i = 1; i <= steps; ++i)
            touchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        touchUp(to);
    }
    [[nodiscard]] bool logged(const std::string& piece) const {
        // Matches a piece of any line kept since the last clear, so tests need not spell out whole
        // messages.
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& l) { return l.find(piece) != std::string::npos; });
    }

    engine::Director* director = nullptr;
    engine::EventDispatcher* dispatcher = nullptr;
    engine::Scene* scene = nullptr;
    engine::NullRenderer renderer;
    std::vector<std::string> logLines;
};

} // namespace uitest
