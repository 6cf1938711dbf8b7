// The battle scene's side of its overlays: the pause button, resuming, and the two revives.
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/ui/UIHelper.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"
#include "game/battle/BattleScene.h"
#include "game/battle/PauseLayer.h"
#include "game/battle/ResurrectLayer.h"

void BattleScene::onTouchPause() {
    PauseLayer::open(this);
}

void BattleScene::onTouchResume() {
    engine::Director::getInstance()->resume();
}

// The revive hands back a new Player, so _hero must be swapped before the bars are refreshed. If
// none comes back, the old pointer and the bars stay as they were.
void BattleScene::playerResurrect() {
    Player* hero = ResurrectLayer::reviveHero(this, _hero);
    if (!hero) {
        engine::log("playerResurrect: no new hero");
        return;
    }
    _hero = hero;
    updatePlayerHp();
    updatePartnerHp();
}

// The partner returns at the hero's position, or at a default one without a hero. A failed revive
// leaves the list, portrait and bars untouched.
void BattleScene::addOnePartner(int partnerId) {
    engine::Node* partnerUI =
        _uiRoot ? engine::ui::UIHelper::seekNodeByNameOrNull(_uiRoot, "partnerUI") : nullptr;
    Partner* partner = ResurrectLayer::revivePartner(this, _hero ? _hero->getPosition() : engine::Vec2(),
                                                     partnerId, partnerUI);
    if (!partner) return;
    partner->retain();
    _partners.push_back(partner);
    setPartnerPortraitGrey(partner, false);
    updatePartnerHp();
}
