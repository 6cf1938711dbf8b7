/*
 * Gives a drop its picture and contact box, and turns a pick-up into money or an item followed by
 * a flight animation that removes the drop at its end. On the field, setMoney or setItem comes
 * first and sets the tag by which getMoney or getItem is chosen later. For the result cards, a set
 * call draws an item into _itemID and _icon, and the matching get call hands out that stored item,
 * so the draw must come first.
 */
#include "game/battle/LootItem.h"

#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/MoveTo.h"
#include "engine/core/RemoveSelf.h"
#include "engine/core/Sequence.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/LayoutReader.h"
#include "game/battle/BattleInfoMgr.h"
#include "game/battle/BattleOverlayHost.h"
#include "game/battle/LootDraw.h"
#include "game/foundation/SoundManager.h"
#include "game/foundation/StageId.h"
#include "game/profile/PlayerInfoMgr.h"

using engine::Vec2;

namespace {
// Both ends count: chapter 8 yields items, while 0 and 9 do not.
bool isDropChapter(int chapter) {
    return chapter >= 1 && chapter <= 8;
}

// The drop's box: 25 x 25, touching whatever tests it (the hero), pushing nothing.
engine::PhysicsBody* dropBody(const Vec2& offset) {
    auto* body =
        engine::PhysicsBody::createBox(engine::Size(25, 25), engine::PHYSICSBODY_MATERIAL_DEFAULT, offset);
    body->setContactTestBitmask(-1);
    body->setCollisionBitmask(0);
    body->setGravityEnable(false);
    // Without gravity or dynamics the body stays where its node is placed.
    body->setDynamic(false);
    return body;
}
} // namespace

LootItem* LootItem::create() {
    auto* item = new LootItem();
    if (item->init()) {
        // The caller must add the drop to a parent or retain it, or the autorelease pool frees it.
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool LootItem::init() {
    if (!Sprite::init()) return false;
    _isAlreadyPick = false;
    _gold = 0;
    _chapter = StageId(BattleInfoMgr::getInstance()->getFbID()).chapter();
    _resultMode = false;
    _specialMode = false;
    setTag(kGoldTag);
    return true;
}

void LootItem::setEffect(const std::string& layout) {
    // The timeline runs on the old effect, so both pointers are cleared together and neither
    // outlives the node.
    if (_effect) {
        _effect->removeFromParent();
        _effect = nullptr;
        _effectTimeline = nullptr;
    }
    _effect = engine::ui::LayoutReader::createNode(layout);
    _effect->setPosition(Vec2(0, -10));
    addChild(_effect);
    _effectTimeline = engine::ui::LayoutReader::createTimeline(layout);
    _effect->runAction(_effectTimeline);
    _effectTimeline->gotoFrameAndPlay(0, false);
}

void LootItem::disableBody() {
    if (auto* body = getPhysicsBody()) body->setEnabled(false);
}

void LootItem::setMoney(int gold) {
    _gold = gold;
    setEffect("effect/fallmoney");
    setPhysicsBody(dropBody(Vec2(0, 10)));
    setTag(kGoldTag);
}

bool LootItem::setItem(bool rightSide) {
    _boxSide = rightSide;
    if (!LootDraw::rollItemDrop(_chapter)) {
        // This may release the last reference, so no member is touched afterwards and the caller
        // needs its own reference to go on using the drop.
        removeFromParent();
        return false;
    }
    // The contact box lies 80 to the side the box falls to, not at the drop's own position.
    setPhysicsBody(dropBody(rightSide ? Vec2(80, -10) : Vec2(-80, -10)));
    setEffect(rightSide ? "effect/fallbox_R" : "effect/fallbox_L");
    setTag(kItemTag);
    return true;
}

void LootItem::getMoney() {
    // A drop without gold is left as it is, not even marked as picked.
    if (_isAlreadyPick || _gold == 0) return;
    _isAlreadyPick = true;
    if (_effect) _effect->setVisible(false);
    disableBody();
    SoundManager::getInstance()->playCommonSound(SoundManager::GET_GOLD);
    PlayerInfoMgr::getInstance()->gainMoney(_gold, 2);
    // Five coins fly to the gold figure, one after another; the last one takes the drop away.
    const Vec2 target = getParent() ? convertToNodeSpace(Vec2(kCoinTargetX, kCoinTargetY)) : Vec2();
    for (int i = 1; i <= 5; ++i) {
        auto* coin = engine::ui::LayoutReader::createNode("effect/takemoney");
        coin->setOpacity(150);
        addChild(coin);
        auto* timeline = engine::ui::LayoutReader::createTimeline("effect/takemoney");
        coin->runAction(timeline);
        timeline->gotoFrameAndPlay(0, false);
        // All coins start together and differ only in flight time: 0.5 s for the first, 0.6 s for
        // the second, up to 0.9 s for the fifth. The fifth therefore lands last, and removing the
        // drop then cuts no other coin short.
        float t = 0.4f + 0.1f * static_cast<float>(i);
        if (i < 5) {
            coin->runAction(
                engine::Sequence::create(engine::MoveTo::create(t, target), engine::RemoveSelf::create()));
        } else {
            coin->runAction(engine::Sequence::create(
                engine::MoveTo::create(t, target), engine::CallFunc::create([this] { removeFromParent(); })));
        }
    }
}

void LootItem::showIcon() {
    // The old icon goes first, so repeated calls leave one icon. _icon must already hold a drawn
    // item's picture.
    if (_iconSprite) _iconSprite->removeFromParent();
    _iconSprite = engine::Sprite::create(_icon);
    addChild(_iconSprite, 1);
}

void LootItem::getItem() {
    if (_isAlreadyPick) return;
    if (!isDropChapter(_chapter)) {
        removeFromParent();
        return;
    }
    _isAlreadyPick = true;
    disableBody();
    SoundManager::getInstance()->playCommonSound(SoundManager::GET_TREASURE);
    setEffect("effect/getbox");
    // Moves the drop to where its contact box was offset: one lying at x 300 that fell to the
    // right goes to 380. This has to precede the conversion of the flight target below, which is
    // relative to the drop's position.
    setPosition(getPosition() + (_boxSide ? Vec2(80, -10) : Vec2(-80, -10)));
    auto item = LootDraw::randItemID(_chapter, _resultMode, _specialMode);
    _itemID = item.id;
    _icon = item.icon;
    // Even when the item is lost, the icon still appears and flies off as usual.
    _lostToFullBackpack = !LootDraw::gainLootItem(_itemID);
    if (_lostToFullBackpack) {
        if (auto* battle = dynamic_cast<BattleOverlayHost*>(getParent())) battle->showCenterMsg(151);
    }
    showIcon();
    // Lifts the drop above siblings of lower order, such as other drops, which LootField adds at
    // 10.
    if (getParent()) getParent()->reorderChild(this, 15001);
    const Vec2 screen = _itemID == LootDraw::kBottle ? Vec2(kBottleTargetX, kBottleTargetY)
                                                     : Vec2(kCoinTargetX, kCoinTargetY);
    const Vec2 target = getParent() ? convertToNodeSpace(screen) : Vec2();
    // The icon rises for 0.5 s, waits 0.9 s and flies for 0.4 s, so the drop removes itself after
    // 1.8 s.
    _iconSprite->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, Vec2(0, 100)), engine::DelayTime::create(0.9f),
        engine::MoveTo::create(0.4f, target), engine::CallFunc::create([this] { removeFromParent(); })));
}

int LootItem::setEndUIItem(int quality, bool allowBottle) {
    // Replaces the battle's chapter set by init with the profile's current one; the later calls on
    // this card use it too.
    _chapter = PlayerInfoMgr::getInstance()->getCurrentChapter();
    if (!isDropChapter(_chapter)) return -1;
    _resultMode = true;
    _forcedQuality = quality;
    auto item = LootDraw::endUIItem(_chapter, quality, allowBottle);
    _itemID = item.id;
    _icon = item.icon;
    return _itemID;
}

int LootItem::getEndUIItem() {
    if (!isDropChapter(_chapter)) {
        removeFromParent();
        return 0;
    }
    SoundManager::getInstance()->playCommonSound(SoundManager::GET_TREASURE);
    // The picked flag is not consulted here, so each call gives the item again.
    _lostToFullBackpack = !LootDraw::gainLootItem(_itemID);
    showIcon();
    return _itemID;
}

// Draws and shows the item without giving it; getEndUIGetAll does that. _resultMode is still set
// if setEndUIItem ran before on this object.
int LootItem::setEndUIGetAll() {
    _specialMode = true;
    auto item = LootDraw::randItemID(_chapter, _resultMode, true);
    _itemID = item.id;
    _icon = item.icon;
    showIcon();
    return _itemID;
}

void LootItem::getEndUIGetAll() {
    SoundManager::getInstance()->playCommonSound(SoundManager::GET_TREASURE);
    _lostToFullBackpack = !LootDraw::gainLootItem(_itemID);
    showIcon();
}

int LootItem::getPartner() {
    return LootDraw::drawPartner(BattleInfoMgr::getInstance()->getFBData()["fbPartner"]);
}
