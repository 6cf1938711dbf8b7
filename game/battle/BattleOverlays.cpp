/*
 * Fills the battle scene's overlay hooks with functions that create each layer and add it to the
 * scene they are given. install() has to run before a battle uses the hooks.
 */
#include "game/battle/BattleOverlays.h"

#include "game/battle/BattleScene.h"
#include "game/battle/CenterMsg.h"
#include "game/battle/ConversationLayer.h"
#include "game/battle/GameOverLayer.h"
#include "game/battle/OverlayRules.h"
#include "game/battle/ResurrectLayer.h"

void BattleOverlays::install() {
    auto& o = BattleScene::overlays();
    o.revive = [](BattleScene* scene) {
        ResurrectLayer* layer = ResurrectLayer::create();
        // A failed create() leaves the battle without the offer.
        if (!layer) return;
        layer->createUI();
        scene->addChild(layer, ResurrectLayer::kZOrder);
    };
    o.revivePartner = [](BattleScene* scene, int partnerId) {
        ResurrectLayer* layer = ResurrectLayer::create();
        if (!layer) return;
        layer->createPartnerUI(partnerId);
        scene->addChild(layer, ResurrectLayer::kZOrder);
    };
    o.conversation = [](BattleScene* scene, int level, std::function<void()> onClose) {
        // With no lines for this stage and level nothing opens and onClose is not called, so the
        // caller sees false and has to carry on by itself.
        if (OverlayRules::dialogueLines(scene->getStageId(), level).empty()) return false;
        ConversationLayer* layer = ConversationLayer::create();
        if (!layer) return false;
        layer->setOnClose(std::move(onClose));
        scene->addChild(layer, ConversationLayer::kZOrder, ConversationLayer::kTag);
        return true;
    };
    o.gameOver = [](BattleScene* scene, bool won) { GameOverLayer::show(scene, won); };
    o.centerMessage = [](BattleScene* scene, int stringId) { CenterMsg::show(scene, stringId); };
}
