#pragma once
// Shared pieces of the engine core tests: a fresh Director with a recording renderer, frame
// stepping, a node that records its lifecycle calls, and a tiny PNG writer.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/NullRenderer.h"

namespace coretest {

constexpr float kFrame = 1.f / 60.f;

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = engine::Director::getInstance();
        director->reset();
        director->setRenderer(&renderer);
    }
    void TearDown() override {
        director->reset();
        director->setRenderer(nullptr);
    }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            director->mainLoop(dt);
    }
    // A running scene (entered at once).
    engine::Scene* runScene() {
        auto* s = engine::Scene::create();
        director->runWithScene(s);
        return s;
    }
    // A fresh node in the running scene (made on first use).
    engine::Node* runningNode() {
        if (!scene) scene = runScene();
        auto* n = engine::Node::create();
        scene->addChild(n);
        return n;
    }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
    engine::NullRenderer renderer;
};

// Records lifecycle calls into a shared journal as "name:event".
class JournalNode : public engine::Node {
public:
    static JournalNode* create(const std::string& name, std::vector<std::string>* journal) {
        auto* n = new JournalNode();
        n->init();
        n->setName(name);
        n->_journal = journal;
        n->autorelease();
        return n;
    }
    void onEnter() override {
        Node::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        note("enterDone");
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Node::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Node::cleanup();
    }
    void update(float) override {
        ++updates;
        if (onUpdate) onUpdate(this);
    }
    ~JournalNode() override {
        if (destroyed) *destroyed = true;
    }

    std::function<void(JournalNode*)> onUpdate;
    int updates = 0;
    bool* destroyed = nullptr;

private:
    void note(const char* what) {
        if (_journal) _journal->push_back(getName() + ":" + what);
    }
    std::vector<std::string>* _journal = nullptr;
};

// A small, valid PNG (RGBA, stored deflate) of the given size.
std::string makePng(uint32_t width, uint32_t height);

// Writes bytes to a file (creating folders); returns the path.
std::string writeFile(const std::string& path, const std::string& bytes);

} // namespace coretest
