/*
 * Swaps process-wide state (assets root, layout cache, director, log sink) for a test's own and
 * puts it back afterwards. A derived test opens its screen on the hub, runs frames, sends touches
 * through the director's dispatcher, then reads labels, saved values or log lines. Touches act on
 * whatever is at a point, so a test covers hit testing as well as the handlers.
 */
#pragma once
// The partner screens' test bed: a loaded profile (ProfileFixture), the generated assets with the
// fighters' real armatures, a headless director running an empty scene that stands for the hub,
// touches by world point or by node, frames of 1/60 s and the log lines written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/UIHelper.h"
#include "engine/ui/Widget.h"
#include "game/foundation/QebSaveData.h"
#include "support/ProfileFixture.h"

class PartnerScreensFixture : public ProfileFixture {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    // The order matters. The old assets root is read before it is replaced, and the layout cache
    // is emptied so nothing read under the old root is reused. The log sink is in place before the
    // profile loads, so those lines are caught too. The partner levels come last because they are
    // read from the loaded slot.
    void SetUp() override {
        ProfileFixture::SetUp();
        savedAssetsRoot = engine::FileUtils::getInstance()->getAssetsRoot();
        engine::FileUtils::getInstance()->setAssetsRoot(PANDA_ASSETS_DIR);
        engine::ui::LayoutReader::clearCache();
        director = engine::Director::getInstance();
        director->reset();
        director->setRenderer(&renderer);
        hub = engine::Scene::create();
        director->runWithScene(hub);
        previousSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        profile = newProfile();
        PartnerInfoManager::getInstance()->init();
    }

    // The sink goes first because it writes into this object. The director is reset before it
    // loses the renderer, and both happen while that member still exists.
    void TearDown() override {
        engine::setLogSink(previousSink);
        director->reset();
        director->setRenderer(nullptr);
        engine::ArmatureDataManager::getInstance()->clear();
        engine::FileUtils::getInstance()->setAssetsRoot(savedAssetsRoot);
        engine::ui::LayoutReader::clearCache();
        ProfileFixture::TearDown();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            director->mainLoop(kFrame);
    }

    // The step is stored per save slot, and a slot without the key reads as 0, meaning no
    // tutorial.
    static int step() {
        return QebSaveData::getInstance()->getIntegerForKey(
            PlayerInfoMgr::getInstance()->getSaveFileStr("NewHandGuideStep"), 0);
    }
    static void setStep(int s) {
        QebSaveData::getInstance()->setIntegerForKey(
            PlayerInfoMgr::getInstance()->getSaveFileStr("NewHandGuideStep"), s);
    }

    // The centre of a node in world space.
    static engine::Vec2 centreOf(engine::Node* n) {
        // Half the content size is a point in the node's own space. The conversion then applies
        // its position and its parents' transforms, so scrolled or nested nodes work as well.
        const engine::Size s = n->getContentSize();
        return n->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    // All three calls use touch id 1, so a began, moved and ended sequence counts as one finger.
    void down(engine::Vec2 p) { director->getEventDispatcher()->dispatchTouchBegan(1, p); }
    void move(engine::Vec2 p) { director->getEventDispatcher()->dispatchTouchMoved(1, p); }
    void up(engine::Vec2 p) { director->getEventDispatcher()->dispatchTouchEnded(1, p); }
    void tapAt(engine::Vec2 p) {
        down(p);
        up(p);
    }
    // Taps the centre of a node; fails the test when it is missing.
    bool tap(engine::Node* n) {
        // The touch goes to the node's centre, not to the node. If it is hidden or covered,
        // whatever else is there may receive it, and tests use this to show that a button is out
        // of reach.
        if (!n) {
            ADD_FAILURE() << "nothing to tap";
            return false;
        }
        tapAt(centreOf(n));
        return true;
    }
    static engine::Node* find(engine::Node* root, const std::string& name) {
        return engine::ui::UIHelper::seekNodeByNameOrNull(root, name);
    }
    // The text of a Text or bitmap-font label.
    static std::string textOf(engine::Node* root, const std::string& name) {
        engine::Node* n = find(root, name);
        if (auto* t = dynamic_cast<engine::ui::Text*>(n)) return t->getString();
        if (auto* b = dynamic_cast<engine::ui::TextBMFont*>(n)) return b->getString();
        ADD_FAILURE() << "no label " << name;
        return "<none>";
    }

    // Matches part of a line among everything written since SetUp, so a test interested only in
    // later lines clears logLines first.
    bool logged(const std::string& part) const {
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    engine::Director* director = nullptr;
    // The director is given this member's address, so it must let go of it before the fixture is
    // destroyed.
    engine::NullRenderer renderer;
    engine::Scene* hub = nullptr;
    PlayerInfoMgr* profile = nullptr;
    std::vector<std::string> logLines;
    engine::LogSink previousSink;
    std::string savedAssetsRoot;
};
