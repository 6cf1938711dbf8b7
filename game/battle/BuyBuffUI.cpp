/*
 * Runs a purchase dialog over the battle, sold for gold as one pack. Both buttons play their sound
 * on press and act on release. Accepting checks for room, then pays and hands over the pack;
 * closing skips straight to the end. Either way the battle is told first and the layer then
 * removes itself from its parent.
 */
#include "game/battle/BuyBuffUI.h"

#include "engine/ui/LayoutReader.h"
#include "engine/ui/UIHelper.h"
#include "game/battle/BattleInfoMgr.h"
#include "game/battle/BattleOverlayHost.h"
#include "game/foundation/SoundManager.h"
#include "game/profile/ItemMgr.h"
#include "game/profile/PlayerInfoMgr.h"

using TouchType = engine::ui::Widget::TouchEventType;

BuyBuffUI* BuyBuffUI::create() {
    auto* dialog = new BuyBuffUI();
    if (dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool BuyBuffUI::init() {
    if (!Layer::init()) return false;
    _root = engine::ui::LayoutReader::createNode("UI/Aid_UI");
    addChild(_root);
    if (auto* accept = engine::ui::UIHelper::seekWidgetByName(_root, "Button_2"))
        accept->addTouchEventListener([this](engine::Ref* s, TouchType t) {
            if (t == TouchType::BEGAN) SoundManager::getInstance()->playCommonSound(SoundManager::BUY_GOLD);
            onClickAccept(s, t);
        });
    if (auto* close = engine::ui::UIHelper::seekWidgetByName(_root, "Close_btn"))
        close->addTouchEventListener([this](engine::Ref* s, TouchType t) {
            if (t == TouchType::BEGAN) SoundManager::getInstance()->playCommonSound(SoundManager::CLICK);
            onClickClose(s, t);
        });
    return true;
}

// Must run while the layer is still attached, because the battle is reached through getParent().
// Outside a battle it does nothing. The aid button is closed only after a purchase.
void BuyBuffUI::releaseBattle(bool bought) {
    if (!BattleInfoMgr::getInstance()->getIsInBattle()) return;
    if (auto* battle = dynamic_cast<BattleOverlayHost*>(getParent())) {
        battle->setShopUI(0);
        if (bought) battle->closeAidBtn();
    }
}

void BuyBuffUI::onClickAccept(engine::Ref* /*sender*/, TouchType type) {
    if (type != TouchType::ENDED) return;
    if (!ItemMgr::getInstance()->chkCanGetItem(kAssistPack)) {
        if (auto* battle = dynamic_cast<BattleOverlayHost*>(getParent())) battle->showCenterMsg(151);
        return;
    }
    {
        // The price and the pack together.
        PlayerInfoMgr::Action action;
        // Without enough gold the method returns here, so no pack is given and the dialog stays
        // open.
        if (!PlayerInfoMgr::getInstance()->expendMoney(kPrice, 90004)) return;
        ItemMgr::getInstance()->gainItem(kAssistPack, 1, 3);
    }
    // Removal drops the parent's reference; this one keeps the layer alive until the method
    // returns.
    engine::RefPtr<BuyBuffUI> keep(this);
    releaseBattle(true);
    removeFromParent();
}

void BuyBuffUI::onClickClose(engine::Ref* /*sender*/, TouchType type) {
    if (type != TouchType::ENDED) return;
    engine::RefPtr<BuyBuffUI> keep(this);
    releaseBattle(false);
    removeFromParent();
}
