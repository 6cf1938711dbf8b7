/*
 * Builds a root node sized to the Director's window size and steps the systems it owns in the
 * order they were added.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {

SceneSystem::~SceneSystem() = default;

Scene::Scene() {
    _ignoreAnchor = true;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Scene::~Scene() = default;

Scene* Scene::create() {
    auto* s = new Scene();
    if (!s->init()) {
        // The scene is not in the autorelease pool yet, so a failed init() is undone by a plain
        // delete.
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Scene::init() {
    Node::init();
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

SceneSystem* Scene::addSystem(std::unique_ptr<SceneSystem> system) {
    if (!system) return nullptr;
    _systems.push_back(std::move(system));
    return _systems.back().get();
}

void Scene::stepSystems(float dt) {
    // By index and bounded by the count at the start: a system added meanwhile waits a frame.
    size_t n = _systems.size();
    // A system may drop the last other reference to the scene; this one keeps _systems valid until
    // the loop ends.
    retain();
    for (size_t i = 0; i < n && i < _systems.size(); ++i)
        _systems[i]->step(*this, dt);
    release();
}

std::string Scene::getDescription() const {
    return "Scene " + Node::getDescription();
}

} // namespace engine
