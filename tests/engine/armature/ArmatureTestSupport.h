/*
 * Each test runs against the engine's shared director, armature data and log sink, so SetUp brings
 * them to a known state and TearDown detaches what the fixture owns. A test calls record() on an
 * armature, starts an animation and advances it with step(), then compares the events list.
 * record() has to come before play(), because START is delivered from inside play().
 */
#pragma once
// Shared pieces of the armature tests: the fixture skeleton and atlas registered, a fresh
// Director with a recording renderer, captured log lines, and an event recorder that writes
// "tick:kind:name" lines (tick = updates since the recorder started).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TextureCache.h"
#include "engine/render/NullRenderer.h"

namespace armtest {

// At speed scale 1 an update this long moves "attack" by one frame, so step(a, 4) reaches its
// event at frame 4.
constexpr float kFrame = 1.f / 60.f;

inline const char* typeName(engine::MovementEventType t) {
    switch (t) {
    case engine::MovementEventType::START:
        return "START";
    case engine::MovementEventType::COMPLETE:
        return "COMPLETE";
    case engine::MovementEventType::LOOP_COMPLETE:
        return "LOOP_COMPLETE";
    }
    return "?";
}

class ArmatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = engine::Director::getInstance();
        director->reset();
        director->setRenderer(&renderer);
        engine::FileUtils::getInstance()->setAssetsRoot(PANDA_TEST_FIXTURES);
        engine::TextureCache::getInstance()->removeAll();
        mgr = engine::ArmatureDataManager::getInstance();
        mgr->clear();
        // Stored before the assertion below: gtest runs TearDown even when SetUp fails there, and
        // TearDown needs a sink to restore.
        previousSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        ASSERT_TRUE(mgr->addArmatureFileInfo("armature/skeleton.xml", "armature/texture.xml", "dummy"));
        logLines.clear();
    }
    void TearDown() override {
        director->reset();
        // The renderer is a member of the fixture, so the director must not keep its address once
        // the test ends.
        director->setRenderer(nullptr);
        mgr->clear();
        engine::setLogSink(previousSink);
    }

    // Records every event of `a` as "tick:KIND:name".
    void record(engine::Armature* a) {
        a->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature*, engine::MovementEventType type, const std::string& id) {
                events.push_back(std::to_string(tick) + ":" + typeName(type) + ":" + id);
            });
        a->getAnimation()->setFrameEventCallFunc(
            [this](engine::Bone* bone, const std::string& name, int origin, int) {
                // tick is the arrival and origin the event's own frame: in the second pass of
                // "walk" this gives "15:EVENT:step@5/root".
                events.push_back(std::to_string(tick) + ":EVENT:" + name + "@" + std::to_string(origin) +
                                 "/" + (bone ? bone->getName() : "-"));
            });
    }
    // n updates of one frame each, counted by `tick`.
    void step(engine::Armature* a, int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the update, so events of the first update carry 1.
            ++tick;
            a->update(kFrame);
        }
    }
    [[nodiscard]] bool logged(const std::string& part) const {
        for (const auto& l : logLines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

    engine::Director* director = nullptr;
    engine::NullRenderer renderer;
    engine::ArmatureDataManager* mgr = nullptr;
    std::vector<std::string> logLines;
    engine::LogSink previousSink;
    std::vector<std::string> events;
    int tick = 0;
};

} // namespace armtest
