/*
 * Shows a bar that counts frames, not real loading work, and then swaps in the battle scene. init
 * starts the updates, update advances the counter and makes the swap, and installSceneChanger
 * routes MapInfoMgr's scene changes through this screen.
 */
#include "game/battle/LoadBattleScene.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/UIHelper.h"
#include "game/battle/BattleScene.h"
#include "game/battle/MapInfoMgr.h"

engine::Scene* LoadBattleScene::createScene() {
    auto* scene = engine::Scene::create();
    if (auto* layer = LoadBattleScene::create()) scene->addChild(layer);
    return scene;
}

LoadBattleScene* LoadBattleScene::create() {
    auto* layer = new LoadBattleScene();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LoadBattleScene::init() {
    if (!Layer::init()) return false;
    auto* root = engine::ui::LayoutReader::createNode("UI/Loding");
    root->setPosition(engine::Director::getInstance()->getVisibleOrigin());
    addChild(root);
    _bar = engine::ui::UIHelper::seekByName<engine::ui::LoadingBar>(root, "LoadingBar_1");
    if (_bar) _bar->setPercent(0.f);
    _progress = 0;
    scheduleUpdate();
    return true;
}

void LoadBattleScene::update(float /*dt*/) {
    if (_done) return;
    if (_progress < 100) {
        ++_progress;
        if (_bar) _bar->setPercent(static_cast<float>(_progress));
        return;
    }
    // Reached on the update after the one that filled the bar, so 100 is set a frame before the
    // swap. _done is set first so that a further update cannot replace the scene again.
    _done = true;
    unscheduleUpdate();
    engine::Director::getInstance()->replaceScene(BattleScene::createScene());
}

void LoadBattleScene::installSceneChanger() {
    // The scene is built inside the lambda, so each change gets a fresh layer counting from 0.
    MapInfoMgr::getInstance()->setSceneChanger(
        [] { engine::Director::getInstance()->replaceScene(LoadBattleScene::createScene()); });
}
