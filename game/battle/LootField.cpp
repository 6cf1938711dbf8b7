/*
 * Puts a dead monster's gold and item box on the field node and keeps a counted reference to each
 * in _list, so a drop stays valid there even after it has left the field. A drop picked up by
 * touch is not taken out of _list; gatherAll recognises it by its picked flag or missing parent
 * and skips it.
 */
#include "game/battle/LootField.h"

#include "engine/core/Node.h"
#include "game/actors/Monster.h"
#include "game/battle/LootDraw.h"
#include "game/battle/LootItem.h"

LootField::LootField(engine::Node* field) : _field(field) {}
LootField::~LootField() = default;

void LootField::drop(const Monster& monster, bool boxes) {
    const engine::Vec2 at = monster.getPosition();
    if (monster.getLootMoney() > 0) {
        engine::RefPtr<LootItem> gold(LootItem::create());
        gold->setMoney(monster.getLootMoney());
        gold->setPosition(at);
        _field->addChild(gold.get(), 10);
        _list.push_back(gold);
    }
    if (!boxes) return;
    engine::RefPtr<LootItem> box(LootItem::create()); // setItem may take it off the field at once
    box->setPosition(engine::Vec2(LootDraw::boxX(at.x), at.y));
    _field->addChild(box.get(), 10);
    if (box->setItem(LootDraw::boxSideRight(at.x))) {
        _list.push_back(box);
        ++_itemDrops;
    }
}

void LootField::pickUp(engine::Node* drop) {
    auto* loot = dynamic_cast<LootItem*>(drop);
    if (!loot) return;
    // getItem may take the drop off its parent at once, so this reference keeps it alive until the
    // call returns.
    engine::RefPtr<LootItem> hold(loot);
    if (loot->getTag() == LootItem::kGoldTag)
        loot->getMoney();
    else
        loot->getItem();
}

void LootField::gatherLater(std::function<void(float)> gather) {
    if (_gatherPending) return;
    _gatherPending = true;
    _field->scheduleOnce(
        [this, gather](float dt) {
            // Cleared before gather runs, so gather itself can ask for another round.
            _gatherPending = false;
            gather(dt);
        },
        2.f, "getAllLootLater");
}

void LootField::gatherAll() {
    // Moved out first, so empty() is already true while the drops are being taken.
    auto list = std::move(_list);
    _list.clear();
    for (auto& loot : list) {
        if (!loot->getIsAlreadyPick() && loot->getParent()) {
            if (loot->getTag() == LootItem::kGoldTag)
                loot->getMoney();
            else if (loot->getTag() == LootItem::kItemTag)
                loot->getItem();
        }
        loot.reset();
    }
}

std::vector<LootItem*> LootField::items() const {
    std::vector<LootItem*> out;
    for (const auto& loot : _list)
        out.push_back(loot.get());
    return out;
}
