/*
 * Plays a stage's story dialogue over a paused battle, one line per tap. The lines are fetched at
 * init for the current dungeon and stage, and the first is shown at once. An emptied line list is
 * the signal that the next tap closes the layer. Closing either runs a stored callback or lifts
 * the pause and, depending on the stage, starts the fight, shows the result or simply resumes.
 */
#include "game/battle/ConversationLayer.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "game/battle/BattleOverlayHost.h"
#include "game/battle/OverlayRules.h"

using Phase = OverlayUI::Phase;

ConversationLayer* ConversationLayer::create() {
    auto* c = new ConversationLayer();
    if (c->init()) {
        c->autorelease();
        return c;
    }
    delete c;
    return nullptr;
}

bool ConversationLayer::init() {
    if (!LayerColor::initWithColor(engine::Color4B(62, 62, 62, 100))) return false;
    _next = 0;
    auto* map = MapInfoMgr::getInstance();
    _lines = OverlayRules::dialogueLines(map->getCurFBID(), map->getCurStage());
    setTouchEnabled(true);
    addUI();
    return true;
}

void ConversationLayer::addUI() {
    _layout = engine::ui::LayoutReader::createNode("UI/ConversationUI");
    OverlayUI::centreOnVisible(_layout);
    addConversation();
    addChild(_layout);
    OverlayUI::bind(_layout, "Tap", [this](engine::Ref* s, Phase p) { onClickDialog(s, p); });
}

// Shows the line at _next and advances. With two lines, init shows the first, one tap shows the
// second and clears the list, and the next tap closes the dialogue. The clearing comes last
// because entry refers into _lines.
void ConversationLayer::addConversation() {
    if (_next >= _lines.size()) return;
    const MapInfoMgr::StoryLine& entry = _lines[_next];
    _layout->removeChildByTag(kPortraitTag);
    // A side other than "0" or "1" gets no portrait, and the previous speaker's has already been
    // removed.
    if (entry.side == "0" || entry.side == "1") {
        engine::Sprite* portrait = engine::Sprite::create("Dialog/" + entry.speaker + ".png");
        portrait->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        portrait->setTag(kPortraitTag);
        if (entry.side == "0") {
            portrait->setPosition(100, 125);
        } else {
            portrait->setFlippedX(true);
            portrait->setPosition(700, 125);
        }
        _layout->addChild(portrait, 0, kPortraitTag);
    }
    OverlayUI::setVisible(_layout, "TalkingMan", false);
    OverlayUI::setVisible(_layout, "Talkingenemy", false);
    ++_next;
    OverlayUI::setText(_layout, "Conversation_string", entry.line);
    if (_next == _lines.size()) {
        _lines.clear();
        _next = 0;
    }
}

void ConversationLayer::onClickDialog(engine::Ref*, Phase phase) {
    if (phase != Phase::BEGAN) return;
    if (!_lines.empty()) {
        addConversation();
        return;
    }
    // Taking the layer off the scene could otherwise destroy it in the middle of this method. The
    // scene and host are also fetched now, since getParent() gives nothing after removal.
    engine::RefPtr<ConversationLayer> hold(this);
    engine::Node* scene = getParent();
    auto* host = dynamic_cast<BattleOverlayHost*>(scene);
    _layout->removeAllChildren();
    // A stored callback replaces the stage-dependent endings below. It is moved out first and
    // called once the layer is off the scene; this branch does not lift the pause itself.
    if (_onClose) {
        std::function<void()> onClose = std::move(_onClose);
        if (scene) scene->removeChildByTag(kTag);
        onClose();
        return;
    }
    const int level = MapInfoMgr::getInstance()->getCurStage();
    switch (OverlayRules::dialogueCloseFor(level)) {
    case OverlayRules::DialogueClose::INTRO:
        if (scene) scene->removeChildByTag(kTag);
        if (host) {
            host->onTouchResume();
            host->beforeFight();
        } else {
            engine::Director::getInstance()->resume();
        }
        break;
    case OverlayRules::DialogueClose::RESULT:
        // The pause is lifted and the dialogue removed before the result layer is put up.
        engine::Director::getInstance()->resume();
        if (scene) scene->removeChildByTag(kTag);
        if (host) host->setGameOverLayer(true);
        break;
    case OverlayRules::DialogueClose::FIGHT:
        if (scene) scene->removeChildByTag(kTag);
        if (host) {
            host->onTouchResume();
        } else {
            engine::Director::getInstance()->resume();
        }
        break;
    }
    if (!host) engine::log("ConversationLayer: not on a battle scene; only the pause was lifted");
}

ConversationLayer* ConversationLayer::open(engine::Node* battleScene) {
    if (!battleScene) return nullptr;
    engine::Director::getInstance()->pause();
    ConversationLayer* layer = create();
    if (layer) battleScene->addChild(layer, kZOrder, kTag);
    return layer;
}

// With a hook, the dialogue is shown elsewhere: the game is paused first, and the closure given to
// the hook resumes it before calling onHookClosed. A hook that returns false has shown nothing, so
// the pause is undone. Without a hook the built-in layer opens and onHookClosed is not used.
bool ConversationLayer::tell(engine::Node* battleScene, const Hook& hook,
                             std::function<void()> onHookClosed) {
    if (!hook) return open(battleScene) != nullptr;
    auto* director = engine::Director::getInstance();
    director->pause();
    const bool shown = hook([onHookClosed] {
        engine::Director::getInstance()->resume();
        onHookClosed();
    });
    if (!shown) director->resume();
    return shown;
}
